#include <gtest/gtest.h>
#include <string>
#include "cpu_fixture.h"

using namespace enc;

namespace {

using StepperTest = CpuTest;

constexpr uint32_t ADDIU_T0_1 = I(9, 8, 8, 1);  // addiu t0,t0,1

TEST_F(StepperTest, AllZeroWordOnlyAdvances) {
    Load({NOPW, NOPW});
    Reg(8) = 7;
    Step();
    EXPECT_EQ(MipsCpu.pc, kProgram + 4);
    EXPECT_EQ(MipsCpu.instructionCount, 1u);
    EXPECT_EQ(Reg(8), 7u);
    EXPECT_EQ(MipsCpu.runMode, 0);
}

// A word the program rewrote runs as it now reads; the message comes once per
// rewriting, when the word next runs.
TEST_F(StepperTest, ARewrittenWordRunsAsRewrittenWithTheMessageOnce) {
    Load({ADDIU_T0_1, R(8, 9, 0, 0) /* jr t1 */, NOPW});
    Reg(9) = kProgram;
    const uint32_t words[] = {I(9, 8, 8, 100), I(9, 8, 8, 1000)};
    uint64_t want = 0;
    for (uint32_t w : words) {
        PokeWord(kProgram, w);  // the program rewrites its own code
        for (int pass = 0; pass < 3; ++pass) {
            SCOPED_TRACE(pass);
            testing::internal::CaptureStdout();
            Step(2);   // the word, then the jump back with its slot
            const std::string out = testing::internal::GetCapturedStdout();
            EXPECT_EQ(out, pass == 0 ? "Error : IndexPrefetch NOT CORRECT\n" : "");
            want += w & 0xFFFF;
            EXPECT_EQ(Reg(8), want);
            EXPECT_EQ(MipsCpu.opcode, NOPW);
        }
    }
}

// Main RAM is reached through the kernel segment (also as a sign-extended
// 64-bit address) and the two uncached windows as well as at its physical
// addresses: the same words run, and pc stays in the window it was in.
TEST_F(StepperTest, EveryRamWindowRunsTheSameWords) {
    Load({ADDIU_T0_1, I(4, 0, 0, Off(kProgram + 4, kProgram)) /* beq zero,zero,back */, NOPW});
    for (uint64_t base : {0x80000000ull, 0x20000000ull, 0x30000000ull, 0xFFFFFFFF80000000ull}) {
        SCOPED_TRACE(base);
        Reg(8) = 0;
        MipsCpu.pc = base + kProgram;
        Step(3);   // addiu, the branch with its slot, addiu again
        EXPECT_EQ(MipsCpu.runMode, 0);
        EXPECT_EQ(Reg(8), 2u);
        EXPECT_EQ(MipsCpu.pc, base + kProgram + 4);
    }
}

TEST_F(StepperTest, PcOutsideTheDecodedWordsPausesWithoutRunning) {
    const struct {
        const char* what;
        uint64_t pc;
        const char* line;
    } cases[] = {
        {"in the megabyte below the RAM windows", kProgram - 4,
         "R5900: pc 000ffffc is outside the decoded program, CPU paused"},
        {"just past main RAM", MAIN_RAM_SIZE, "R5900: pc 02000000 is outside the decoded program, CPU paused"},
        {"in the uncached kernel segment", 0xA0100000,
         "R5900: pc a0100000 is outside the decoded program, CPU paused"},
        {"the BIOS, which is read but not run", 0x1FC00000,
         "R5900: pc 1fc00000 is outside the decoded program, CPU paused"},
        {"an upper word that is not uniform", 0x0000000100100000ull,
         "R5900: pc 100100000 is outside the decoded program, CPU paused"},
        {"not on a word", kProgram + 2, "R5900: pc 00100002 is outside the decoded program, CPU paused"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        Load({ADDIU_T0_1, ADDIU_T0_1});
        MipsCpu.pc = c.pc;
        // A whole batch meets the same pc; the message is given once.
        for (int i = 0; i < 5; ++i) Step();
        EXPECT_EQ(MipsCpu.runMode, 1);
        EXPECT_EQ(MipsCpu.pc, c.pc);
        EXPECT_EQ(MipsCpu.instructionCount, 0u);
        EXPECT_EQ(Reg(8), 0u);
        EXPECT_EQ(PaneLines(1), std::vector<std::string>{c.line});
    }
}

TEST_F(StepperTest, TracingAddsTheLineAndRewritesBothViewsPerStep) {
    Load({ADDIU_T0_1, NOPW});
    debug_op = 1;
    Step();
    ASSERT_EQ(PaneLines(2), std::vector<std::string>{"00100000: addiu t0,t0,   1"});
    // 35 lines are 32 registers plus hi, lo and sa; 34 are 32 floating-point registers plus acc
    // and fcr31.
    EXPECT_EQ(PaneLines(3).size(), 35u);
    EXPECT_EQ(PaneLines(4).size(), 34u);
    EXPECT_EQ(PaneLines(3)[8], "t0 : 0000000000000001");
    // The all-zero word formats nothing: its step shows the line before it.
    // The views are rewritten in place, not appended to.
    Reg(9) = 0x5A;
    Step();
    EXPECT_EQ(PaneLines(2),
              (std::vector<std::string>{"00100000: addiu t0,t0,   1", "00100000: addiu t0,t0,   1"}));
    EXPECT_EQ(PaneLines(3).size(), 35u);
    EXPECT_EQ(PaneLines(4).size(), 34u);
    EXPECT_EQ(PaneLines(3)[9], "t1 : 000000000000005a");
}

TEST_F(StepperTest, TraceOffWritesNoPane) {
    Load({ADDIU_T0_1});
    Step();
    EXPECT_TRUE(PaneLines(2).empty());
    EXPECT_TRUE(PaneLines(3).empty());
    EXPECT_TRUE(PaneLines(4).empty());
}

}  // namespace
