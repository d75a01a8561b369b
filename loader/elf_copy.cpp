// Copying the executable into main RAM: segments by the program headers,
// then sections by the section headers.
#include <algorithm>
#include <cinttypes>
#include <cstring>
#include <vector>
#include "cpu/r5900.h"
#include "loader/elf_file.h"
#include "loader/elf_image.h"
#include "memory/r5900_memory.h"
#include "memory/services.h"

namespace {

// A section may end at most here; one more byte and it is refused.
constexpr uint64_t SECTION_END_LIMIT = 0x1FFFFFE;

// The guest ranges of the copied segments, which the CPU record points at.
std::vector<uint32_t> segmentStarts, segmentEnds;

// Copies `count` bytes of the file from `fileOffset`; the bytes the file
// does not hold are counted and leave their destination alone.
void copyFileBytes(uint32_t fileOffset, uint8_t* dest, uint32_t count, uint64_t& errors) {
    const size_t size = ElfFileBytes.size();
    const uint64_t held = fileOffset < size ? std::min<uint64_t>(count, size - fileOffset) : 0;
    if (held > 0) memcpy(dest, ElfFileBytes.data() + fileOffset, size_t(held));
    errors += count - held;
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
    segmentStarts.clear();
    segmentEnds.clear();
    MipsCpu.codeSegment = 0;
    char line[128];
    // The interpreter decodes the segment holding the code, which a usual
    // link does not put first (the ABI-flags and register-info headers are).
    const int code = ElfCodeSegment(ico_elf_prg_hdr.data(), ico_elf_prg_hdr.size(), ico_elf_hdr.e_entry);

    for (size_t i = 0; i < ico_elf_prg_hdr.size(); ++i) {
        const ico_elf_prg_hdr_t& p = ico_elf_prg_hdr[i];
        // Notes, ABI flags and register information describe the program;
        // their addresses may lie on its code, which they must not overwrite.
        if (p.p_type != ELF_PT_LOAD) continue;
        const uint64_t end = uint64_t(p.p_paddr) + p.p_filesz;
        if (!MipsMemory || end > MAIN_RAM_SIZE) {
            snprintf(line, sizeof line, "Init:Segment %d ( %" PRIx32 " - %" PRIx64 " ) outside main memory, skipped",
                     int(i), p.p_paddr, end);
            Services.log(line);
            ++errors;
            continue;
        }
        copyFileBytes(p.p_offset, MipsMemory + p.p_paddr, p.p_filesz, errors);
        if (int(i) == code) MipsCpu.codeSegment = uint32_t(segmentStarts.size());
        segmentStarts.push_back(p.p_paddr);
        segmentEnds.push_back(uint32_t(end));
    }
    MipsCpu.programSectionCount = uint32_t(segmentStarts.size());
    MipsCpu.programStart = segmentStarts.empty() ? MipsNoProgramRange : segmentStarts.data();
    MipsCpu.programEnd = segmentEnds.empty() ? MipsNoProgramRange : segmentEnds.data();
    report(title, errors);
    return saturated(errors);
}

uint8_t CopySectionToMemory() {
    const char* const title = "Init:Copy Section To Memory: ";
    Services.log(title);
    uint64_t errors = 0;
    uint32_t leftOut = 0;
    char line[96];

    for (size_t i = 0; i < ico_elf_sec_hdr.size(); ++i) {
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
