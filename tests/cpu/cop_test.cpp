/*
 * Checks the R5900's coprocessor 0 and FPU executors at two levels. CopTest fills one
 * DecodedInstruction by hand and calls an executor on it, so register effects, rounding and trace
 * text can be checked without a program in memory. Bc1Test puts instruction words into main RAM
 * and runs them through the decoder and MipsUpdateCpu, because a taken branch steps its delay
 * slot. Both work on the global MipsCpu, debug_op and debugTempText, so state has to be reset
 * before each program or case that depends on it.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "cpu/cpu_internal.h"
#include "cpu/executors.h"
#include "cpu/r5900.h"
#include "memory/r5900_memory.h"
#include "support/capture.h"
#include "support/program_range.h"

namespace {

// Expected results are compared as raw words because a float comparison would treat +0 and -0 as
// equal and a NaN as different from itself. memcpy reads the bits without breaking the aliasing
// rules.
uint32_t bitsOf(float f) {
    uint32_t w;
    std::memcpy(&w, &f, sizeof w);
    return w;
}

constexpr uint32_t QNAN = 0x7FC00000;
constexpr uint32_t NEG_QNAN = 0xFFC00000;
constexpr uint32_t POS_INF = 0x7F800000;
constexpr uint32_t NEG_INF = 0xFF800000;
constexpr uint32_t POS_ZERO = 0x00000000;
constexpr uint32_t NEG_ZERO = 0x80000000;
// The largest finite single, which the division cases expect for a zero divisor where IEEE 754
// would give an infinity or a NaN.
constexpr uint32_t LARGEST = 0x7F7FFFFF;
// The condition bit: the compares write it and the BC1 branches read it.
constexpr uint64_t FCR31_C = 1ull << 23;

// One decoded record driven by hand: the CPU is cleared, the FPU pointer table
// is set as after reset, and each call runs one executor on the record.
class CopTest : public ::testing::Test {
protected:
    // SetUp() does not reset this record, so fields set earlier in a test stay in force for its
    // later run() calls.
    DecodedInstruction d{};

    // Some table tests also call this once per case, to bring pc back to 0x100000 and drop
    // register values left by the case before.
    void SetUp() override {
        MipsCpu = MipsCpuRecord{};
        // Has to follow the assignment above, which overwrites the pointer table along with the
        // rest of the record.
        for (int i = 0; i < 32; ++i) MipsCpu.fprPtr[i] = reinterpret_cast<float*>(&MipsCpu.fpr[i].lo);
        MipsCpu.pc = 0x100000;
        debug_op = 0;
    }

    // Executors take no arguments and find their operands through MipsCpu.currentDecoded, so it
    // must point at the record before the call.
    void run(Executor e) {
        MipsCpu.currentDecoded = &d;
        e();
    }

    // Assigning a 32-bit word to the 64-bit field also zeroes bits 32-63, and word() ignores them.
    // Tests that care about the upper half access fpr directly.
    static void setWord(uint32_t i, uint32_t w) { MipsCpu.fpr[i].lo = w; }
    static uint32_t word(uint32_t i) { return uint32_t(MipsCpu.fpr[i].lo); }
};

TEST_F(CopTest, StatusInterruptBitFollowsEiAndDi) {
    MipsCpu.cop0[12][0] = 0x10900001;
    MipsCpu.cop0[15][0] = 0x2E20;
    d.rt = 8;
    d.rd = 15;
    d.sel = 0;
    run(MF0);
    EXPECT_EQ(MipsCpu.gpr[8].lo, 0x2E20u);

    // EI is expected to set bit 16 of Status and nothing else: 0x10900001 becomes 0x10910001.
    run(EI);
    d.rd = 12;
    run(MF0);
    EXPECT_EQ(MipsCpu.gpr[8].lo, 0x10910001u);

    // DI also drops whatever stood in bits 32-63 of Status.
    MipsCpu.cop0[12][0] |= 0xFFFFFFFF00000000ull;
    run(DI);
    run(MF0);
    EXPECT_EQ(MipsCpu.gpr[8].lo, 0x10900001u);
    // Five executors have run, EI and DI among them, and each must have advanced pc by 4.
    EXPECT_EQ(MipsCpu.pc, 0x100000u + 5 * 4);
}

TEST_F(CopTest, Mf0ReadsTheSelectedSlotAndNothingBeyondTheRow) {
    // Gives every slot its own nonzero value: row 5, selector 2 holds 0x5003. A result of 0
    // therefore cannot come from a slot, and selector 4 used as a flat index would show up as
    // 0x6001.
    for (int r = 0; r < 32; ++r)
        for (int s = 0; s < 4; ++s) MipsCpu.cop0[r][s] = 0x1000u * uint64_t(r) + uint64_t(s) + 1;
    d.rt = 9;
    d.rd = 5;
    for (uint32_t sel = 0; sel < 8; ++sel) {
        SCOPED_TRACE(sel);
        d.sel = sel;
        // A nonzero start value shows that MF0 really writes 0 for selectors 4-7 instead of
        // leaving the register alone.
        MipsCpu.gpr[9].lo = 0xAAAA;
        run(MF0);
        // Selectors 4-7 would land in the next row if used as an index.
        EXPECT_EQ(MipsCpu.gpr[9].lo, sel < 4 ? 0x5000u + sel + 1 : 0u);
    }
    // Row 31 is the last one, so a selector of 7 used as an index would read beyond the rows
    // filled above.
    d.rd = 31;
    d.sel = 7;
    run(MF0);
    EXPECT_EQ(MipsCpu.gpr[9].lo, 0u);
}

TEST_F(CopTest, TransfersToR0AreDiscarded) {
    // Both sources are nonzero, so a write to r0 by either transfer would be seen.
    MipsCpu.cop0[15][0] = 0x2E20;
    setWord(3, 0x80000000);
    d.rt = 0;
    d.rd = 15;
    d.fs = 3;
    run(MF0);
    run(MFC1);
    EXPECT_EQ(MipsCpu.gpr[0].lo, 0u);
}

TEST_F(CopTest, WordTransfersSignExtendIntoGprAndClearFprUpperHalf) {
    MipsCpu.gpr[4].lo = 0xFFFFFFFF80000000ull;
    // The upper half starts dirty, so the 64-bit comparison after MTC1 fails unless bits 32-63
    // were cleared.
    MipsCpu.fpr[7].lo = 0xDEADBEEF00000000ull;
    d.rt = 4;
    d.fs = 7;
    run(MTC1);
    EXPECT_EQ(MipsCpu.fpr[7].lo, 0x80000000u);
    d.rt = 5;
    run(MFC1);
    EXPECT_EQ(MipsCpu.gpr[5].lo, 0xFFFFFFFF80000000ull);

    // Only the low word may cross: 0x12345678 is dropped and 0x9ABCDEF0 arrives.
    MipsCpu.gpr[4].lo = 0x123456789ABCDEF0ull;
    d.rt = 4;
    run(MTC1);
    EXPECT_EQ(MipsCpu.fpr[7].lo, 0x9ABCDEF0u);
}

// Operands and result are raw single-precision bits; ft is 0 and unused for MOV_S and NEG_S.
struct ArithCase {
    const char* what;
    Executor exec;
    uint32_t fs, ft, want;
};

// In the rounding case, 2^24 + 1 lies halfway between the singles 2^24 and 2^24 + 2, and the tie
// goes to the even one, 2^24.
TEST_F(CopTest, SingleArithmetic) {
    const ArithCase cases[] = {
        {"add", ADD_S, bitsOf(1.5f), bitsOf(2.25f), bitsOf(3.75f)},
        {"add rounds to nearest", ADD_S, bitsOf(16777216.0f), bitsOf(1.0f), bitsOf(16777216.0f)},
        {"sub", SUB_S, bitsOf(1.0f), bitsOf(2.5f), bitsOf(-1.5f)},
        {"mul", MUL_S, bitsOf(-3.0f), bitsOf(0.5f), bitsOf(-1.5f)},
        {"div", DIV_S, bitsOf(1.0f), bitsOf(3.0f), 0x3EAAAAAB},
        {"div of zero", DIV_S, POS_ZERO, bitsOf(2.0f), POS_ZERO},
        {"div by zero", DIV_S, bitsOf(1.0f), POS_ZERO, LARGEST},
        {"div of zero by zero", DIV_S, POS_ZERO, POS_ZERO, LARGEST},
        {"div of a negative by minus zero", DIV_S, bitsOf(-5.0f), NEG_ZERO, LARGEST},
        {"div of NaN by zero", DIV_S, QNAN, POS_ZERO, LARGEST},
        {"mov keeps a NaN's bits", MOV_S, 0x7FC12345, 0, 0x7FC12345},
        {"neg of zero", NEG_S, POS_ZERO, 0, NEG_ZERO},
        {"neg of a negative", NEG_S, bitsOf(-2.0f), 0, bitsOf(2.0f)},
        {"neg flips a NaN's sign only", NEG_S, QNAN, 0, NEG_QNAN},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        d.fs = 1;
        d.ft = 2;
        d.fd = 3;
        setWord(1, c.fs);
        setWord(2, c.ft);
        // No case expects all ones, so an executor that fails to write fd cannot pass by accident.
        setWord(3, 0xFFFFFFFF);
        run(c.exec);
        EXPECT_EQ(word(3), c.want);
        EXPECT_EQ(MipsCpu.pc, 0x100004u);
    }
}

// With fd equal to both sources, the operands must be read before the result is stored: 3 * 3
// gives 9.
TEST_F(CopTest, ArithmeticMayOverwriteItsOwnOperand) {
    d.fs = 4;
    d.ft = 4;
    d.fd = 4;
    setWord(4, bitsOf(3.0f));
    run(MUL_S);
    EXPECT_EQ(word(4), bitsOf(9.0f));
}

// Both fields are raw words; which one holds a float and which an integer depends on the direction
// of the conversion under test.
struct ConvCase {
    const char* what;
    uint32_t in, want;
};

// Out-of-range inputs clamp to the nearest word limit, and a NaN goes to the limit its sign bit
// picks. A bare C++ cast would be undefined for these inputs. The largest single below 2^31 is
// 2^31 - 128, hence 0x7FFFFF80.
TEST_F(CopTest, CvtWSTruncatesAndSaturates) {
    const ConvCase cases[] = {
        {"-2.5", bitsOf(-2.5f), 0xFFFFFFFE},
        {"3.99", bitsOf(3.99f), 3},
        {"-0.0", NEG_ZERO, 0},
        {"smallest subnormal", 0x00000001, 0},
        {"largest single below 2^31", 0x4EFFFFFF, 0x7FFFFF80},
        {"2^31", bitsOf(2147483648.0f), 0x7FFFFFFF},
        {"-2^31", bitsOf(-2147483648.0f), 0x80000000},
        {"-2^40", bitsOf(-1099511627776.0f), 0x80000000},
        {"largest single", LARGEST, 0x7FFFFFFF},
        {"+infinity", POS_INF, 0x7FFFFFFF},
        {"-infinity", NEG_INF, 0x80000000},
        {"NaN", QNAN, 0x7FFFFFFF},
        {"negative NaN", NEG_QNAN, 0x80000000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        d.fs = 10;
        d.fd = 11;
        setWord(10, c.in);
        // The dirty upper half and the 64-bit comparison below show that the result is
        // zero-extended, even when negative: -2 is stored as 0x00000000FFFFFFFE.
        MipsCpu.fpr[11].lo = 0xDEADBEEF12345678ull;
        run(CVT_W_S);
        EXPECT_EQ(MipsCpu.fpr[11].lo, uint64_t(c.want));
    }
}

// Singles from 2^24 to 2^25 are 2 apart, so odd words there are ties. Just below 2^31 they are 128
// apart, so 0x7FFFFFFF rounds up to 2^31.
TEST_F(CopTest, CvtSWRoundsToNearest) {
    const ConvCase cases[] = {
        {"-1", 0xFFFFFFFF, bitsOf(-1.0f)},
        {"2^24 + 1 rounds down to even", 16777217, bitsOf(16777216.0f)},
        {"2^24 + 3 rounds up to even", 16777219, bitsOf(16777220.0f)},
        {"most negative word", 0x80000000, bitsOf(-2147483648.0f)},
        {"most positive word", 0x7FFFFFFF, bitsOf(2147483648.0f)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        d.fs = 12;
        d.fd = 13;
        setWord(12, c.in);
        run(CVTS_W);
        EXPECT_EQ(word(13), c.want);
    }
}

struct CompareCase {
    const char* what;
    Executor exec;
    uint32_t fs, ft;
    bool want;
};

TEST_F(CopTest, ComparesSetOrClearTheCondition) {
    const CompareCase cases[] = {
        {"eq of equals", C_EQ_S, bitsOf(1.0f), bitsOf(1.0f), true},
        {"eq of zeros of both signs", C_EQ_S, POS_ZERO, NEG_ZERO, true},
        {"eq of different", C_EQ_S, bitsOf(1.0f), bitsOf(2.0f), false},
        {"eq with NaN", C_EQ_S, QNAN, QNAN, false},
        {"olt of less", C_OLT_S, bitsOf(1.0f), bitsOf(2.0f), true},
        {"olt of equals", C_OLT_S, bitsOf(2.0f), bitsOf(2.0f), false},
        {"olt of greater", C_OLT_S, bitsOf(3.0f), bitsOf(2.0f), false},
        {"olt with NaN first", C_OLT_S, QNAN, bitsOf(1.0f), true},
        {"olt with NaN second", C_OLT_S, bitsOf(1.0f), QNAN, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        d.fs = 20;
        d.ft = 21;
        setWord(20, c.fs);
        setWord(21, c.ft);
        // Start from the opposite condition, with bits 32-63 set, so both the
        // change and what it does to the upper half are visible.
        MipsCpu.fcr31 = 0xFFFFFFFF00000000ull | 1 | (c.want ? 0 : FCR31_C);
        run(c.exec);
        // Setting the condition keeps bits 32-63, giving 0xFFFFFFFF00800001; clearing it leaves
        // only bit 0.
        EXPECT_EQ(MipsCpu.fcr31, c.want ? 0xFFFFFFFF00000000ull | 1 | FCR31_C : 1u);
    }
}

// The operand fields go into the decoded record unchanged, and cc fills both compareCc and
// branchCc, so one column serves compares and branches.
struct TraceCase {
    const char* what;
    Executor exec;
    uint32_t rt, rd, sel, fs, ft, fd, cc;
    const char* line;
};

// The text is compared exactly, including the tabs of the conversions and the line feed after
// sub_s.
TEST_F(CopTest, TraceLinesNameTheOperands) {
    const TraceCase cases[] = {
        {"mfc0", MF0, 8, 12, 0, 0, 0, 0, 0, "00100000: mfc0 t0,Status,0"},
        {"mfc0 selector", MF0, 2, 15, 3, 0, 0, 0, 0, "00100000: mfc0 v0,PRiD,3"},
        {"cache", CACHE, 0, 0, 0, 0, 0, 0, 0, "00100000: CACHE"},
        {"sync", SYNC, 0, 0, 0, 0, 0, 0, 0, "00100000: SYNC"},
        {"mfc1", MFC1, 2, 0, 0, 3, 0, 0, 0, "00100000: mfc1 v0,fp3"},
        {"mtc1", MTC1, 31, 0, 0, 30, 0, 0, 0, "00100000: mtc1 ra,fp30"},
        {"add.s", ADD_S, 0, 0, 0, 2, 3, 1, 0, "00100000: add_s fp1,fp2,fp3"},
        {"sub.s", SUB_S, 0, 0, 0, 2, 3, 1, 0, "00100000: sub_s fp1,fp2,fp3\n"},
        {"mul.s", MUL_S, 0, 0, 0, 2, 3, 1, 0, "00100000: mul_s fp1,fp2,fp3"},
        {"div.s", DIV_S, 0, 0, 0, 2, 3, 1, 0, "00100000: div_s fp1,fp2,fp3"},
        {"mov.s", MOV_S, 0, 0, 0, 2, 0, 1, 0, "00100000: mov_s fp1,fp2"},
        {"neg.s", NEG_S, 0, 0, 0, 2, 0, 1, 0, "00100000: mov_s fp1,fp2"},
        {"cvt.w.s", CVT_W_S, 0, 0, 0, 2, 0, 1, 0, "00100000: cvt_w_s\tfp1, fp2"},
        {"cvt.s.w", CVTS_W, 0, 0, 0, 2, 0, 1, 0, "00100000: cvt_w_s\tfp2,fp1"},
        {"c.eq.s", C_EQ_S, 0, 0, 0, 2, 3, 0, 0, "00100000: c_eq_s 0,fp2,fp3"},
        {"c.olt.s prints the record's cc", C_OLT_S, 0, 0, 0, 2, 3, 0, 5, "00100000: c_olt_s 5,fp2,fp3"},
        {"bc1f not taken", BC1F, 0, 0, 0, 0, 0, 0, 0, "00100000: bc1f 0,100010"},
        {"bc1t not taken prints the record's cc", BC1T, 0, 0, 0, 0, 0, 0, 2, "00100000: bc1t 2,100010"},
        {"bc1tl not taken", BC1TL, 0, 0, 0, 0, 0, 0, 0, "00100000: bc1tl 0,100010"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        // Must come after SetUp(), which switches tracing off again.
        debug_op = 1;
        d = DecodedInstruction{};
        d.rt = c.rt;
        d.rd = c.rd;
        d.sel = c.sel;
        d.fs = c.fs;
        d.ft = c.ft;
        d.fd = c.fd;
        d.compareCc = c.cc;
        d.branchCc = c.cc;
        // The displacement counts from the branch itself: 0x100000 + 0x10 prints as 100010.
        d.disp = 0x10;
        // BC1F branches on a clear condition, the others on a set one. A taken branch would step
        // its delay slot, and this fixture loads no program to step.
        MipsCpu.fcr31 = c.exec == BC1F ? FCR31_C : 0;  // keep the branches untaken
        run(c.exec);
        EXPECT_STREQ(debugTempText, c.line);
    }
}

TEST_F(CopTest, InterruptBitChangesLeaveThePreviousTraceLine) {
    debug_op = 1;
    std::strcpy(debugTempText, "00000ffc: SYNC");
    run(EI);
    run(DI);
    EXPECT_STREQ(debugTempText, "00000ffc: SYNC");
}

// The condition branches run through the stepper on a small program, so the
// delay slot is a real nested step: NEG.S fp1,fp1 marks whether it ran.
class Bc1Test : public ::testing::Test {
protected:
    static constexpr uint32_t START = 0x100000;
    // fs = 1 in bits 11-15, fd = 1 in bits 6-10 and function 7, so each run flips the sign of fp1.
    static constexpr uint32_t NEG_FP1 = 0x46000847;

    // Runs once for the suite, so its tests share one memory allocation and load() must replace
    // the previous program.
    static void SetUpTestSuite() {
        SetUpTestPanes();
        MipsMemoryAlloc();
    }
    static void TearDownTestSuite() {
        freeMemoryPrefetchOpcode();
        FreeAllMemory();
    }
    // load() leaves debug_op alone, so a test that turned tracing on would otherwise pass it on to
    // the next.
    void TearDown() override { debug_op = 0; }

    // The old decoded table is released before the CPU record is overwritten, since that record
    // holds the table. Flags and registers a test needs must be set after this call.
    void load(const std::vector<uint32_t>& words) {
        freeMemoryPrefetchOpcode();
        MipsCpu = MipsCpuRecord{};
        for (int i = 0; i < 32; ++i) MipsCpu.fprPtr[i] = reinterpret_cast<float*>(&MipsCpu.fpr[i].lo);
        uint32_t a = START;
        for (uint32_t w : words) {
            std::memcpy(MipsMemory + a, &w, 4);
            a += 4;
        }
        // `a` is now one past the last word, for example 0x100014 after five words. The range must
        // be set before the decoder runs over it.
        SetProgramRange(START, a);
        MipsCpuPrefetchOpcode();
        MipsCpu.pc = START;
        MipsCpu.fpr[1].lo = bitsOf(1.0f);
    }
};

// `c` is the condition before the step. slotRuns is false for an untaken ordinary branch too,
// because its slot is then left for the next step.
struct BranchCase {
    const char* what;
    uint32_t word;
    bool c;
    uint64_t wantPc;
    bool slotRuns;
};

// Offsets count words from the delay slot: 3 gives START + 4 + 12 = START + 0x10, and 0xFFFF,
// meaning -1, gives START. Untaken, an ordinary branch continues at START + 4 and a likely one at
// START + 8.
TEST_F(Bc1Test, BranchesOnTheCondition) {
    constexpr uint32_t BC1F_ = 0x45000000, BC1T_ = 0x45010000, BC1TL_ = 0x45030000;
    const BranchCase cases[] = {
        {"bc1f taken", BC1F_ | 3, false, START + 0x10, true},
        {"bc1f not taken", BC1F_ | 3, true, START + 4, false},
        {"bc1t taken", BC1T_ | 3, true, START + 0x10, true},
        {"bc1t not taken", BC1T_ | 3, false, START + 4, false},
        {"bc1t backwards onto itself", BC1T_ | 0xFFFF, true, START, true},
        {"bc1tl taken", BC1TL_ | 3, true, START + 0x10, true},
        {"bc1tl not taken skips the slot", BC1TL_ | 3, false, START + 8, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        load({c.word, NEG_FP1, 0, 0, 0});
        MipsCpu.fcr31 = c.c ? FCR31_C : 0;
        MipsUpdateCpu();
        EXPECT_EQ(MipsCpu.pc, c.wantPc);
        // The delay slot is stepped inside the branch's own step and counts as an instruction of
        // its own.
        EXPECT_EQ(MipsCpu.instructionCount, c.slotRuns ? 2u : 1u);
        EXPECT_EQ(uint32_t(MipsCpu.fpr[1].lo), c.slotRuns ? bitsOf(-1.0f) : bitsOf(1.0f));
        EXPECT_EQ(MipsCpu.runMode, 0);
    }
}

// The branch must show its line before stepping the slot, because the slot's executor overwrites
// the shared debugTempText.
TEST_F(Bc1Test, TakenBranchShowsItsLineBeforeTheDelaySlot) {
    load({0x45010003, NEG_FP1, 0, 0, 0});
    MipsCpu.fcr31 = FCR31_C;
    SetUpTestPanes();
    debug_op = 1;
    MipsUpdateCpu();
    // The branch's own line, then the delay slot's from the nested and the
    // outer step.
    const std::vector<std::string> want = {"00100000: bc1t 0,100010", "00100004: mov_s fp1,fp1",
                                           "00100004: mov_s fp1,fp1"};
    EXPECT_EQ(PaneLines(2), want);
}

// Every word a taken BC1T whose delay slot is the next one: the nesting is
// cut off with a pause instead of growing the host stack word by word.
TEST_F(Bc1Test, ChainOfTakenBranchesInDelaySlotsPauses) {
    // Offset 0xFFFF makes each branch its own target, while its delay slot is the next word, so
    // without a limit one step would nest thousands deep.
    load(std::vector<uint32_t>(4096, 0x4501FFFF));
    MipsCpu.fcr31 = FCR31_C;
    MipsUpdateCpu();
    EXPECT_EQ(MipsCpu.runMode, 1);
    // START is both the outermost branch's address and its target.
    EXPECT_EQ(MipsCpu.pc, START);
}

}  // namespace
