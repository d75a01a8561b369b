/*
 * Runs encoded integer instructions through the real decoder and stepper and checks the registers,
 * HI and LO that result. Tables of cases drive the arithmetic, logic, shift, multiply and divide
 * checks: each case rebuilds the CPU, loads one word, seeds the operands and the destination, and
 * takes one step. The seeded old values tell an instruction that wrote nothing from one that wrote
 * zero, and they guard the upper register halves. Longer programs cover what one instruction
 * leaves for the next, such as two products held at once, the fixed zero in r0 and changes to the
 * decoded table.
 */
#include <gtest/gtest.h>
#include "cpu_fixture.h"

using namespace enc;

namespace {

using IntegerTest = CpuTest;

constexpr uint32_t S = 8, T = 9, D = 10;  // t0, t1, t2
constexpr uint64_t KEEP = 0x1234;         // destination value before the instruction
constexpr uint64_t UPPER = 0xA5A5A5A5A5A5A5A5ull;

struct AluCase {
    const char* what;
    uint32_t word;
    uint64_t rs, rt;
    // The register the result lands in: rd for the register forms, rt for the immediate ones. For
    // the latter the rt value given in the table is overwritten by KEEP and has no effect.
    uint32_t dest;
    uint64_t want;
};

// Runs one word with rs in t0 and rt in t1; the destination starts at KEEP
// with bits 64-127 set, which no instruction here may touch.
void runAlu(const AluCase& c) {
    MipsCpu.gpr[S].lo = c.rs;
    MipsCpu.gpr[T].lo = c.rt;
    MipsCpu.gpr[c.dest].lo = KEEP;
    MipsCpu.gpr[c.dest].hi = UPPER;
    MipsUpdateCpu();
}

class AluTest : public IntegerTest {
protected:
    // An instruction that refuses its operands still advances pc by 4 and does not pause the CPU.
    // Only the destination shows the refusal, by still holding KEEP.
    void RunAll(std::initializer_list<AluCase> cases) {
        for (const AluCase& c : cases) {
            SCOPED_TRACE(c.what);
            SetUp();
            Load({c.word});
            runAlu(c);
            EXPECT_EQ(Reg(c.dest), c.want);
            EXPECT_EQ(MipsCpu.gpr[c.dest].hi, UPPER);
            EXPECT_EQ(MipsCpu.pc, kProgram + 4);
            EXPECT_EQ(MipsCpu.runMode, 0);
        }
    }
};

// In these cases the word forms accept an operand whose bits 32-63 are all zero or all one, and
// otherwise write nothing. The upper half need not match bit 31: 0x81F80000 under a zero upper
// half passes, and the sum comes out sign-extended. The doubleword forms have no such test, so
// 0xFFFFFFFF + 1 carries into bit 32.
TEST_F(AluTest, WordArithmeticTestsItsOperands) {
    RunAll({
        {"ADD of 5 and -5 writes zero", R(32, S, T, D), 5, ~4ull, D, 0},
        {"ADD wraps without a trap", R(32, S, T, D), 0x7FFFFFFF, 1, D, 0xFFFFFFFF80000000ull},
        {"ADDU of an unextended rs does nothing", R(33, S, T, D), 0x0000000100000005ull, 1, D, KEEP},
        {"ADDU of an unextended rt does nothing", R(33, S, T, D), 1, 0x8000000000000000ull, D, KEEP},
        {"ADDU accepts a zero upper half over bit 31", R(33, S, T, D), 0x81F80000, 0, D, 0xFFFFFFFF81F80000ull},
        {"SUB", R(34, S, T, D), 3, 5, D, ~1ull},
        {"SUBU of an unextended rt does nothing", R(35, S, T, D), 3, 0x1FFFFFFFFull, D, KEEP},
        {"ADDIU from gp after reset", I(9, S, T, 0), 0x0000000081F80000ull, 0, T, 0xFFFFFFFF81F80000ull},
        {"ADDIU of an unextended rs does nothing", I(9, S, T, 1), 0x0000000100000000ull, 0, T, KEEP},
        {"ADDI sign-extends its immediate", I(8, S, T, 0xFFFF), 5, 0, T, 4},
        {"ADDI of an unextended rs does nothing", I(8, S, T, 0xFFFF), 0x7FFFFFFF00000000ull, 0, T, KEEP},
        {"DADDIU is 64-bit", I(25, S, T, 1), 0xFFFFFFFF, 0, T, 0x100000000ull},
        {"DADDU wraps", R(45, S, T, D), ~0ull, 2, D, 1},
        {"DSUBU wraps", R(47, S, T, D), 0, 1, D, ~0ull},
    });
}

// SLTIU sign-extends its immediate and then compares unsigned, so 0xFFFF becomes all ones and 5 is
// below it. The logical immediates are zero-extended instead, which is why ANDI clears bits 16-63
// while ORI and XORI leave them. MOVZ and MOVN test the full doubleword: 0x100000000 counts as
// nonzero though its low word is zero.
TEST_F(AluTest, ComparisonsAndLogic) {
    RunAll({
        {"SLT is signed", R(42, S, T, D), ~0ull, 1, D, 1},
        {"SLTU is unsigned", R(43, S, T, D), ~0ull, 1, D, 0},
        {"SLTI against a negative immediate", I(10, S, T, 0xFFFF), ~1ull, 0, T, 1},
        {"SLTIU against 0xFFFF compares with all ones", I(11, S, T, 0xFFFF), 5, 0, T, 1},
        {"SLTIU equal is not less", I(11, S, T, 0xFFFF), ~0ull, 0, T, 0},
        {"AND", R(36, S, T, D), 0xFF00FF00FF00FF00ull, 0x0FF00FF00FF00FF0ull, D, 0x0F000F000F000F00ull},
        {"OR", R(37, S, T, D), 0xF000000000000000ull, 1, D, 0xF000000000000001ull},
        {"XOR", R(38, S, T, D), 0xFFFF0000FFFF0000ull, 0xFFFFFFFF00000000ull, D, 0x0000FFFFFFFF0000ull},
        {"ANDI clears bits 16-63", I(12, S, T, 0x8001), ~0ull, 0, T, 0x8001},
        {"ORI keeps bits 16-63", I(13, S, T, 0x8001), 0xFFFFFFFF00000000ull, 0, T, 0xFFFFFFFF00008001ull},
        {"XORI keeps bits 16-63", I(14, S, T, 0xFFFF), 0x123400000000FFFFull, 0, T, 0x1234000000000000ull},
        {"LUI sign-extends", I(15, 0, T, 0x8001), 0, 0, T, 0xFFFFFFFF80010000ull},
        {"LUI positive", I(15, 0, T, 0x7FFF), 0, 0, T, 0x7FFF0000},
        {"MOVZ moves when rt is zero", R(10, S, T, D), 77, 0, D, 77},
        {"MOVZ looks at all 64 bits", R(10, S, T, D), 77, 0x100000000ull, D, KEEP},
        {"MOVN moves when rt is not zero", R(11, S, T, D), 77, 0x100000000ull, D, 77},
        {"MOVN leaves rd when rt is zero", R(11, S, T, D), 77, 0, D, KEEP},
    });
}

// The SRA results are those of a 64-bit shift that fills with ones only when bit 31 is set:
// 0xFFFFFFFF7FFFFFFF by 4 gives 0x0FFFFFFFF7FFFFFF, not a sign-extended word. Variable word shifts
// take the count modulo 32, so 33 shifts by 1 and 36 by 4. The doubleword ones take it modulo 64,
// so 127 shifts by 63. DSLL32, DSRL32 and DSRA32 add 32 to the field, so 31 means 63.
TEST_F(AluTest, Shifts) {
    RunAll({
        {"SLL tests nothing", R(0, 0, T, D, 31), 0, 0xFFFFFFFF00000001ull, D, 0xFFFFFFFF80000000ull},
        {"SRL of an unextended word does nothing", R(2, 0, T, D, 1), 0, 0x0000000100000001ull, D, KEEP},
        {"SRL sign-extends its result", R(2, 0, T, D, 0), 0, 0xFFFFFFFF80000000ull, D, 0xFFFFFFFF80000000ull},
        {"SRL shifts in zeros", R(2, 0, T, D, 4), 0, 0xFFFFFFFF80000000ull, D, 0x08000000},
        {"SRA of a negative word", R(3, 0, T, D, 4), 0, 0xFFFFFFFF80000000ull, D, 0xFFFFFFFFF8000000ull},
        {"SRA of a word with a loose upper half", R(3, 0, T, D, 4), 0, 0xFFFFFFFF7FFFFFFFull, D,
         0x0FFFFFFFF7FFFFFFull},
        {"SRA of an unextended word does nothing", R(3, 0, T, D, 4), 0, 0x0000000180000000ull, D, KEEP},
        {"SLLV takes 5 bits of rs", R(4, S, T, D), 33, 0x40000000, D, 0xFFFFFFFF80000000ull},
        {"SRLV", R(6, S, T, D), 31, 0xFFFFFFFF80000000ull, D, 1},
        {"SRAV", R(7, S, T, D), 36, 0xFFFFFFFF80000000ull, D, 0xFFFFFFFFF8000000ull},
        {"DSLL", R(56, 0, T, D, 4), 0, 0x8123456789ABCDEFull, D, 0x123456789ABCDEF0ull},
        {"DSRL", R(58, 0, T, D, 4), 0, 0x8123456789ABCDEFull, D, 0x08123456789ABCDEull},
        {"DSLL32 by 0", R(60, 0, T, D, 0), 0, 0x11223344, D, 0x1122334400000000ull},
        {"DSRL32 by 31", R(62, 0, T, D, 31), 0, 0x8000000000000000ull, D, 1},
        {"DSRA32 copies bit 63", R(63, 0, T, D, 4), 0, 0x8122334455667788ull, D, 0xFFFFFFFFF8122334ull},
        {"DSRLV takes 6 bits of rs", R(22, S, T, D), 64 + 63, 0x8000000000000000ull, D, 1},
    });
}

// The doubleword forms have no operand test and no overflow trap.
TEST_F(AluTest, DoublewordFormsAndNor) {
    RunAll({
        {"NOR", R(39, S, T, D), 0xFF00FF00FF00FF00ull, 0x0F0F0F0F0F0F0F0Full, D, 0x00F000F000F000F0ull},
        {"NOR of zeros is all ones", R(39, S, T, D), 0, 0, D, ~0ull},
        {"DADD wraps without a trap", R(44, S, T, D), 0x7FFFFFFFFFFFFFFFull, 1, D, 0x8000000000000000ull},
        {"DADD carries across bit 31", R(44, S, T, D), 0xFFFFFFFF, 1, D, 0x100000000ull},
        {"DSUB wraps without a trap", R(46, S, T, D), 0x8000000000000000ull, 1, D, 0x7FFFFFFFFFFFFFFFull},
        {"DADDI sign-extends its immediate", I(24, S, T, 0xFFFF), 0x100000000ull, 0, T, 0xFFFFFFFFull},
        {"DSRA by 0", R(59, 0, T, D, 0), 0, 0x8000000000000001ull, D, 0x8000000000000001ull},
        {"DSRA by 31 copies bit 63", R(59, 0, T, D, 31), 0, 0x8000000000000000ull, D, 0xFFFFFFFF00000000ull},
        {"DSRA of a positive doubleword", R(59, 0, T, D, 4), 0, 0x7000000000000010ull, D, 0x0700000000000001ull},
        {"DSLLV takes 6 bits of rs", R(20, S, T, D), 64 + 63, 1, D, 0x8000000000000000ull},
        {"DSLLV by 0", R(20, S, T, D), 64, 0x123, D, 0x123},
        {"DSRAV by 63", R(23, S, T, D), 63, 0x8000000000000000ull, D, ~0ull},
        {"DSRAV takes 6 bits of rs", R(23, S, T, D), 64 + 4, 0x8000000000000010ull, D, 0xF800000000000001ull},
    });
}

// MTHI and MTLO write bits 0-63 of HI and LO; bits 64-127 (HI1, LO1) stay.
TEST_F(IntegerTest, MoveToHiAndLo) {
    Load({R(17, S, 0, 0), R(19, T, 0, 0)});
    Reg(S) = 0x8000000000000001ull;
    Reg(T) = 0x42;
    MipsCpu.gpr[GPR_HI].hi = 7;
    MipsCpu.gpr[GPR_LO].hi = 9;
    Step(2);
    EXPECT_EQ(MipsCpu.gpr[GPR_HI].lo, 0x8000000000000001ull);
    EXPECT_EQ(MipsCpu.gpr[GPR_LO].lo, 0x42u);
    EXPECT_EQ(MipsCpu.gpr[GPR_HI].hi, 7u);
    EXPECT_EQ(MipsCpu.gpr[GPR_LO].hi, 9u);
    EXPECT_EQ(MipsCpu.pc, kProgram + 8);
}

struct HiLoCase {
    const char* what;
    uint32_t word;
    uint64_t rs, rt;
    uint64_t lo, hi;
};

constexpr uint64_t OLD_LO = 0x1111, OLD_HI = 0x2222;

// Each 32-bit half is sign-extended on its own: 0xFFFFFFFF times 2 is 0x1FFFFFFFE, giving LO
// 0xFFFFFFFFFFFFFFFE and HI 1. Division truncates toward zero and the remainder takes the
// dividend's sign: -7 by 2 gives -3 and -1. The zero check must look at the low word, since a
// divisor of 0xFFFFFFFF00000000 has an acceptable upper half. The quotient of -2^31 by -1 does not
// fit in 32 bits, and a 32-bit host division of that pair is undefined.
TEST_F(IntegerTest, MultiplyAndDivideFillHiAndLo) {
    const HiLoCase cases[] = {
        {"MULT of -1 by 2", R(24, S, T, 0), ~0ull, 2, ~1ull, ~0ull},
        {"MULT of an unextended operand does nothing", R(24, S, T, 0), 0x100000001ull, 2, OLD_LO, OLD_HI},
        {"MULTU sign-extends both halves", R(25, S, T, 0), 0xFFFFFFFF, 2, 0xFFFFFFFFFFFFFFFEull, 1},
        {"MULTU high half with bit 31 set", R(25, S, T, 0), 0xFFFFFFFF, 0xFFFFFFFF, 1, 0xFFFFFFFFFFFFFFFEull},
        {"DIVU of 0x80000000 by 2", R(27, S, T, 0), 0x80000000, 2, 0x40000000, 0},
        {"DIVU result sign-extended", R(27, S, T, 0), 0xFFFFFFFF, 1, ~0ull, 0},
        {"DIV of -7 by 2 truncates", R(26, S, T, 0), ~6ull, 2, ~2ull, ~0ull},
        {"DIV of 7 by -2", R(26, S, T, 0), 7, ~1ull, ~2ull, 1},
        {"DIV by zero leaves HI and LO", R(26, S, T, 0), 7, 0, OLD_LO, OLD_HI},
        {"DIVU by zero leaves HI and LO", R(27, S, T, 0), 7, 0, OLD_LO, OLD_HI},
        {"DIV by a zero low word leaves HI and LO", R(26, S, T, 0), 7, 0xFFFFFFFF00000000ull, OLD_LO, OLD_HI},
        {"DIVU by a zero low word leaves HI and LO", R(27, S, T, 0), 7, 0xFFFFFFFF00000000ull, OLD_LO, OLD_HI},
        {"DIV of -2^31 by -1 wraps", R(26, S, T, 0), 0xFFFFFFFF80000000ull, ~0ull, 0xFFFFFFFF80000000ull, 0},
        {"DIV of an unextended dividend does nothing", R(26, S, T, 0), 0x100000000ull, 1, OLD_LO, OLD_HI},
    };
    for (const HiLoCase& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        Load({c.word});
        Reg(S) = c.rs;
        Reg(T) = c.rt;
        MipsCpu.gpr[GPR_LO] = {OLD_LO, 0x3333};
        MipsCpu.gpr[GPR_HI] = {OLD_HI, 0x4444};
        Step();
        EXPECT_EQ(MipsCpu.gpr[GPR_LO].lo, c.lo);
        EXPECT_EQ(MipsCpu.gpr[GPR_HI].lo, c.hi);
        EXPECT_EQ(MipsCpu.gpr[GPR_LO].hi, 0x3333u);
        EXPECT_EQ(MipsCpu.gpr[GPR_HI].hi, 0x4444u);
        EXPECT_EQ(MipsCpu.pc, kProgram + 4);
    }
}

TEST_F(IntegerTest, MultiplyWritesLoToRdExceptR0) {
    Load({R(24, S, T, D), R(25, S, T, 0)});
    Reg(S) = 3;
    Reg(T) = ~0ull;  // -1, or 0xFFFFFFFF unsigned
    Step();
    EXPECT_EQ(Reg(D), ~2ull);
    Step();
    EXPECT_EQ(Reg(0), 0u);
    EXPECT_EQ(MipsCpu.gpr[GPR_LO].lo, 0xFFFFFFFFFFFFFFFDull);
    // 3 times 0xFFFFFFFF is 0x2FFFFFFFD, so HI gets 2, where a signed multiply of the same
    // registers would leave -1.
    EXPECT_EQ(MipsCpu.gpr[GPR_HI].lo, 2u);
}

TEST_F(IntegerTest, Mult1UsesTheUpperHalvesOfHiAndLo) {
    // MULT fills bits 0-63 of HI and LO and MULT1 fills bits 64-127, so two products can be held
    // at once. The second step must leave the first product, -2, in place.
    Load({R(24, S, T, 0), Mmi(24, S, T, D), Mmi(24, T, T, 0)});
    Reg(S) = ~0ull;
    Reg(T) = 2;
    Step();  // MULT: -2 into bits 0-63
    Reg(S) = 0x100000003ull;  // MULT1 has no operand test: uses the low word 3
    Step();
    EXPECT_EQ(MipsCpu.gpr[GPR_LO].lo, ~1ull) << "the MULT result survives";
    EXPECT_EQ(MipsCpu.gpr[GPR_HI].lo, ~0ull);
    EXPECT_EQ(MipsCpu.gpr[GPR_LO].hi, 6u);
    EXPECT_EQ(MipsCpu.gpr[GPR_HI].hi, 0u);
    EXPECT_EQ(Reg(D), 6u);
    Reg(T) = 0x80000000;  // -2^31 squared: 2^62
    Step();
    EXPECT_EQ(Reg(0), 0u) << "a MULT1 into r0 is discarded";
    EXPECT_EQ(MipsCpu.gpr[GPR_LO].hi, 0u);
    EXPECT_EQ(MipsCpu.gpr[GPR_HI].hi, 0x40000000u);
}

TEST_F(IntegerTest, HiAndLoReadsGiveBitsZeroTo63) {
    Load({R(16, 0, 0, S), R(18, 0, 0, T)});
    MipsCpu.gpr[GPR_HI] = {0x8000000000000001ull, 5};
    MipsCpu.gpr[GPR_LO] = {0x7000000000000002ull, 6};
    Step(2);
    EXPECT_EQ(Reg(S), 0x8000000000000001ull);
    EXPECT_EQ(Reg(T), 0x7000000000000002ull);
    // The upper half of HI holds 5, which must not be carried into the destination along with bits
    // 0-63.
    EXPECT_EQ(MipsCpu.gpr[S].hi, 0u);
}

TEST_F(IntegerTest, R0StaysZero) {
    // The compiler's register moves read r0 as zero: a write to it must not stick.
    Load({I(9, 0, 0, 5), R(37, 0, 0, S), I(15, 0, 0, 0x1234), R(33, 0, 0, T), R(16, 0, 0, 0)});
    // The stale 99 makes a zero in t0 and t1 prove that they were written from r0, after ADDIU and
    // then LUI had tried to change it.
    Reg(S) = 99;
    Reg(T) = 99;
    MipsCpu.gpr[GPR_HI].lo = 42;
    Step(5);
    EXPECT_EQ(Reg(0), 0u);
    EXPECT_EQ(Reg(S), 0u);
    EXPECT_EQ(Reg(T), 0u);
}

TEST_F(IntegerTest, AddiRewritesItsImmediateOnceItRuns) {
    // The decoded record starts with the raw 16-bit field, and ADDI replaces it with the
    // sign-extended form when it runs: 0xFFF0 becomes -16, so 0x20 gives 0x10. A record whose
    // operand test fails keeps the raw field, so code that reads the table may meet either form.
    // Each of the two words has its own record.
    Load({I(8, S, T, 0xFFF0), I(8, S, T, 0xFFF0)});
    Reg(S) = 0x100000000ull;  // fails the test: nothing written, immediate kept
    Step();
    EXPECT_EQ(MipsCpu.decodedTable[0].imm, 0xFFF0u);
    EXPECT_EQ(Reg(T), 0u);
    Reg(S) = 0x20;
    Step();
    EXPECT_EQ(MipsCpu.decodedTable[1].imm, 0xFFFFFFFFFFFFFFF0ull);
    EXPECT_EQ(Reg(T), 0x10u);
}

}  // namespace
