// Traps and BREAK: a false condition moves on, a true one pauses on the
// instruction with the reason recorded for the summary line.
#include <gtest/gtest.h>
#include <string>
#include "cpu/pause.h"
#include "cpu_fixture.h"

using namespace enc;

namespace {

using TrapTest = CpuTest;

constexpr uint32_t A0 = 4, A1 = 5;

// For the immediate forms rt is still loaded into a1 but takes no part in the comparison. The name
// is the text expected both in the pause record and in the log line.
struct TrapCase {
    const char* what;
    uint32_t word;
    uint64_t rs, rt;
    bool traps;
    const char* name;
};

// The division check encodes a1 and register zero, so the divisor stands in the rt column and 3
// does not trap while 0 does. Comparing 0x100000000 with 0 tells the widths apart: the low 32 bits
// are equal, yet TEQ must not trap. For TGEIU the immediate 0xFFFF is extended to all ones, which
// 5 does not reach.
TEST_F(TrapTest, ConditionsCompareAllSixtyFourBits) {
    const uint64_t minus1 = ~0ull;
    const TrapCase cases[] = {
        {"TGE signed, false", R(48, A0, A1, 0), minus1, 1, false, "TGE"},
        {"TGE signed, equal", R(48, A0, A1, 0), 5, 5, true, "TGE"},
        {"TGEU sees -1 as the largest", R(49, A0, A1, 0), minus1, 1, true, "TGEU"},
        {"TLT signed", R(50, A0, A1, 0), minus1, 1, true, "TLT"},
        {"TLTU unsigned", R(51, A0, A1, 0), minus1, 1, false, "TLTU"},
        {"TEQ of the division check, divisor not zero", R(52, A1, 0, 0, 7), 0, 3, false, "TEQ"},
        {"TEQ of the division check, divisor zero", R(52, A1, 0, 0, 7), 0, 0, true, "TEQ"},
        {"TEQ compares bits 32-63 too", R(52, A0, A1, 0), 0x100000000ull, 0, false, "TEQ"},
        {"TNE", R(54, A0, A1, 0), 1, 2, true, "TNE"},
        {"TNE of equal values", R(54, A0, A1, 0), 2, 2, false, "TNE"},
        {"TGEI against -1", Regimm(8, A0, 0xFFFF), minus1, 0, true, "TGEI"},
        {"TGEIU: 0xFFFF stands for all ones", Regimm(9, A0, 0xFFFF), 5, 0, false, "TGEIU"},
        {"TLTI", Regimm(10, A0, 0), minus1, 0, true, "TLTI"},
        {"TLTIU below all ones", Regimm(11, A0, 0xFFFF), 5, 0, true, "TLTIU"},
        {"TEQI", Regimm(12, A0, 0xFFFF), minus1, 0, true, "TEQI"},
        {"TNEI of equal values", Regimm(14, A0, 0), 0, 0, false, "TNEI"},
    };
    for (const TrapCase& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        // Cases that do not trap expect PauseKind::None, so the reason recorded by an earlier case
        // has to be gone before the step.
        MipsCpuClearPause();
        Load({c.word, NOPW});
        Reg(A0) = c.rs;
        Reg(A1) = c.rt;
        MipsCpu.gpr[A0].hi = ~0ull;  // bits 64-127 play no part
        Step();
        if (c.traps) {
            EXPECT_EQ(MipsCpu.runMode, 1);
            EXPECT_EQ(MipsCpu.pc, kProgram) << "the CPU pauses on the trap";
            EXPECT_EQ(MipsPause.kind, PauseKind::Trap);
            EXPECT_STREQ(MipsPause.name, c.name);
            EXPECT_EQ(MipsPause.word, c.word);
            // Calling back() on an empty pane would be undefined, hence the assertion.
            ASSERT_FALSE(PaneLines(1).empty());
            EXPECT_EQ(PaneLines(1).back(), std::string("R5900: trap ") + c.name + " at pc 00100000, CPU paused");
        } else {
            EXPECT_EQ(MipsCpu.runMode, 0);
            EXPECT_EQ(MipsCpu.pc, kProgram + 4);
            EXPECT_EQ(MipsPause.kind, PauseKind::None);
        }
    }
}

// The run procedure goes on calling the paused word until its batch ends:
// the log says so once, and the recorded reason stays the first.
TEST_F(TrapTest, BreakPausesWithItsCodeOnce) {
    MipsCpuClearPause();
    // The code occupies bits 6-25 of the word. 0x12345 is 74565, the decimal number the log line
    // shows.
    Load({R(13, 0, 0, 0, 0) | (0x12345u << 6)});
    // The log is measured against this count, so lines already in the pane do not matter; the five
    // calls may add exactly one.
    const size_t before = PaneLines(1).size();
    Step(5);
    EXPECT_EQ(MipsCpu.runMode, 1);
    EXPECT_EQ(MipsCpu.pc, kProgram);
    EXPECT_EQ(MipsPause.kind, PauseKind::Breakpoint);
    EXPECT_STREQ(MipsPause.name, "BREAK");
    ASSERT_EQ(PaneLines(1).size(), before + 1);
    EXPECT_EQ(PaneLines(1).back(), "R5900: breakpoint BREAK code 74565 at pc 00100000, CPU paused");
}

}  // namespace
