// Copying the executable into main RAM: segments by the program headers,
// then sections by the section headers.
#include <cinttypes>
#include <cstring>
#include "cpu/r5900.h"
#include "loader/elf_file.h"
#include "loader/elf_image.h"
#include "memory/r5900_memory.h"
#include "memory/services.h"

namespace {

constexpr uint32_t MAX_RECORDED_SEGMENTS = 10;
// A section may end at most here; one more byte and it is refused.
constexpr uint64_t SECTION_END_LIMIT = 0x1FFFFFE;


// Copies `count` bytes from the file position one at a time. Once a read
// fails the stream is at its end, so the bytes still missing are counted at
// once: the outcome is the same as failing them one by one, without looping
// millions of times over a header that points past the end of the file.
void copyFileBytes(uint32_t fileOffset, uint8_t* dest, uint32_t count, uint64_t& errors) {
    if (!ElfFile || fseek(ElfFile, long(fileOffset), SEEK_SET) != 0) {
        errors += count;
        return;
    }
    for (uint32_t i = 0; i < count; ++i) {
        const int c = getc_unlocked(ElfFile);
        if (c == EOF) {
            errors += count - i;
            return;
        }
        dest[i] = uint8_t(c);
    }
}

void report(const char* title, uint64_t errors) {
    char line[96];
    if (errors == 0) snprintf(line, sizeof line, "%sDone", title);
    else snprintf(line, sizeof line, "%sDone with %lld errors", title, (long long)errors);
    Services.log(line);
}

uint8_t saturated(uint64_t errors) { return errors > 255 ? 255 : uint8_t(errors); }

}  // namespace

uint8_t CopyProgramToMemory() {
    const char* const title = "Init:Copy Program To Memory: ";
    Services.log(title);
    uint64_t errors = 0;
    MipsCpu.programSectionCount = 0;
    MipsCpu.codeSegment = 0;
    char line[128];
    // The interpreter decodes the segment holding the code, which a usual
    // link does not put first (the ABI-flags and register-info headers are).
    const int code = ElfCodeSegment(ico_elf_prg_hdr, ElfProgramHeaderCount, ico_elf_hdr.e_entry);

    for (uint16_t i = 0; i < ElfProgramHeaderCount; ++i) {
        const ico_elf_prg_hdr_t& p = ico_elf_prg_hdr[i];
        const uint64_t end = uint64_t(p.p_paddr) + p.p_filesz;
        if (!MipsMemory || end > MAIN_RAM_SIZE) {
            snprintf(line, sizeof line, "Init:Segment %d ( %" PRIx32 " - %" PRIx64 " ) outside main memory, skipped",
                     int(i), p.p_paddr, end);
            Services.log(line);
            ++errors;
            continue;
        }
        // Only ten ranges fit in the CPU record; further segments are still
        // loaded so the program is complete in memory, just not pre-decoded.
        const uint32_t slot = MipsCpu.programSectionCount;
        const bool recorded = slot < MAX_RECORDED_SEGMENTS;
        if (recorded) {
            MipsCpu.programStart[slot] = p.p_paddr;
        } else {
            snprintf(line, sizeof line, "Init:Segment %d copied but not recorded: only %u segments are kept",
                     int(i), unsigned(MAX_RECORDED_SEGMENTS));
            Services.log(line);
            ++errors;
        }
        copyFileBytes(p.p_offset, MipsMemory + p.p_paddr, p.p_filesz, errors);
        if (recorded) {
            MipsCpu.programEnd[slot] = p.p_paddr + p.p_filesz;
            if (int(i) == code) MipsCpu.codeSegment = slot;
            ++MipsCpu.programSectionCount;
        }
    }
    report(title, errors);
    return saturated(errors);
}

uint8_t CopySectionToMemory() {
    const char* const title = "Init:Copy Section To Memory: ";
    Services.log(title);
    uint64_t errors = 0;
    uint32_t leftOut = 0;
    char line[96];

    for (uint16_t i = 0; i < ElfSectionHeaderCount; ++i) {
        const ico_elf_sec_hdr_t& s = ico_elf_sec_hdr[i];
        // Symbols, strings and debug information take no memory at run time;
        // their addresses are 0, so copying them would overwrite the program.
        if (!(s.sh_flags & ELF_SHF_ALLOC)) {
            if (s.sh_type != ELF_SHT_NULL) ++leftOut;
            continue;
        }
        const uint64_t end = uint64_t(s.sh_addr) + s.sh_size;
        if (!MipsMemory || end > SECTION_END_LIMIT) {
            printf("Section %d Too Long\n", int(i));
            snprintf(line, sizeof line, "Init:Section %d outside main memory, skipped", int(i));
            Services.log(line);
            ++errors;
            continue;
        }
        if (s.sh_type == ELF_SHT_NOBITS) memset(MipsMemory + s.sh_addr, 0, s.sh_size);
        else copyFileBytes(s.sh_offset, MipsMemory + s.sh_addr, s.sh_size, errors);
    }
    if (leftOut > 0) {
        snprintf(line, sizeof line, "%s%u sections not loaded at run time, left out", title, unsigned(leftOut));
        Services.log(line);
    }
    report(title, errors);
    return saturated(errors);
}
