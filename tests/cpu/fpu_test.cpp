// The FPU instructions beyond the basic four: control registers, square
// roots, absolute value, the accumulator, maximum and minimum, the C.F and
// C.OLE compares, BC1FL, and the COP0 write and PREF.
#include <gtest/gtest.h>
#include <cmath>
#include <cstring>
#include "cpu_fixture.h"

using namespace enc;

namespace {

using FpuTest = CpuTest;

// For example, cop1S(4, 1, 2, 3) builds 0x46031044: opcode 17, format 16, ft 3, fs 2, fd 1,
// function 4. Fields are not masked, so a register number above 31 would spill into the next
// field.
constexpr uint32_t cop1S(uint32_t funct, uint32_t fd, uint32_t fs, uint32_t ft) {
    return (17u << 26) | (16u << 21) | (ft << 16) | (fs << 11) | (fd << 6) | funct;
}
constexpr uint32_t cop1(uint32_t format, uint32_t rt, uint32_t fs) {
    return (17u << 26) | (format << 21) | (rt << 16) | (fs << 11);
}

uint32_t bitsOf(float f) {
    uint32_t w;
    std::memcpy(&w, &f, sizeof w);
    return w;
}
// Used only in a failure message, to show the accumulator as a number.
float floatOf(uint32_t w) {
    float f;
    std::memcpy(&f, &w, sizeof f);
    return f;
}

constexpr uint32_t FD = 1, FS = 2, FT = 3;
constexpr uint32_t LARGEST = 0x7F7FFFFF, NEG_LARGEST = 0xFF7FFFFF;
constexpr uint32_t POS_ZERO = 0, NEG_ZERO = 0x80000000, QNAN = 0x7FC00000;
// FD is a register number while FD_ is a flag bit of FCR31. Both are plain integers, so swapping
// them would compile without complaint. SI and SD are the sticky bits that the cases below expect
// together with FI and FD_.
constexpr uint64_t C = 1ull << 23, FI = 1ull << 17, FD_ = 1ull << 16, FO = 1ull << 15, FU = 1ull << 14;
constexpr uint64_t SI = 1ull << 6, SD = 1ull << 5;

struct FpuCase {
    const char* what;
    uint32_t word;
    uint32_t fs, ft;        // register bits before
    uint32_t acc;           // accumulator before
    // Checked only for the forms that write a register, as wantAcc is only for those that write
    // the accumulator. For the register forms the accumulator is compared with its starting value
    // instead.
    uint32_t wantFd;        // fd after, when the result goes to a register
    uint32_t wantAcc;       // the accumulator after
    uint64_t wantFlags;     // FCR31 after, starting from zero
};

TEST_F(FpuTest, ArithmeticRootsAndTheAccumulator) {
    // 1 + 2^-12 squared is 1 + 2^-11 + 2^-24, which rounds to 1 + 2^-11: added
    // to -(1 + 2^-11) it gives 0 when the product is rounded first, 2^-24 when
    // the multiply-add is fused.
    const uint32_t near1 = bitsOf(1.0f + 1.0f / 4096), minusSquare = bitsOf(-(1.0f + 1.0f / 2048));
    // SQRT_S takes its operand from ft, so the 9 in fs must be ignored. RSQRT_S is fs divided by
    // the root of ft: 3 / 2 = 1.5. With a zero ft, a nonzero fs raises the divide flags but a zero
    // fs raises the invalid ones. MAX_S and MIN_S have zero cases because +0 and -0 compare equal,
    // so a plain comparison could return either one.
    const FpuCase cases[] = {
        {"SQRT_S reads ft", cop1S(4, FD, FS, FT), bitsOf(9), bitsOf(16), 0, bitsOf(4), 0, 0},
        {"SQRT_S of a negative takes its magnitude", cop1S(4, FD, FS, FT), 0, bitsOf(-16), 0, bitsOf(4), 0, FI | SI},
        {"SQRT_S of -0 is -0", cop1S(4, FD, FS, FT), 0, NEG_ZERO, 0, NEG_ZERO, 0, 0},
        {"RSQRT_S", cop1S(22, FD, FS, FT), bitsOf(3), bitsOf(4), 0, bitsOf(1.5f), 0, 0},
        {"RSQRT_S by zero saturates", cop1S(22, FD, FS, FT), bitsOf(3), POS_ZERO, 0, LARGEST, 0, FD_ | SD},
        {"RSQRT_S by -0 takes the sign", cop1S(22, FD, FS, FT), bitsOf(3), NEG_ZERO, 0, NEG_LARGEST, 0, FD_ | SD},
        {"RSQRT_S of 0 by 0 is invalid", cop1S(22, FD, FS, FT), POS_ZERO, POS_ZERO, 0, LARGEST, 0, FI | SI},
        {"RSQRT_S of a negative", cop1S(22, FD, FS, FT), bitsOf(-3), bitsOf(-4), 0, bitsOf(-1.5f), 0, FI | SI},
        {"DIV_S by zero raises D", cop1S(3, FD, FS, FT), bitsOf(1), POS_ZERO, 0, LARGEST, 0, FD_ | SD},
        {"DIV_S of 0 by 0 raises I", cop1S(3, FD, FS, FT), POS_ZERO, POS_ZERO, 0, LARGEST, 0, FI | SI},
        {"ABS_S clears the sign", cop1S(5, FD, FS, 0), bitsOf(-2.5f), 0, 0, bitsOf(2.5f), 0, 0},
        {"ADDA_S", cop1S(24, 0, FS, FT), bitsOf(1.5f), bitsOf(2), 0, 0, bitsOf(3.5f), 0},
        {"SUBA_S", cop1S(25, 0, FS, FT), bitsOf(1.5f), bitsOf(2), 0, 0, bitsOf(-0.5f), 0},
        {"MULA_S", cop1S(26, 0, FS, FT), bitsOf(1.5f), bitsOf(2), 0, 0, bitsOf(3), 0},
        {"MADD_S", cop1S(28, FD, FS, FT), bitsOf(2), bitsOf(3), bitsOf(1), bitsOf(7), bitsOf(1), 0},
        {"MSUB_S", cop1S(29, FD, FS, FT), bitsOf(2), bitsOf(3), bitsOf(1), bitsOf(-5), bitsOf(1), 0},
        {"MADD_S rounds the product first", cop1S(28, FD, FS, FT), near1, near1, minusSquare, POS_ZERO, minusSquare,
         0},
        {"MADDA_S", cop1S(30, 0, FS, FT), bitsOf(2), bitsOf(3), bitsOf(1), 0, bitsOf(7), 0},
        {"MSUBA_S", cop1S(31, 0, FS, FT), bitsOf(2), bitsOf(3), bitsOf(1), 0, bitsOf(-5), 0},
        {"MAX_S", cop1S(40, FD, FS, FT), bitsOf(-1), bitsOf(-2), 0, bitsOf(-1), 0, 0},
        {"MAX_S puts +0 above -0", cop1S(40, FD, FS, FT), NEG_ZERO, POS_ZERO, 0, POS_ZERO, 0, 0},
        {"MIN_S", cop1S(41, FD, FS, FT), bitsOf(3), bitsOf(-2), 0, bitsOf(-2), 0, 0},
        {"MIN_S puts -0 below +0", cop1S(41, FD, FS, FT), POS_ZERO, NEG_ZERO, 0, NEG_ZERO, 0, 0},
    };
    for (const FpuCase& c : cases) {
        SCOPED_TRACE(c.what);
        // SetUp wipes the CPU record, so the registers and the accumulator are filled in after it,
        // and FCR31 starts at zero for each case.
        SetUp();
        Load({c.word});
        MipsCpu.fpr[FS].lo = c.fs;
        MipsCpu.fpr[FT].lo = c.ft;
        MipsCpu.fpr[FD].lo = 0xDEAD;
        MipsCpu.fpuAcc = c.acc;
        Step();
        // ADDA, SUBA, MULA, MADDA and MSUBA (functions 24-26, 30, 31) write
        // the accumulator; MADD and MSUB (28, 29) only read it.
        const uint32_t funct = c.word & 0x3F;
        const bool toAcc = (funct >= 24 && funct <= 26) || funct == 30 || funct == 31;
        if (toAcc) {
            EXPECT_EQ(MipsCpu.fpuAcc, c.wantAcc) << floatOf(MipsCpu.fpuAcc);
            EXPECT_EQ(MipsCpu.fpr[FD].lo, 0xDEADu) << "an accumulator form leaves the registers";
        } else {
            EXPECT_EQ(uint32_t(MipsCpu.fpr[FD].lo), c.wantFd) << std::hex << MipsCpu.fpr[FD].lo;
            EXPECT_EQ(MipsCpu.fpuAcc, c.acc);
        }
        EXPECT_EQ(MipsCpu.fcr31, c.wantFlags) << std::hex << MipsCpu.fcr31;
        EXPECT_EQ(MipsCpu.pc, kProgram + 4);
    }
}

TEST_F(FpuTest, AbsClearsOverflowAndUnderflowButNotTheStickyFlags) {
    Load({cop1S(5, FD, FS, 0)});
    // Bits 15 and 14 go, while bit 23 and the sticky bits 4 and 3 stay, leaving 0x00800018.
    MipsCpu.fcr31 = FO | FU | C | (1ull << 4) | (1ull << 3);
    Step();
    EXPECT_EQ(MipsCpu.fcr31, C | (1ull << 4) | (1ull << 3));
}

TEST_F(FpuTest, ComparesFAndOle) {
    const struct {
        const char* what;
        uint32_t funct;
        uint32_t fs, ft;
        bool c;
    } cases[] = {
        {"C_F_S is always false", 48, bitsOf(1), bitsOf(1), false},
        {"C_OLE_S less", 54, bitsOf(1), bitsOf(2), true},
        {"C_OLE_S equal", 54, bitsOf(2), bitsOf(2), true},
        {"C_OLE_S greater", 54, bitsOf(3), bitsOf(2), false},
        {"C_OLE_S unordered", 54, QNAN, bitsOf(2), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        Load({cop1S(c.funct, 0, FS, FT)});
        MipsCpu.fpr[FS].lo = c.fs;
        MipsCpu.fpr[FT].lo = c.ft;
        // Starting from the opposite condition means that an executor which leaves FCR31 alone
        // fails each case.
        MipsCpu.fcr31 = c.c ? 0 : C;
        Step();
        EXPECT_EQ((MipsCpu.fcr31 & C) != 0, c.c);
    }
}

// FCR0 reads the implementation number; FCR31 keeps only the bits it defines.
TEST_F(FpuTest, ControlRegisterMoves) {
    constexpr uint32_t T0 = 8, T1 = 9, T2 = 10;
    Load({cop1(6, T0, 31) /* ctc1 t0,fcr31 */, cop1(2, T1, 31) /* cfc1 t1,fcr31 */, cop1(2, T2, 0),
          cop1(6, T0, 0) /* ctc1 to fcr0: dropped */, cop1(2, T2, 0)});
    Reg(T0) = 0xFFFFFFFFFFFFFFFFull;
    Step(3);
    // Writing all ones exposes the mask: 0x0083C078 is bit 23, bits 17 to 14 and bits 6 to 3, that
    // is, the condition, the four flags and the four sticky bits.
    EXPECT_EQ(MipsCpu.fcr31, 0x0083C078u);
    EXPECT_EQ(Reg(T1), 0x0083C078u);
    EXPECT_EQ(Reg(T2), 0x2E30u);
    // The fourth word tries to overwrite FCR0 and the fifth reads it again, so the second check of
    // t2 shows that the write was dropped.
    Step(2);
    EXPECT_EQ(Reg(T2), 0x2E30u);
    EXPECT_EQ(MipsCpu.pc, kProgram + 20);
}

TEST_F(FpuTest, Bc1flBranchesWhenTheConditionIsFalse) {
    constexpr uint32_t T0 = 8;
    // The offset field comes to (0x10 - 4) / 4 = 3. BC1FL drops its delay slot when untaken, so
    // with the condition set pc lands on kProgram + 8 and t0 stays 0. Otherwise the slot adds 1 to
    // t0 within the same step.
    const uint32_t bc1fl = (17u << 26) | (8u << 21) | (2u << 16) | Off(kProgram, kProgram + 0x10);
    for (bool c : {false, true}) {
        SCOPED_TRACE(c);
        SetUp();
        Load({bc1fl, I(9, T0, T0, 1), NOPW, NOPW, NOPW});
        MipsCpu.fcr31 = c ? C : 0;
        Step();
        EXPECT_EQ(MipsCpu.pc, c ? kProgram + 8 : kProgram + 0x10);
        EXPECT_EQ(Reg(T0), c ? 0u : 1u);
    }
}

// MTC0 keeps the low word in the row's slot; PRId and selectors above 3 take
// nothing. PREF only moves on.
TEST_F(FpuTest, Cop0WriteAndPrefetch) {
    constexpr uint32_t T0 = 8, T1 = 9;
    auto mtc0 = [](uint32_t rt, uint32_t rd, uint32_t sel) { return (16u << 26) | (4u << 21) | (rt << 16) | (rd << 11) | sel; };
    auto mfc0 = [](uint32_t rt, uint32_t rd, uint32_t sel) { return (16u << 26) | (rt << 16) | (rd << 11) | sel; };
    Load({mtc0(T0, 9, 0), mfc0(T1, 9, 0), mtc0(T0, 15, 0), mtc0(T0, 9, 5), I(51, 0, 0, 0x40) /* pref */});
    MipsCpu.cop0[15][0] = 0x2E20;
    // The set upper half must not reach the slot, which keeps 0x80001234. MFC0 then returns that
    // value without sign extension, unlike MFC1, which fills bits 32-63 from bit 31.
    Reg(T0) = 0xFFFFFFFF80001234ull;
    Step(5);
    EXPECT_EQ(MipsCpu.cop0[9][0], 0x80001234u);
    EXPECT_EQ(Reg(T1), 0x80001234u);
    EXPECT_EQ(MipsCpu.cop0[15][0], 0x2E20u) << "PRId is read-only";
    EXPECT_EQ(MipsCpu.pc, kProgram + 20);
    EXPECT_EQ(MipsCpu.runMode, 0);
}

}  // namespace
