#include <gtest/gtest.h>
#include <cstring>
#include <limits>
#include "cpu/cpu_internal.h"
#include "cpu/executors.h"
#include "cpu/r5900.h"

namespace {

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
constexpr uint32_t LARGEST = 0x7F7FFFFF;
constexpr uint64_t FCR31_C = 1ull << 23;

// One decoded record driven by hand: the CPU is cleared, the FPU pointer table
// is set as after reset, and each call runs one executor on the record.
class CopTest : public ::testing::Test {
protected:
    DecodedInstruction d{};

    void SetUp() override {
        MipsCpu = MipsCpuRecord{};
        for (int i = 0; i < 32; ++i) MipsCpu.fprPtr[i] = reinterpret_cast<float*>(&MipsCpu.fpr[i].lo);
        MipsCpu.pc = 0x100000;
        debug_op = 0;
    }

    void run(Executor e) {
        MipsCpu.currentDecoded = &d;
        e();
    }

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

    run(EI);
    d.rd = 12;
    run(MF0);
    EXPECT_EQ(MipsCpu.gpr[8].lo, 0x10910001u);

    // DI also drops whatever stood in bits 32-63 of Status.
    MipsCpu.cop0[12][0] |= 0xFFFFFFFF00000000ull;
    run(DI);
    run(MF0);
    EXPECT_EQ(MipsCpu.gpr[8].lo, 0x10900001u);
    EXPECT_EQ(MipsCpu.pc, 0x100000u + 5 * 4);
}

TEST_F(CopTest, Mf0ReadsTheSelectedSlotAndNothingBeyondTheRow) {
    for (int r = 0; r < 32; ++r)
        for (int s = 0; s < 4; ++s) MipsCpu.cop0[r][s] = 0x1000u * uint64_t(r) + uint64_t(s) + 1;
    d.rt = 9;
    d.rd = 5;
    for (uint32_t sel = 0; sel < 8; ++sel) {
        SCOPED_TRACE(sel);
        d.sel = sel;
        MipsCpu.gpr[9].lo = 0xAAAA;
        run(MF0);
        // Selectors 4-7 would land in the next row if used as an index.
        EXPECT_EQ(MipsCpu.gpr[9].lo, sel < 4 ? 0x5000u + sel + 1 : 0u);
    }
    d.rd = 31;
    d.sel = 7;
    run(MF0);
    EXPECT_EQ(MipsCpu.gpr[9].lo, 0u);
}

TEST_F(CopTest, TransfersToR0AreDiscarded) {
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
    MipsCpu.fpr[7].lo = 0xDEADBEEF00000000ull;
    d.rt = 4;
    d.fs = 7;
    run(MTC1);
    EXPECT_EQ(MipsCpu.fpr[7].lo, 0x80000000u);
    d.rt = 5;
    run(MFC1);
    EXPECT_EQ(MipsCpu.gpr[5].lo, 0xFFFFFFFF80000000ull);

    MipsCpu.gpr[4].lo = 0x123456789ABCDEF0ull;
    d.rt = 4;
    run(MTC1);
    EXPECT_EQ(MipsCpu.fpr[7].lo, 0x9ABCDEF0u);
}

struct ArithCase {
    const char* what;
    Executor exec;
    uint32_t fs, ft, want;
};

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
        setWord(3, 0xFFFFFFFF);
        run(c.exec);
        EXPECT_EQ(word(3), c.want);
        EXPECT_EQ(MipsCpu.pc, 0x100004u);
    }
}

TEST_F(CopTest, ArithmeticMayOverwriteItsOwnOperand) {
    d.fs = 4;
    d.ft = 4;
    d.fd = 4;
    setWord(4, bitsOf(3.0f));
    run(MUL_S);
    EXPECT_EQ(word(4), bitsOf(9.0f));
}

struct ConvCase {
    const char* what;
    uint32_t in, want;
};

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
        MipsCpu.fpr[11].lo = 0xDEADBEEF12345678ull;
        run(CVT_W_S);
        EXPECT_EQ(MipsCpu.fpr[11].lo, uint64_t(c.want));
    }
}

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
        EXPECT_EQ(MipsCpu.fcr31, c.want ? 0xFFFFFFFF00000000ull | 1 | FCR31_C : 1u);
    }
}

}  // namespace
