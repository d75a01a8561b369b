#include <gtest/gtest.h>
#include <string>
#include "cpu_fixture.h"
#include "support/program_range.h"

using namespace enc;

namespace {

using BranchTest = CpuTest;

constexpr uint32_t A0 = 4, A1 = 5, T0 = 8, RA = 31;
constexpr uint32_t MARK = I(9, T0, T0, 1);  // addiu t0,t0,1: counts runs of its word

// One row of the condition table. The likely flag affects the expectations only when the branch is
// not taken.
struct CondCase {
    const char* what;
    uint32_t word;  // branch at kProgram to kProgram + 0x20
    uint64_t a0, a1;
    uint64_t a0Upper;  // bits 64-127 of a0, which no condition reads
    bool taken;
    bool likely;
};

TEST_F(BranchTest, ConditionsAndWhereEachFormContinues) {
    // A branch offset counts words from the delay slot, so reaching kProgram + 0x20 takes (0x20 -
    // 4) / 4 = 7.
    const uint32_t off = Off(kProgram, kProgram + 0x20);
    // The word 0x80000000 sign-extended to 64 bits, hence negative; the rows that use plain
    // 0x80000000 have bit 63 clear and count as positive.
    const uint64_t minWord = 0xFFFFFFFF80000000ull;
    const CondCase cases[] = {
        {"BEQ r0,r0 always", I(4, 0, 0, off), 0, 0, 0, true, false},
        {"BEQ compares all 64 bits", I(4, A0, A1, off), 0x100000001ull, 1, 0, false, false},
        {"BNE ignores bits 64-127", I(5, A0, A1, off), 7, 7, 0xFFFF, false, false},
        {"BNE taken", I(5, A0, A1, off), 7, 8, 0, true, false},
        {"BLEZ of zero", I(6, A0, 0, off), 0, 0, 0, true, false},
        {"BLEZ of a positive doubleword", I(6, A0, 0, off), 0x100000000ull, 0, 0, false, false},
        {"BGTZ of 0x80000000 is positive", I(7, A0, 0, off), 0x80000000ull, 0, 0, true, false},
        {"BGTZ of -1", I(7, A0, 0, off), ~0ull, 0, 0, false, false},
        {"BLTZ of a negative word", Regimm(0, A0, off), minWord, 0, 0, true, false},
        {"BLTZ looks at bit 63 only", Regimm(0, A0, off), 0x80000000ull, 0, 0, false, false},
        {"BGEZ of zero", Regimm(1, A0, off), 0, 0, 0, true, false},
        {"BGEZ of a negative", Regimm(1, A0, off), minWord, 0, 0, false, false},
        {"BEQL taken", I(20, A0, A1, off), 3, 3, 0, true, true},
        {"BEQL untaken skips its slot", I(20, A0, A1, off), 3, 4, 0, false, true},
        {"BNEL untaken skips its slot", I(21, A0, A1, off), 3, 3, 0, false, true},
        {"BLEZL untaken", I(22, A0, 0, off), 1, 0, 0, false, true},
        {"BLTZL taken", Regimm(2, A0, off), minWord, 0, 0, true, true},
        {"BGEZL untaken", Regimm(3, A0, off), minWord, 0, 0, false, true},
        {"BGTZL taken", I(23, A0, 0, off), 1, 0, 0, true, true},
        {"BGTZL of zero skips its slot", I(23, A0, 0, off), 0, 0, 0, false, true},
        {"BLTZAL taken", Regimm(16, A0, off), minWord, 0, 0, true, false},
        {"BLTZAL untaken", Regimm(16, A0, off), 1, 0, 0, false, false},
        {"BGEZAL of zero", Regimm(17, A0, off), 0, 0, 0, true, false},
        {"BGEZALL untaken skips its slot", Regimm(19, A0, off), minWord, 0, 0, false, true},
        {"BLTZALL taken", Regimm(18, A0, off), minWord, 0, 0, true, true},
    };
    for (const CondCase& c : cases) {
        SCOPED_TRACE(c.what);
        // GoogleTest runs SetUp once per test, not per row, and the exact values of t0 and the
        // instruction count expected below need a fresh start each time.
        SetUp();
        Load({c.word, MARK, NOPW, NOPW, NOPW, NOPW, NOPW, NOPW, NOPW});
        Reg(A0) = c.a0;
        MipsCpu.gpr[A0].hi = c.a0Upper;
        Reg(A1) = c.a1;
        Step();
        if (c.taken) {
            EXPECT_EQ(MipsCpu.pc, kProgram + 0x20);
            EXPECT_EQ(Reg(T0), 1u) << "the delay slot runs once";
            EXPECT_EQ(MipsCpu.instructionCount, 2u);
        } else {
            // An ordinary untaken branch stops at the MARK word, which the next Step would run as
            // a plain instruction; a likely one passes over it to + 8. Either way t0 is still 0
            // here.
            EXPECT_EQ(MipsCpu.pc, kProgram + (c.likely ? 8 : 4));
            EXPECT_EQ(Reg(T0), 0u);
            EXPECT_EQ(MipsCpu.instructionCount, 1u);
        }
    }
}

// The linking forms write ra = own address + 8 whether or not they branch,
// after reading rs; the delay slot already sees the link.
TEST_F(BranchTest, LinkingBranchesWriteRaTakenOrNot) {
    const uint32_t off = Off(kProgram, kProgram + 0x10);
    const struct {
        const char* what;
        uint32_t which;  // REGIMM position
        uint64_t rs;
        uint32_t rsReg;
        uint64_t wantPc;
    } cases[] = {
        {"BLTZAL untaken", 16, 5, A0, kProgram + 4},
        {"BGEZALL untaken skips its slot", 19, ~0ull, A0, kProgram + 8},
        {"BLTZAL on ra reads it before the link", 16, ~0ull, RA, kProgram + 0x10},
        {"BGEZAL taken", 17, 0, A0, kProgram + 0x10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        Load({Regimm(c.which, c.rsReg, off), R(33, RA, 0, T0) /* addu t0,ra,r0 */, NOPW, NOPW, NOPW});
        // In the row that tests ra itself, this value is negative and the branch is taken. Had the
        // link been written first, ra would hold the positive kProgram + 8 and pc would end
        // elsewhere.
        Reg(c.rsReg) = c.rs;
        Step();
        EXPECT_EQ(Reg(RA), kProgram + 8);
        EXPECT_EQ(MipsCpu.pc, c.wantPc);
        // Only the taken rows target + 0x10, and only there does this single Step run the slot
        // that copies ra.
        if (c.wantPc == kProgram + 0x10) {
            EXPECT_EQ(Reg(T0), kProgram + 8) << "the slot sees the link";
        }
    }
}

TEST_F(BranchTest, BranchToItselfWithOffsetMinusOne) {
    // Offset 0xFFFF is -1 word from the slot: kProgram + 4 - 4 = kProgram. Each Step therefore
    // runs the branch and MARK once, and two Steps leave t0 at 2.
    Load({I(4, 0, 0, 0xFFFF), MARK});
    Step();
    EXPECT_EQ(MipsCpu.pc, kProgram);
    Step();
    EXPECT_EQ(Reg(T0), 2u);
}

TEST_F(BranchTest, JalLinksBeforeItsDelaySlot) {
    const uint64_t target = kProgram + 0x10;
    // Delay slot: addu t0,ra,r0 copies the link value it sees.
    Load({Jump(3, uint32_t(target)), R(33, RA, 0, T0), NOPW, NOPW, NOPW});
    Step();
    // The link skips the slot: jal at kProgram, slot at + 4, return address at + 8.
    EXPECT_EQ(Reg(RA), kProgram + 8);
    EXPECT_EQ(Reg(T0), kProgram + 8);
    EXPECT_EQ(MipsCpu.pc, target);
}

TEST_F(BranchTest, JTargetTakesNoBitsFromPc) {
    Load({Jump(2, 0x00100008), NOPW, NOPW});
    Step();
    // The jump's 26-bit field holds 0x00100008 >> 2 = 0x40002, and shifting it back left by two
    // gives the target.
    EXPECT_EQ(MipsCpu.pc, 0x00100008u);
    EXPECT_EQ(MipsCpu.instructionCount, 2u);
}

TEST_F(BranchTest, RegisterJumpsReadRsBeforeTheLink) {
    Load({R(9, A0, 0, A0), NOPW, NOPW, NOPW, R(8, A1, 0, 0), MARK});
    Reg(A0) = kProgram + 0x10;
    // Source and link are the same register, so a link written too early would send the jump to
    // kProgram + 8 instead of + 0x10.
    Step();  // jalr a0,a0
    EXPECT_EQ(MipsCpu.pc, kProgram + 0x10);
    EXPECT_EQ(Reg(A0), kProgram + 8);
    // The first jump landed on the fifth word, the jr at + 0x10, so a1 needs its value only now.
    Reg(A1) = kProgram;
    Step();  // jr a1, delay slot MARK
    EXPECT_EQ(MipsCpu.pc, kProgram);
    EXPECT_EQ(Reg(T0), 1u);
}

TEST_F(BranchTest, DelaySlotTargetWinsOverWhatTheSlotDid) {
    // A jump in the slot of a taken branch: the outer branch's target decides.
    Load({I(4, 0, 0, Off(kProgram, kProgram + 0x10)), Jump(2, kProgram + 0x18), NOPW, NOPW, MARK, NOPW, NOPW,
          NOPW});
    Step();
    EXPECT_EQ(MipsCpu.pc, kProgram + 0x10);
    // The three are the outer branch, the jump in its slot and the slot of that jump. MARK at +
    // 0x10 has not run yet.
    EXPECT_EQ(MipsCpu.instructionCount, 3u);
}

// As the architecture reports a fault in a delay slot: pc on the branch, so
// that running again takes the branch and its slot together.
TEST_F(BranchTest, APauseInTheDelaySlotLeavesPcOnTheBranch) {
    Load({I(4, 0, 0, Off(kProgram, kProgram + 0x10)), R(13, 0, 0, 0) /* BREAK */, NOPW, NOPW, NOPW});
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        MipsCpuClearPause();
        MipsCpu.runMode = 0;
        Step();
        EXPECT_EQ(MipsCpu.runMode, 1);
        EXPECT_EQ(MipsCpu.pc, kProgram);
        EXPECT_EQ(MipsPause.kind, PauseKind::Breakpoint);
        EXPECT_EQ(MipsPause.pc, kProgram + 4);
        EXPECT_EQ(MipsCpu.instructionCount, 2u * run);
    }
}

TEST_F(BranchTest, BranchesChainedInDelaySlotsStopAtADepth) {
    // Every word is a taken branch to the word after it: each one's delay slot
    // is the next branch. The host stack must not grow with the chain.
    std::vector<uint32_t> words(4000, I(4, 0, 0, 0));
    for (size_t i = 0; i < words.size(); ++i) PokeWord(kProgram + 4 * uint32_t(i), words[i]);
    SetProgramRange(kProgram, kProgram + 4 * uint32_t(words.size()));
    MipsCpu.pc = kProgram;
    MipsCpuPrefetchOpcode();
    Step();
    EXPECT_EQ(MipsCpu.runMode, 1);
    EXPECT_LT(MipsCpu.instructionCount, 100u);
    ASSERT_FALSE(PaneLines(1).empty());
    EXPECT_EQ(PaneLines(1).back().rfind("R5900: branches nested in delay slots at ", 0), 0u);
    std::memset(MipsMemory + kProgram, 0, 4 * words.size());
}

TEST_F(BranchTest, SyscallCallsTheEntryOfTheLowByteOfV1) {
    Load({0x0000000C});
    Reg(3) = 0xFFFFFFFFFFFFFFC4ull;  // entry 0xC4 is not implemented: it names itself
    testing::internal::CaptureStdout();
    Step();
    // The low byte 0xC4 is printed in three forms: hexadecimal, signed (196 - 256 = -60) and
    // unsigned (196). The upper bits of v1 leave no trace.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "00100000 : Syscall_NI ( c4 h) s8:-60 u8:196\n");
    EXPECT_EQ(MipsCpu.pc, kProgram) << "the kernel call decides where pc goes";
    EXPECT_EQ(MipsCpu.runMode, 1);
}

}  // namespace
