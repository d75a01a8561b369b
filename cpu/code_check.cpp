// The code check: walks the ELF image's headers with every offset and size
// tested against the image, then sends each code word through the opcode
// maps to the row that would finally handle it.
#include "cpu/code_check.h"
#include <cstring>
#include "cpu/opcode_tables.h"

namespace {

constexpr uint32_t SHF_EXECINSTR = 0x4;
constexpr uint32_t SHT_NOBITS = 8;

uint16_t read16(const uint8_t* p) { return uint16_t(p[0] | p[1] << 8); }
uint32_t read32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// [offset, offset + length) lies inside the image (no wrap-around).
bool inside(size_t size, uint64_t offset, uint64_t length) { return offset <= size && length <= size - offset; }

bool fail(CodeCheckReport* report, const char* why) {
    snprintf(report->error, sizeof report->error, "%s", why);
    return false;
}

struct Segment {
    uint32_t start, end;   // guest addresses of the decoded range
    uint32_t fileOffset;
};

// Checks the words of guest range [from, to) whose bytes lie in the image at
// fileOffset onwards; only whole words on the decode grid of the segment.
void checkRange(const uint8_t* image, size_t size, const Segment& seg, uint64_t from, uint64_t to,
                uint64_t fileOffset, CodeCheckReport* report) {
    if (from < seg.start) {
        fileOffset += seg.start - from;
        from = seg.start;
    }
    if (to > seg.end) to = seg.end;
    const uint64_t misalign = (from - seg.start) & 3;
    if (misalign) {
        fileOffset += 4 - misalign;
        from += 4 - misalign;
    }
    for (uint64_t a = from; a + 4 <= to; a += 4, fileOffset += 4) {
        if (!inside(size, fileOffset, 4)) return;
        const uint32_t word = read32(image + fileOffset);
        report->codeWords++;
        const OpcodeMap* map = nullptr;
        const OpcodeRow& row = FinalRowOfWord(word, &map);
        if (row.kind != OpcodeKind::PauseStub && row.kind != OpcodeKind::NoInstruction) continue;
        report->words.push_back({uint32_t(a), word, map->table, row.name,
                                 row.kind == OpcodeKind::PauseStub ? "pause stub" : "no instruction"});
    }
}

}  // namespace

uint8_t CodeCheckImage(const uint8_t* image, size_t size, CodeCheckReport* report) {
    report->codeWords = 0;
    report->words.clear();
    report->error[0] = '\0';
    if (size < 52 || memcmp(image, "\x7f" "ELF", 4) != 0) return fail(report, "not an ELF file");
    if (image[4] != 1 || image[5] != 1) return fail(report, "not a 32-bit little-endian ELF file");
    const uint32_t phoff = read32(image + 28), shoff = read32(image + 32);
    const uint16_t phentsize = read16(image + 42), phnum = read16(image + 44);
    const uint16_t shentsize = read16(image + 46), shnum = read16(image + 48);
    if (phnum == 0) return fail(report, "no program segment");
    if (phentsize < 32 || !inside(size, phoff, 32)) return fail(report, "program header outside the file");

    // The first segment is what the interpreter decodes: its file bytes only.
    const uint8_t* ph = image + phoff;
    const uint32_t pOffset = read32(ph + 4), pAddr = read32(ph + 12), pFilesz = read32(ph + 16);
    Segment seg{pAddr, uint32_t(pAddr + pFilesz), pOffset};
    if (uint64_t(pAddr) + pFilesz > 0xFFFFFFFFull) return fail(report, "first segment wraps around");

    const bool haveSections = shnum != 0 && shoff != 0;
    if (!haveSections) {
        checkRange(image, size, seg, seg.start, seg.end, seg.fileOffset, report);
        return 1;
    }
    if (shentsize < 40 || !inside(size, shoff, uint64_t(shnum) * shentsize))
        return fail(report, "section headers outside the file");
    for (uint32_t i = 0; i < shnum; i++) {
        const uint8_t* sh = image + shoff + uint64_t(i) * shentsize;
        const uint32_t type = read32(sh + 4), flags = read32(sh + 8), addr = read32(sh + 12);
        const uint32_t offset = read32(sh + 16), shSize = read32(sh + 20);
        if (!(flags & SHF_EXECINSTR) || type == SHT_NOBITS || shSize == 0) continue;
        const uint64_t end = uint64_t(addr) + shSize;
        if (end <= seg.start || addr >= seg.end) continue;
        checkRange(image, size, seg, addr, end, offset, report);
    }
    return 1;
}

uint8_t CodeCheckFile(const char* path, CodeCheckReport* report) {
    report->codeWords = 0;
    report->words.clear();
    FILE* f = fopen(path, "rb");
    if (!f) {
        snprintf(report->error, sizeof report->error, "cannot open %s", path);
        return 0;
    }
    std::vector<uint8_t> image;
    uint8_t chunk[65536];
    size_t n;
    bool tooLarge = false;
    while ((n = fread(chunk, 1, sizeof chunk, f)) > 0) {
        if (image.size() + n > size_t(CODE_CHECK_MAX_FILE)) {
            tooLarge = true;
            break;
        }
        image.insert(image.end(), chunk, chunk + n);
    }
    fclose(f);
    if (tooLarge) return fail(report, "file too large to be a guest program");
    return CodeCheckImage(image.data(), image.size(), report);
}

void CodeCheckPrint(const CodeCheckReport& report, FILE* out) {
    for (const CodeCheckWord& w : report.words)
        fprintf(out, "%8.8x: %8.8x %s %s (%s)\n", w.address, w.word, w.table, w.name, w.kind);
    fprintf(out, "%u code words, %zu the interpreter stops on\n", report.codeWords, report.words.size());
}
