/*
 * Trace text is compared with what the CPU leaves after running encoded words. With debug_op set,
 * a step appends lines to pane 2 and rewrites the general register view in pane 3 and the
 * floating-point view in pane 4. Words that map to no instruction print their map names on
 * standard output instead, which those tests capture. The strings are matched character for
 * character, with tabs, padding and trailing spaces, so any change to a format shows up here.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "cpu_fixture.h"

using namespace enc;

namespace {

// The text is a pane line in the instruction tables, but captured standard output, newlines
// included, in the test of words with no instruction.
struct LineCase {
    uint32_t word;
    const char* line;
};

// Adds a table runner to the CPU fixture, so that tests which give only a word and its expected
// line share the same starting state.
struct TraceTest : CpuTest {
    // Each word runs at 0x100008 with t0 = 0x80001234 and trace on; the line
    // it leaves is the first one in the Opcodes pane.
    template <size_t N>
    void ExpectFirstLines(const LineCase (&cases)[N]) {
        for (const LineCase& c : cases) {
            SCOPED_TRACE(c.line);
            // A fresh state for each word: the check reads the first line of the pane, which would
            // otherwise still belong to the word before.
            SetUp();
            // The word under test has index 2, hence address 0x100008. The words after it give
            // branches a decoded delay slot and keep the targets used in the tables, up to
            // 0x100014, inside the program, which ends at 0x100020.
            Load({NOPW, NOPW, c.word, NOPW, NOPW, NOPW, NOPW, NOPW});
            MipsCpu.pc = kProgram + 8;
            // Jumps through t0 print this value as their target, so it has to be in place before
            // the step.
            Reg(8) = 0x80001234;
            debug_op = 1;
            Step();
            // An assertion, since indexing an empty pane on the next line would be undefined
            // behaviour.
            ASSERT_FALSE(PaneLines(2).empty());
            // Only the first line counts because a taken branch adds more lines for its delay
            // slot.
            EXPECT_EQ(PaneLines(2)[0], c.line);
        }
    }
};

// Branch targets are worked out from the delay slot: offset 2 gives 0x10000c + 2 * 4 = 0x100014,
// and 0xFFFF is -1, which leads back to 0x100008, the branch itself. Immediates and shift amounts
// differ in form between instructions: addiu shows all 64 bits sign-extended, sll a decimal count
// and dsll a hexadecimal one, so 31 appears as 31 or as 1f.
TEST_F(TraceTest, EachInstructionLeavesItsLine) {
    const LineCase cases[] = {
        {I(9, 29, 29, 0xFFE0), "00100008: addiu sp,sp,ffffffffffffffe0"},
        {R(32, 4, 5, 6), "00100008: add\ta2,a1,a0"},
        {R(33, 4, 5, 6), "00100008: addu a2,a1,a0"},
        {R(34, 4, 5, 6), "00100008: sub\ta2,a0,a1"},
        {R(35, 4, 5, 6), "00100008: subu a2,a0,a1"},
        {I(8, 4, 5, 0xFFFF), "00100008: addi a1,a0,ffff"},
        {I(25, 4, 5, 0x10), "00100008: daddiu a1,a0,  10"},
        {R(45, 4, 5, 6), "00100008: daddu a2,a0,a1"},
        {R(47, 4, 5, 6), "00100008: dsubu a2,a0,a1"},
        {R(42, 4, 5, 6), "00100008: slt a2,a0,a1"},
        {R(43, 4, 5, 6), "00100008: sltu a2,a0,a1"},
        {I(10, 4, 5, 0x8000), "00100008: slti a1,a0,ffffffffffff8000"},
        {I(11, 4, 5, 0x0010), "00100008: sltiu a1,a0,      10"},
        {R(36, 4, 5, 6), "00100008: and\ta2,a0,a1"},
        {R(37, 4, 5, 6), "00100008: or a2,a0,a1"},
        {R(38, 4, 5, 6), "00100008: or a2,a0,a1"},
        {I(12, 4, 5, 0xFF), "00100008: andi a1,a0,  ff"},
        {I(13, 4, 5, 0xFF), "00100008: ori\ta1,a0,  ff"},
        {I(14, 4, 5, 0xFF), "00100008: xori a1,a0,  ff"},
        {I(15, 0, 28, 0x81F8), "00100008: lui gp,81f80000"},
        {R(0, 0, 5, 6, 31), "00100008: sll a2,a1,31"},
        {R(2, 0, 5, 6, 3), "00100008: srl a2,a1,3"},
        {R(3, 0, 5, 6, 3), "00100008: sra a2,a1,3"},
        {R(4, 4, 5, 6), "00100008: sllv a2,a1,a0"},
        {R(6, 4, 5, 6), "00100008: srlv a2,a1,a0"},
        {R(7, 4, 5, 6), "00100008: srav a2,a1,a0"},
        {R(56, 0, 5, 6, 31), "00100008: dsll a2,a1,  1f"},
        {R(58, 0, 5, 6, 1), "00100008: dsrl a2,a1,   1"},
        {R(60, 0, 5, 6, 0), "00100008: dsll32 a2,a1,   0"},
        {R(62, 0, 5, 6, 2), "00100008: dsrl32 a2,a1,   2"},
        {R(63, 0, 5, 6, 2), "00100008: dsra32 a2,a1,   2"},
        {R(22, 4, 5, 6), "00100008: srlv a2,a1,a0"},
        {R(24, 4, 5, 6), "00100008: mult a2,a0,a1"},
        {R(25, 4, 5, 6), "00100008: multu a2,a0,a1"},
        {Mmi(24, 4, 5, 6), "00100008: mult1 a2,a0,a1"},
        {R(26, 4, 5, 0), "00100008: div a0,a1"},
        {R(27, 4, 5, 0), "00100008: divu a0,a1"},
        {R(16, 0, 0, 31), "00100008: mhi ra"},
        {R(18, 0, 0, 31), "00100008: mflo ra"},
        {R(10, 4, 5, 6), "00100008: movz a2,a0,a1"},
        {R(11, 4, 5, 6), "00100008: movn a2,a0,a1 "},
        {I(5, 4, 2, 0xFFFF), "00100008: bne a0,v0,100008"},
        {I(21, 4, 2, 0x0001), "00100008: bnel a0,v0,100010"},
        {I(6, 8, 0, 0x0002), "00100008: blez t0,100014"},
        {I(7, 8, 0, 0x0002), "00100008: bgtz t0,100014"},
        {I(22, 8, 0, 0x0002), "00100008: blezl t0,100014"},
        {Regimm(0, 8, 2), "00100008: bltz t0,100014"},
        {Regimm(1, 8, 2), "00100008: bgez t0,100014"},
        {Regimm(2, 8, 2), "00100008: bltzl t0,100014"},
        {Regimm(3, 8, 2), "00100008: bgezl t0,100014"},
        {I(20, 8, 9, 2), "00100008: beql t0,t1,100014"},
        {Jump(2, 0x100000), "00100008: j   100000"},
        {Jump(3, 0x100000), "00100008: jal   100000"},
        {R(8, 8, 0, 0), "00100008: jr t0 with t0=80001234"},
        {R(9, 8, 0, 31), "00100008: jalr ra,t0 with t0=80001234"},
        // rd = rs: the line shows the target, read before the link overwrote it.
        {R(9, 8, 0, 8), "00100008: jalr t0,t0 with t0=80001234"},
    };
    ExpectFirstLines(cases);
}

// The registers are fixed, a0 and a1 as sources and a2 as destination. Bits 6-10 take sub, which
// selects a row of a sub-map for the MMI groups but is the shift count for psllh, where 15 prints
// as 15.
constexpr uint32_t mmiWord(uint32_t function, uint32_t sub) { return Mmi(function, 4, 5, 6) | (sub << 6); }
// Format 16 is single precision. The registers are fp3 in bits 16-20, fp2 in bits 11-15 and fp1 in
// bits 6-10, so only funct changes between cases; instructions that write the accumulator or the
// condition print no fp1.
constexpr uint32_t cop1S(uint32_t funct) { return (17u << 26) | (16u << 21) | (3u << 16) | (2u << 11) | (1u << 6) | funct; }

// The instructions beyond the first working set, one of each trace shape,
// under the same conditions as above.
TEST_F(TraceTest, TheRestOfTheSetLeavesLinesInItsGroupsStyle) {
    const LineCase cases[] = {
        {R(39, 4, 5, 6), "00100008: nor a2,a0,a1"},
        {R(44, 4, 5, 6), "00100008: dadd a2,a0,a1"},
        {I(24, 4, 5, 0xFFFF), "00100008: daddi a1,a0,ffffffffffffffff"},
        {R(59, 0, 5, 6, 31), "00100008: dsra a2,a1,  1f"},
        {R(20, 4, 5, 6), "00100008: dsllv a2,a1,a0"},
        {R(17, 4, 0, 0), "00100008: mthi a0"},
        {I(23, 8, 0, 0x0002), "00100008: bgtzl t0,100014"},
        {Regimm(17, 8, 2), "00100008: bgezal t0,100014"},
        {R(52, 4, 5, 0), "00100008: teq a0,a1"},
        {Regimm(14, 4, 0xFFFF), "00100008: tnei a0,ffffffffffffffff"},
        {R(13, 0, 0, 0, 7), "00100008: break 7"},
        {R(40, 0, 0, 6), "00100008: mfsa a2"},
        {Regimm(24, 4, 3), "00100008: mtsab a0,   3"},
        {mmiWord(8, 0), "00100008: paddw a2,a0,a1"},
        {mmiWord(41, 26), "00100008: pexch a2,a1"},
        {mmiWord(52, 15), "00100008: psllh a2,a1,15"},
        {mmiWord(9, 2), "00100008: psllvw a2,a1,a0"},
        {mmiWord(48, 0), "00100008: pmfhl.lw a2"},
        {mmiWord(49, 0), "00100008: pmthl.lw a0"},
        {mmiWord(9, 13), "00100008: pdivw a0,a1"},
        {mmiWord(0, 0), "00100008: madd a2,a0,a1"},
        {mmiWord(4, 0), "00100008: plzcw a2,a0"},
        {mmiWord(40, 27), "00100008: qfsrv a2,a0,a1"},
        {cop1S(28), "00100008: madd_s fp1,fp2,fp3"},
        {cop1S(24), "00100008: adda_s fp2,fp3"},
        {cop1S(4), "00100008: sqrt_s fp1,fp3"},
        {cop1S(54), "00100008: c_ole_s 0,fp2,fp3"},
        {(17u << 26) | (2u << 21) | (8u << 16) | (31u << 11), "00100008: cfc1 t0,31"},
        {(16u << 26) | (4u << 21) | (8u << 16) | (9u << 11), "00100008: mtc0 t0,Count,0"},
        {I(51, 0, 0, 0), "00100008: PREF"},
    };
    ExpectFirstLines(cases);
}

// The encoded offset is (0x40 - 0x14) / 4 = 11, and a0 equals v0, so the branch is taken. One Step
// runs branch and delay slot together and leaves three lines. The slot holds an all-zero word,
// which formats no text of its own, so both of its lines repeat the branch. The target lies past
// the six loaded words, which does no harm because no second step fetches it.
TEST_F(TraceTest, TakenBranchShowsItsLineThenTheSlotTwice) {
    Load({NOPW, NOPW, NOPW, NOPW, I(4, 4, 2, Off(kProgram + 0x10, kProgram + 0x40)), NOPW});
    MipsCpu.pc = kProgram + 0x10;
    debug_op = 1;
    Step();
    const std::string beq = "00100010: beq a0,v0,100040";
    EXPECT_EQ(PaneLines(2), (std::vector<std::string>{beq, beq, beq}));
    EXPECT_EQ(PaneLines(3).size(), 35u) << "the views are rewritten, not appended to";
    EXPECT_EQ(PaneLines(4).size(), 34u);
}

// The stub formats no text, so its trace line is still the one of the addiu. The pc stays on the
// COP2 word, because a paused instruction does not advance.
TEST_F(TraceTest, PauseStubRepeatsTheLineBeforeIt) {
    Load({I(9, 8, 8, 1), 0x48000000 /* COP2 */});
    debug_op = 1;
    Step(2);
    EXPECT_EQ(PaneLines(2), (std::vector<std::string>{"00100000: addiu t0,t0,   1", "00100000: addiu t0,t0,   1"}));
    EXPECT_EQ(MipsCpu.runMode, 1);
    EXPECT_EQ(MipsCpu.pc, kProgram + 4);
}

