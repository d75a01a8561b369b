// ELF images in memory, bounded, and the choice of the code segment.
#include "loader/elf_image.h"
#include <cstring>

namespace {

// Turns the bytes of an executable into header records, refusing with a reason whatever does not
// fit. A stream or path is first read whole into a vector, then ElfReadImage decodes the file
// header, checks what it names, walks both tables and asks ElfCodeSegment for a segment to run.
// Numbers are assembled byte by byte as little-endian, so neither host byte order nor alignment
// matters. Table entries pass a bounds test before they are decoded, and failures go through one
// helper that fills the caller's error text.
uint16_t read16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t read32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// [offset, offset + length) lies inside the image (no wrap-around).
bool inside(size_t size, uint64_t offset, uint64_t length) { return offset <= size && length <= size - offset; }

// Returns 0 so a caller can store the reason and leave in one statement; text longer than the
// buffer is cut but still terminated.
uint8_t fail(char* error, size_t errorSize, const char* why) {
    snprintf(error, errorSize, "%s", why);
    return 0;
}

// Walks `count` entries of `stride` bytes from `offset`, each read by `take`
// from its first `length` bytes; returns how many the image ends before.
template <typename Take>
uint32_t walkTable(size_t size, uint64_t offset, uint32_t count, uint32_t stride, uint32_t length, Take take) {
    // Offsets only grow, so once one entry does not fit, none after it can and the rest are
    // counted as cut. In a 200-byte image, six 32-byte entries from offset 52 start at 52, 84,
    // 116, 148 and 180; the fifth would end at 212, so the result is 6 - 4 = 2.
    for (uint32_t i = 0; i < count; ++i) {
        // Computed in 64 bits, because a 32-bit sum could wrap back to an offset inside the image.
        const uint64_t at = offset + uint64_t(i) * stride;
        if (!inside(size, at, length)) return count - i;
        take(at);
    }
    return 0;
}

}  // namespace

int ElfCodeSegment(const ico_elf_prg_hdr_t* segments, size_t count, uint32_t entry) {
    int first = -1;
    for (size_t i = 0; i < count; ++i) {
        const ico_elf_prg_hdr_t& p = segments[i];
        if (p.p_type != ELF_PT_LOAD || !(p.p_flags & ELF_PF_X)) continue;
        // One comparison tests both ends: an entry below p_vaddr wraps to a 64-bit value larger
        // than any p_memsz. With p_vaddr 0x100000 and p_memsz 0x2000, entry 0x100008 gives 8 and
        // matches.
        if (uint64_t(entry) - p.p_vaddr < p.p_memsz) return int(i);
        if (first < 0) first = int(i);
    }
    return first;
}

