/*
 * Single steps of the CPU are checked against small programs that Load decodes before anything
 * runs. Step then works from those decoded records, so the tests probe where record, memory and pc
 * can disagree: a word rewritten after decoding, and a pc with no record. The remaining tests turn
 * debug_op on or leave it off and read what a step leaves in the trace and register panes.
 */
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

// Load has already decoded the +1 word when PokeWord stores the +100 word, so record and memory
// differ. The step reports it, keeps the new word in MipsCpu.opcode and still executes the old
// record, giving t0 = 1. The second word was not touched, so its step prints nothing.
TEST_F(StepperTest, StaleRecordRunsWithTheMismatchMessage) {
    Load({ADDIU_T0_1, NOPW});
    PokeWord(kProgram, I(9, 8, 8, 100));  // the program rewrites its own code
    testing::internal::CaptureStdout();
    Step();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error : IndexPrefetch NOT CORRECT\n");
    EXPECT_EQ(Reg(8), 1u) << "the word as decoded runs, not the new one";
    EXPECT_EQ(MipsCpu.opcode, I(9, 8, 8, 100));
    testing::internal::CaptureStdout();
    Step();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
}

TEST_F(StepperTest, PcOutsideTheDecodedWordsPausesWithoutRunning) {
    const struct {
        const char* what;
        uint64_t pc;
        const char* line;
    } cases[] = {
        {"below the program", kProgram - 4, "R5900: pc 000ffffc is outside the decoded program, CPU paused"},
        {"just past its end", kProgram + 8, "R5900: pc 00100008 is outside the decoded program, CPU paused"},
        {"far beyond main RAM", 0xFFFFFFFF80100000ull,
         "R5900: pc ffffffff80100000 is outside the decoded program, CPU paused"},
        {"not on a word", kProgram + 2, "R5900: pc 00100002 is outside the decoded program, CPU paused"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // GoogleTest calls SetUp once per test, so each case repeats it; the last check compares
        // the whole log pane with a single line.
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