// The jump takes its delay slot with it, so three steps are addi, j and addi again. The line is
// made before the instruction runs: the first shows the raw ffff, and the second pass shows the
// sign-extended value that the first run left in the decoded record. A trace line therefore
// depends on whether its word has run before.
TEST_F(TraceTest, AddiShowsItsImmediateExtendedOnlyAfterItRan) {
    Load({I(8, 8, 8, 0xFFFF), Jump(2, kProgram), NOPW});
    debug_op = 1;
    Step(3);
    EXPECT_EQ(PaneLines(2)[0], "00100000: addi t0,t0,ffff");
    EXPECT_EQ(PaneLines(2).back(), "00100000: addi t0,t0,ffffffffffffffff");
}

// Both print functions are called directly, so no instruction has to run and debug_op plays no
// part. Line number equals register number for the first 32 lines of each view, with the extra
// state after them.
TEST_F(TraceTest, RegisterViewsAfterReset) {
    MipsCpu.gpr[28].lo = 0x0000000081F80000ull;
    MipsCpu.gpr[29].lo = 0x0000000081F00000ull;
    MipsCpu.gpr[0].lo = 0xDEAD;  // never a register value: the view shows the constant
    MipsCpu.gpr[GPR_LO].lo = 0xFFFFFFFFFFFFFFFFull;
    float f = -1.5f;
    // The register holds raw bits, so the float is copied byte by byte; an assignment would
    // convert -1.5 to an integer value.
    std::memcpy(&MipsCpu.fpr[31].lo, &f, 4);
    MipsCpuPrintRegtoOutput();
    MipsCpuFPR1PrintRegtoOutput();
    const auto regs = PaneLines(3);
    const auto fprs = PaneLines(4);
    // Both sizes are asserted before the lines are indexed, up to 34 and 33.
    ASSERT_EQ(regs.size(), 35u);
    ASSERT_EQ(fprs.size(), 34u);
    EXPECT_EQ(regs[0], "r0 : 0000000000000000");
    EXPECT_EQ(regs[28], "gp : 0000000081f80000");
    EXPECT_EQ(regs[29], "sp : 0000000081f00000");
    EXPECT_EQ(regs[31], "ra : 0000000000000000");
    EXPECT_EQ(regs[32], "hi : 0000000000000000");
    EXPECT_EQ(regs[33], "lo : ffffffffffffffff");
    EXPECT_EQ(fprs[0], " fp0 :     0.000000");
    EXPECT_EQ(fprs[31], "fp31 :    -1.500000");
    EXPECT_EQ(regs[34], "sa : 0000000000000000");
    EXPECT_EQ(fprs[32], " acc :     0.000000");
    EXPECT_EQ(fprs[33], "fcr31 : 00000000");
}