uint8_t ElfReadImage(const uint8_t* image, size_t size, ElfImage* out, char* error, size_t errorSize) {
    *out = ElfImage{};
    // Must precede the fixed-offset reads below, which reach byte 51.
    if (size < 52) return fail(error, errorSize, "shorter than an ELF file header");
    ico_elf_hdr_t& h = out->header;
    memcpy(h.e_ident, image, 16);
    h.e_type = read16(image + 16);
    h.e_machine = read16(image + 18);
    h.e_version = read32(image + 20);
    h.e_entry = read32(image + 24);
    h.e_phoff = read32(image + 28);
    h.e_shoff = read32(image + 32);
    h.e_flags = read32(image + 36);
    h.e_ehsize = read16(image + 40);
    h.e_phentsize = read16(image + 42);
    h.e_phnum = read16(image + 44);
    h.e_shentsize = read16(image + 46);
    h.e_shnum = read16(image + 48);
    h.e_shstrndx = read16(image + 50);
    // Set before the identity tests, so a refused file still hands its header fields to the
    // caller.
    out->headerRead = true;

    // The literal is split because "\x7fELF" would take the E as another hex digit of the escape.
    if (memcmp(image, "\x7f" "ELF", 4) != 0) return fail(error, errorSize, "not an ELF file");
    if (image[4] != 1 || image[5] != 1) return fail(error, errorSize, "not a 32-bit little-endian ELF file");
    if (h.e_type != ELF_ET_EXEC) return fail(error, errorSize, "not an executable");
    if (h.e_machine != ELF_EM_MIPS) return fail(error, errorSize, "not a MIPS executable");
    // Longer entries are accepted: the walk steps by the announced size and decodes the first 32
    // bytes.
    if (h.e_phnum > 0 && h.e_phentsize < 32) return fail(error, errorSize, "program header entries shorter than 32 bytes");
    // Sections are optional, so a zero count or offset means no table rather than an error.
    const bool hasSections = h.e_shnum != 0 && h.e_shoff != 0;
    if (hasSections && h.e_shentsize < 40) return fail(error, errorSize, "section header entries shorter than 40 bytes");
    out->tablesRead = true;

    out->segments.reserve(h.e_phnum);
    out->segmentsCut = walkTable(size, h.e_phoff, h.e_phnum, h.e_phentsize, 32, [&](uint64_t at) {
        const uint8_t* p = image + at;
        // The reads follow the field order of ico_elf_prg_hdr_t, since the braces fill it by
        // position.
        out->segments.push_back({read32(p), read32(p + 4), read32(p + 8), read32(p + 12), read32(p + 16),
                                 read32(p + 20), read32(p + 24), read32(p + 28)});
    });
    if (hasSections) {
        out->sections.reserve(h.e_shnum);
        out->sectionsCut = walkTable(size, h.e_shoff, h.e_shnum, h.e_shentsize, 40, [&](uint64_t at) {
            const uint8_t* s = image + at;
            out->sections.push_back({read32(s), read32(s + 4), read32(s + 8), read32(s + 12), read32(s + 16),
                                     read32(s + 20), read32(s + 24), read32(s + 28), read32(s + 32),
                                     read32(s + 36)});
        });
    }
    // Tested only after both walks, so both cut counts are available to ElfLoadHeader, which adds
    // them up.
    if (out->segmentsCut) return fail(error, errorSize, "program headers run past the end of the file");
    if (out->sectionsCut) return fail(error, errorSize, "section headers run past the end of the file");
    if (ElfCodeSegment(out->segments.data(), out->segments.size(), h.e_entry) < 0)
        return fail(error, errorSize, "no loadable executable segment");
    return 1;
}

uint8_t ElfReadStreamBytes(FILE* stream, std::vector<uint8_t>* bytes, char* error, size_t errorSize) {
    bytes->clear();
    // Rewinds first, because the stream may have been read or moved before.
    if (fseek(stream, 0, SEEK_SET) != 0) return fail(error, errorSize, "cannot read the file");
    uint8_t chunk[65536];
    size_t n;
    while ((n = fread(chunk, 1, sizeof chunk, stream)) > 0) {
        // Checked before appending, so the vector never grows past the limit.
        if (bytes->size() + n > size_t(ELF_IMAGE_MAX_FILE)) {
            bytes->clear();
            return fail(error, errorSize, "file too large to be a guest program");
        }
        bytes->insert(bytes->end(), chunk, chunk + n);
    }
    // fread returns 0 at the end of the file and on an error alike; only ferror tells them apart.
    // Bytes read before the error stay in the vector.
    if (ferror(stream)) return fail(error, errorSize, "cannot read the file");
    return 1;
}

uint8_t ElfReadFileBytes(const char* path, std::vector<uint8_t>* bytes, char* error, size_t errorSize) {
    bytes->clear();
    FILE* f = LoaderOpenFile(path);
    if (!f) {
        snprintf(error, errorSize, "cannot open %s", path);
        return 0;
    }
    // The result is kept so the stream is closed on success and failure alike.
    const uint8_t read = ElfReadStreamBytes(f, bytes, error, errorSize);
    fclose(f);
    return read;
}
