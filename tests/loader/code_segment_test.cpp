// Which segment holds the code the interpreter decodes.
#include <gtest/gtest.h>
#include <vector>
#include "loader/elf_image.h"

namespace {

// The file offset is 0, and one address and one size fill both fields of each pair, so these cases
// cannot show which of the two is consulted.
ico_elf_prg_hdr_t seg(uint32_t type, uint32_t vaddr, uint32_t memsz, uint32_t flags) {
    return {type, 0, vaddr, vaddr, memsz, memsz, flags, 16};
}

// The result is an index into all the headers, including those passed over, which is why the first
// case gives 2. A segment's end is exclusive: 0x100000 + 0x100 puts 0x1000FF inside and 0x100100
// outside.
TEST(CodeSegment, TheLoadableExecutableSegmentHoldingTheEntry) {
    // In the flags 4 is read, 2 write and 1 execute, so RX is 4 + 1 and RW is 4 + 2.
    const uint32_t ABIFLAGS = 0x70000003, REGINFO = 0x70000000, RX = 5, RW = 6;
    struct Case { const char* what; std::vector<ico_elf_prg_hdr_t> segs; uint32_t entry; int want; };
    const Case cases[] = {
        {"a usual link: ABI flags and register info first",
         {seg(ABIFLAGS, 0x4000F8, 0x18, 4), seg(REGINFO, 0x400110, 0x18, 4), seg(1, 0x400000, 0xF80, RX),
          seg(1, 0x411000, 0x5B0, RW)},
         0x400AE0, 2},
        {"the entry in the second of two code segments",
         {seg(1, 0x100000, 0x100, RX), seg(1, 0x200000, 0x100, RX)}, 0x200010, 1},
        {"the entry at the segment's last byte", {seg(1, 0x100000, 0x100, RX)}, 0x1000FF, 0},
        {"no code segment holds the entry: the first one", {seg(1, 0x100000, 0x100, RW), seg(1, 0x300000, 0x10, RX),
                                                            seg(1, 0x400000, 0x10, RX)}, 0x500000, 1},
        {"an executable segment that is not loadable does not count",
         {seg(ABIFLAGS, 0x100000, 0x100, RX), seg(1, 0x200000, 0x100, RX)}, 0x100000, 1},
        {"no loadable executable segment", {seg(1, 0x100000, 0x100, RW), seg(REGINFO, 0x100000, 0x10, RX)},
         0x100000, -1},
        {"no segment at all", {}, 0x100000, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // For the empty case data() may be null, so the count has to be honoured before the
        // pointer is used.
        EXPECT_EQ(ElfCodeSegment(c.segs.data(), c.segs.size(), c.entry), c.want);
    }
}

}  // namespace