// The state past the general and floating-point registers has its own lines
// at the end of each view, and they follow the instructions that write it.
TEST_F(TraceTest, ViewsShowTheShiftAmountTheAccumulatorAndFcr31) {
    const uint32_t ctc1 = (17u << 26) | (6u << 21) | (9u << 16) | (31u << 11);   // ctc1 t1,fcr31
    const uint32_t madda = (17u << 26) | (16u << 21) | (3u << 16) | (2u << 11) | 30;  // madda.s fp2,fp3
    // Each instruction feeds a later check: t0 = 40 goes to sa, and lui with ori builds 0x00804008
    // in t1 for ctc1. The madda at the end then has its operands ready, because they are written
    // straight into the registers below.
    Load({I(9, 0, 8, 40) /* addiu t0,zero,40 */, R(41, 8, 0, 0) /* mtsa t0 */,
          I(15, 0, 9, 0x0080) /* lui t1,0x80 */, I(13, 9, 9, 0x4008) /* ori t1,t1,0x4008 */, ctc1, madda});
    const float fs = 1.5f, ft = -2.0f, acc = 0.25f;
    std::memcpy(&MipsCpu.fpr[2].lo, &fs, 4);
    std::memcpy(&MipsCpu.fpr[3].lo, &ft, 4);
    std::memcpy(&MipsCpu.fpuAcc, &acc, 4);
    // Must be on before the steps, as the views are rewritten only by traced steps.
    debug_op = 1;

    Step(2);
    // 40 is 0x28. The accumulator already shows its preset 0.25, while fcr31 is untouched until
    // ctc1 runs.
    EXPECT_EQ(PaneLines(3)[34], "sa : 0000000000000028");
    EXPECT_EQ(PaneLines(4)[32], " acc :     0.250000");
    EXPECT_EQ(PaneLines(4)[33], "fcr31 : 00000000");
    Step(3);
    // 0x00804008 has bit 23, the condition, bit 14, the U flag, and bit 3, its sticky partner.
    EXPECT_EQ(PaneLines(4)[33], "fcr31 : 00804008") << "the condition and the U flag with its sticky bit";
    Step();
    // 0.25 + 1.5 * -2.0 = -2.75, so the product is added to the old accumulator rather than
    // replacing it.
    EXPECT_EQ(PaneLines(4)[32], " acc :    -2.750000");

    const auto regs = PaneLines(3);
    const auto fprs = PaneLines(4);
    ASSERT_EQ(regs.size(), 35u);
    ASSERT_EQ(fprs.size(), 34u);
    EXPECT_EQ(regs[8], "t0 : 0000000000000028");
    EXPECT_EQ(regs[33], "lo : 0000000000000000") << "the registers keep their lines";
    EXPECT_EQ(fprs[2], " fp2 :     1.500000");
    EXPECT_EQ(fprs[31], "fp31 :     0.000000");
}

