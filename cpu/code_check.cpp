// The code check: the loader's reader walks the ELF image's headers, bounded
// by the image; each code word of every executable segment then goes through
// the opcode maps to the row that would finally handle it.
#include "cpu/code_check.h"
#include <cstring>
#include "cpu/opcode_tables.h"
#include "loader/elf_image.h"

namespace {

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
    ElfImage elf;
    if (!ElfReadImage(image, size, &elf, report->error, sizeof report->error)) return 0;

    // Every loadable, executable segment, its file bytes only: the program
    // may jump into any of them.
    for (const ico_elf_prg_hdr_t& p : elf.segments) {
        if (p.p_type != ELF_PT_LOAD || !(p.p_flags & ELF_PF_X)) continue;
        if (uint64_t(p.p_paddr) + p.p_filesz > 0xFFFFFFFFull) return fail(report, "code segment wraps around");
    }
    for (const ico_elf_prg_hdr_t& p : elf.segments) {
        if (p.p_type != ELF_PT_LOAD || !(p.p_flags & ELF_PF_X)) continue;
        const Segment seg{p.p_paddr, uint32_t(p.p_paddr + p.p_filesz), p.p_offset};
        if (elf.sections.empty()) {
            checkRange(image, size, seg, seg.start, seg.end, seg.fileOffset, report);
            continue;
        }
        for (const ico_elf_sec_hdr_t& sh : elf.sections) {
            if (!(sh.sh_flags & ELF_SHF_EXECINSTR) || sh.sh_type == ELF_SHT_NOBITS || sh.sh_size == 0) continue;
            const uint64_t end = uint64_t(sh.sh_addr) + sh.sh_size;
            if (end <= seg.start || sh.sh_addr >= seg.end) continue;
            checkRange(image, size, seg, sh.sh_addr, end, sh.sh_offset, report);
        }
    }
    return 1;
}

uint8_t CodeCheckFile(const char* path, CodeCheckReport* report) {
    report->codeWords = 0;
    report->words.clear();
    std::vector<uint8_t> image;
    if (!ElfReadFileBytes(path, &image, report->error, sizeof report->error)) return 0;
    return CodeCheckImage(image.data(), image.size(), report);
}

void CodeCheckPrint(const CodeCheckReport& report, FILE* out) {
    for (const CodeCheckWord& w : report.words)
        fprintf(out, "%8.8x: %8.8x %s %s (%s)\n", w.address, w.word, w.table, w.name, w.kind);
    fprintf(out, "%u code words, %zu the interpreter stops on\n", report.codeWords, report.words.size());
}