// Each line names the map in which the lookup took place. COP0 words print two lines, the row by
// format and the row by function, whichever format was given: format 1 with function 56 prints NI
// and then EI, though no EI runs. In each case the CPU pauses with pc still on the word.
TEST_F(TraceTest, WordsWithNoInstructionPrintTheirMapNames) {
    const LineCase cases[] = {
        {0x4C000000, "r5900:dbg_opcode: NI \n"},
        {R(1, 1, 2, 3), "r5900:dbg_opcode_special: NI \n"},
        {Regimm(4, 1, 0), "r5900:dbg_opcode_regimm: NI \n"},
        {(16u << 26) | (16u << 21) | 3, "r5900:dbg_opcode_cop0: C0 \nr5900:dbg_opcode_cop0c0: NI \n"},
        {(16u << 26) | (1u << 21) | 56, "r5900:dbg_opcode_cop0: NI \nr5900:dbg_opcode_cop0c0: EI \n"},
        {(17u << 26) | (16u << 21) | 8, "r5900:debug_cop1_S_opc: NI \n"},
        {(17u << 26) | (20u << 21) | 33, "r5900:debug_cop1_W_opc: NI \n"},
        {(17u << 26) | (1u << 21), "r5900:dbg_opcode_cop1: NI \n"},
        {Mmi(2, 1, 2, 3), "r5900:dbg_opcode_special2: NI \nr5900:dbg_opcode: SPECIAL2 \n"},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.line);
        SetUp();
        Load({c.word});
        testing::internal::CaptureStdout();
        Step();
        // The whole captured text must match, so an additional message from the step would fail
        // the case as well.
        EXPECT_EQ(testing::internal::GetCapturedStdout(), c.line);
        EXPECT_EQ(MipsCpu.runMode, 1);
        EXPECT_EQ(MipsCpu.pc, kProgram);
    }
}

TEST_F(TraceTest, Bc1NamesComeFromItsEightSlotTable) {
    // Every BC1 position is an instruction, so its names are printed on request.
    MipsCpu.opcode = (17u << 26) | (8u << 21) | (2u << 16);
    testing::internal::CaptureStdout();
    // Reads the word from MipsCpu.opcode, so no program is loaded. Format 8 selects the BC1 names
    // and the value 2 in bits 16-20 picks BC1FL.
    PrintDebugOpcode();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "r5900:debug_cop1_BC1_opc: BC1FL \n");
}

}  // namespace
