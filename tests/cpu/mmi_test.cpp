// The multimedia set, one real word at a time through the pre-decoder and the
// stepper. Vectors are worked out by hand from the instructions' definitions,
// at the lane boundaries: carries that must stay in their lane, saturation at
// both ends, signed and unsigned extremes, shift amounts 0 and width - 1.
#include <gtest/gtest.h>
#include "cpu_fixture.h"

using namespace enc;

namespace {

// Each word a table builds through mmi() names these same three registers, which lets Arrange
// place the operands and the runners find the result without decoding the word.
constexpr uint32_t RS = 4, RT = 5, RD = 6;  // a0, a1, a2
// These four values go into the function field and select a sub-map, within which the `sub`
// argument of mmi() picks the operation. Rows that pass another function number, such as 32 for
// MADD1 or 52 for PSLLH, use no sub-map, and `sub` is then 0, a shift amount or a PMFHL/PMTHL
// format.
constexpr uint32_t MMI0 = 8, MMI1 = 40, MMI2 = 9, MMI3 = 41;

// A SPECIAL2 word: function bits 0-5, sub-function (or shift amount) 6-10.
constexpr uint32_t mmi(uint32_t function, uint32_t sub) {
    // PADDW, mmi(8, 0), comes out as 0x70853008: 0x70000000 for the opcode 28, 0x00800000 for rs
    // 4, 0x00050000 for rt 5, 0x3000 for rd 6 and 8 for the function. Nothing is masked, so `sub`
    // must stay below 32 and `function` below 64, or they would spill into the field above.
    return (28u << 26) | (RS << 21) | (RT << 16) | (RD << 11) | (sub << 6) | function;
}

// Registers a test leaves alone keep this value: a write where none belongs shows.
constexpr Quad UNTOUCHED{0x5A5A5A5A5A5A5A5Aull, 0xA5A5A5A5A5A5A5A5ull};

// Byte-numbered operands for the rearranging forms: rs holds bytes 0x10-0x1F
// and rt bytes 0x20-0x2F, each at its own index.
constexpr Quad BYTES_RS{0x1716151413121110ull, 0x1F1E1D1C1B1A1918ull};
constexpr Quad BYTES_RT{0x2726252423222120ull, 0x2F2E2D2C2B2A2928ull};

// One row for RunPacked. A Quad lists bits 0-63 first and bits 64-127 second, while inside each
// half the highest lane is the leftmost, so lane 0 is the right end of the first number.
struct PackedCase {
    const char* what;
    uint32_t word;
    Quad rs, rt;
    Quad want;
};

// One row for RunHiLo. HI and LO are full quadwords with a value before and after the step. With
// writesRd false, wantRd is not looked at and rd must still hold UNTOUCHED, so a stray write to rd
// fails the row.
struct HiLoCase {
    const char* what;
    uint32_t word;
    Quad rs, rt;
    Quad hi, lo;              // before
    Quad wantHi, wantLo;
    bool writesRd;
    Quad wantRd;
};

// Both halves of a quadword register, shown in hexadecimal when they differ.
void ExpectQuad(const Quad& got, const Quad& want, const char* reg) {
    // EXPECT rather than ASSERT lets one run report both halves, which helps to tell a wrong lane
    // from a wholly wrong result.
    EXPECT_EQ(got.lo, want.lo) << reg << " bits 0-63: " << std::hex << got.lo;
    EXPECT_EQ(got.hi, want.hi) << reg << " bits 64-127: " << std::hex << got.hi;
}

// Holds the two table runners. Both pass a row's word through Load and Step, so a row covers the
// decoding of the word as well as its arithmetic.
class MmiTest : public CpuTest {
protected:
    // One word at kProgram over rs and rt, with rd holding UNTOUCHED.
    void Arrange(uint32_t word, const Quad& rs, const Quad& rt) {
        // GoogleTest calls SetUp once per test, not once per table row, so it is repeated here to
        // keep one row's registers, pc and run mode out of the next. The operands are written
        // after it so that the reset cannot wipe them.
        SetUp();
        Load({word});
        MipsCpu.gpr[RS] = rs;
        MipsCpu.gpr[RT] = rt;
        MipsCpu.gpr[RD] = UNTOUCHED;
    }

    // Runs rows whose only result is rd. HI and LO are seeded with UNTOUCHED before the step,
    // because Arrange leaves them alone and the checks after the step need a known value there.
    void RunPacked(std::initializer_list<PackedCase> cases) {
        for (const PackedCase& c : cases) {
            SCOPED_TRACE(c.what);
            Arrange(c.word, c.rs, c.rt);
            MipsCpu.gpr[GPR_HI] = UNTOUCHED;
            MipsCpu.gpr[GPR_LO] = UNTOUCHED;
            Step();
            ExpectQuad(MipsCpu.gpr[RD], c.want, "rd");
            // HI and LO are no packed result's place.
            ExpectQuad(MipsCpu.gpr[GPR_HI], UNTOUCHED, "HI");
            ExpectQuad(MipsCpu.gpr[GPR_LO], UNTOUCHED, "LO");
            // An accepted word moves pc on by one instruction and leaves the run mode at 0. A word
            // the decoder does not know would leave pc in place and set the mode to 1, as the last
            // test of this fixture expects.
            EXPECT_EQ(MipsCpu.pc, kProgram + 4);
            EXPECT_EQ(MipsCpu.runMode, 0);
        }
    }

    // Runs rows that read or change HI and LO. Both are compared in full even where a row changes
    // just one of them or one half, so the untouched parts must be spelled out in wantHi and
    // wantLo.
    void RunHiLo(std::initializer_list<HiLoCase> cases) {
        for (const HiLoCase& c : cases) {
            SCOPED_TRACE(c.what);
            Arrange(c.word, c.rs, c.rt);
            MipsCpu.gpr[GPR_HI] = c.hi;
            MipsCpu.gpr[GPR_LO] = c.lo;
            Step();
            ExpectQuad(MipsCpu.gpr[GPR_HI], c.wantHi, "HI");
            ExpectQuad(MipsCpu.gpr[GPR_LO], c.wantLo, "LO");
            ExpectQuad(MipsCpu.gpr[RD], c.writesRd ? c.wantRd : UNTOUCHED, "rd");
            EXPECT_EQ(MipsCpu.pc, kProgram + 4);
        }
    }
};

// The first PADDW row adds 0xFFFFFFFF to 1 in word 0 and again in word 1. Both must give 0; a
// carry leaking out of word 0 would leave 1 in word 1. The PSUBW, PSUBH and PSUBB rows do the same
// with borrows, 0 - 1 giving all ones in each lane.
TEST_F(MmiTest, WrappingAddAndSubtractKeepCarriesInTheirLane) {
    RunPacked({
        {"PADDW", mmi(MMI0, 0), {0xFFFFFFFF00000001, 0x7FFFFFFF80000000}, {0x00000001FFFFFFFF, 0x0000000180000000},
         {0x0000000000000000, 0x8000000000000000}},
        {"PSUBW", mmi(MMI0, 1), {0, 0x8000000000000005}, {0x0000000100000001, 0x0000000100000007},
         {0xFFFFFFFFFFFFFFFF, 0x7FFFFFFFFFFFFFFE}},
        {"PADDH", mmi(MMI0, 4), {0x7FFFFFFF00018000, 0x123456789ABCDEF0}, {0x00010001FFFF8000, 0x1111111111111111},
         {0x8000000000000000, 0x23456789ABCDF001}},
        {"PSUBH", mmi(MMI0, 5), {0, 0}, {0x0001000100010001, 0}, {0xFFFFFFFFFFFFFFFF, 0}},
        {"PADDB", mmi(MMI0, 8), {0x00000000807FFF01, ~0ull}, {0x00000000800101FF, 0x0101010101010101},
         {0x0000000000800000, 0}},
        {"PSUBB", mmi(MMI0, 9), {0, 0}, {0x0101010101010101, 0}, {0xFFFFFFFFFFFFFFFF, 0}},
        {"PADSBH: lower halves subtract, upper add", mmi(MMI1, 4), {0x0001000100010000, 0xFFFF000100010001},
         {0x0001000100010001, 0x0001000100010001}, {0x000000000000FFFF, 0x0000000200020002}},
    });
}

// Signed lanes stop at their own extremes: in PADDSW, 0x7FFFFFFF + 1 stays 0x7FFFFFFF and
// 0x80000000 + (-1) stays 0x80000000. Unsigned lanes stop at all ones or at 0: in PSUBUW, 1 - 2
// gives 0. Rows also hold lanes that stay in range, such as 5 - 3 = 2 in PSUBSH, to show that
// clamping one lane leaves its neighbours alone.
TEST_F(MmiTest, SaturatingAddAndSubtractStopAtBothEnds) {
    RunPacked({
        {"PADDSW", mmi(MMI0, 16), {0x800000007FFFFFFF, 0x8000000000000005}, {0xFFFFFFFF00000001, 0x7FFFFFFFFFFFFFFD},
         {0x800000007FFFFFFF, 0xFFFFFFFF00000002}},
        {"PSUBSW", mmi(MMI0, 17), {0x7FFFFFFF80000000, 0xFFFFFFFF00000000}, {0xFFFFFFFF00000001, 0x7FFFFFFF80000000},
         {0x7FFFFFFF80000000, 0x800000007FFFFFFF}},
        {"PADDSH", mmi(MMI0, 20), {0x0100800080007FFF, 0}, {0x02007FFFFFFF0001, 0}, {0x0300FFFF80007FFF, 0}},
        {"PSUBSH", mmi(MMI0, 21), {0x00050000'7FFF8000, 0}, {0x00038000FFFF0001, 0}, {0x00027FFF7FFF8000, 0}},
        {"PADDSB", mmi(MMI0, 24), {0x1080807F, 0}, {0x207FFF01, 0}, {0x30FF807F, 0}},
        {"PSUBSB", mmi(MMI0, 25), {0x05007F80, 0}, {0x0380FF01, 0}, {0x027F7F80, 0}},
        {"PADDUW", mmi(MMI1, 16), {0x80000000FFFFFFFF, 0x0000000180000000}, {0x7FFFFFFF00000001, 0x0000000280000000},
         {0xFFFFFFFFFFFFFFFF, 0x00000003FFFFFFFF}},
        {"PSUBUW", mmi(MMI1, 17), {0xFFFFFFFF00000001, 0x8000000000000000}, {0x0000000100000002, 0x8000000100000000},
         {0xFFFFFFFE00000000, 0}},
        {"PADDUH", mmi(MMI1, 20), {0x7FFF00018000FFFF, 0}, {0x8000000280000001, 0}, {0xFFFF0003FFFFFFFF, 0}},
        {"PSUBUH", mmi(MMI1, 21), {0x00108000FFFF0001, 0}, {0x0001800100010002, 0}, {0x000F0000FFFE0000, 0}},
        {"PADDUB", mmi(MMI1, 24), {0x7F0180FF, 0}, {0x80028001, 0}, {0xFF03FFFF, 0}},
        {"PSUBUB", mmi(MMI1, 25), {0x1080FF01, 0}, {0x01810102, 0}, {0x0F00FE00, 0}},
    });
}

// A compare fills a lane with ones when it holds and with zeros when not. PCGTW word 0 asks
// whether 1 > 0xFFFFFFFF, which is true only when the second is read as -1. In the PCEQH and PCEQB
// rows the unused lanes are zero in both operands and so count as equal, hence the ~0ull upper
// halves. PABSW and PABSH take their operand from rt.
TEST_F(MmiTest, ComparesMinimaMaximaAndAbsoluteValues) {
    RunPacked({
        {"PCGTW is signed", mmi(MMI0, 2), {0xFFFFFFFF00000001, 0x0000000580000000}, {0x00000001FFFFFFFF, 0x000000057FFFFFFF},
         {0x00000000FFFFFFFF, 0}},
        {"PCGTH is signed", mmi(MMI0, 6), {0x00007FFF80000001, 0}, {0x000080007FFFFFFF, 0}, {0x0000FFFF0000FFFF, 0}},
        {"PCGTB is signed", mmi(MMI0, 10), {0x007F8001, 0}, {0x00807FFF, 0}, {0x00FF00FF, 0}},
        {"PCEQW", mmi(MMI1, 2), {0x0000000112345678, 0x0000000080000000}, {0x0000000212345678, 0x0000000180000000},
         {0x00000000FFFFFFFF, 0x00000000FFFFFFFF}},
        {"PCEQH", mmi(MMI1, 6), {0x1111222233334444, 0}, {0x1111222333334445, 0}, {0xFFFF0000FFFF0000, ~0ull}},
        {"PCEQB", mmi(MMI1, 10), {0x01020304, 0}, {0x01FF03FF, 0}, {0xFFFFFFFFFF00FF00, ~0ull}},
        {"PMAXW", mmi(MMI0, 3), {0x80000000FFFFFFFF, 0xFFFFFFFE00000005}, {0x7FFFFFFF00000001, 0xFFFFFFFD00000003},
         {0x7FFFFFFF00000001, 0xFFFFFFFE00000005}},
        {"PMINW", mmi(MMI1, 3), {0x80000000FFFFFFFF, 0xFFFFFFFE00000005}, {0x7FFFFFFF00000001, 0xFFFFFFFD00000003},
         {0x80000000FFFFFFFF, 0xFFFFFFFD00000003}},
        {"PMAXH", mmi(MMI0, 7), {0xFFFE0002FFFF8000, 0}, {0xFFFD000300017FFF, 0}, {0xFFFE000300017FFF, 0}},
        {"PMINH", mmi(MMI1, 7), {0xFFFE0002FFFF8000, 0}, {0xFFFD000300017FFF, 0}, {0xFFFD0002FFFF8000, 0}},
        {"PABSW: the most negative word saturates", mmi(MMI1, 1), {0, 0}, {0x80000000FFFFFFFF, 0x8000000100000005},
         {0x7FFFFFFF00000001, 0x7FFFFFFF00000005}},
        {"PABSH: the most negative halfword saturates", mmi(MMI1, 5), {0, 0}, {0x00007FFFFFFF8000, 0},
         {0x00007FFF00017FFF, 0}},
    });
}

// Expected values can be read byte by byte: the first digit tells the source register, the second
// the byte index, so 0x1B is byte 11 of rs. In PEXTLW, 0x1312111023222120 is word 0 of rs above
// word 0 of rt. PCPYLD puts rt in the lower half, whereas PCPYUD puts rs there.
TEST_F(MmiTest, ExtendPackAndInterleave) {
    RunPacked({
        {"PEXTLW", mmi(MMI0, 18), BYTES_RS, BYTES_RT, {0x1312111023222120, 0x1716151427262524}},
        {"PEXTUW", mmi(MMI1, 18), BYTES_RS, BYTES_RT, {0x1B1A19182B2A2928, 0x1F1E1D1C2F2E2D2C}},
        {"PEXTLH", mmi(MMI0, 22), BYTES_RS, BYTES_RT, {0x1312232211102120, 0x1716272615142524}},
        {"PEXTUH", mmi(MMI1, 22), BYTES_RS, BYTES_RT, {0x1B1A2B2A19182928, 0x1F1E2F2E1D1C2D2C}},
        {"PEXTLB", mmi(MMI0, 26), BYTES_RS, BYTES_RT, {0x1323122211211020, 0x1727162615251424}},
        {"PEXTUB", mmi(MMI1, 26), BYTES_RS, BYTES_RT, {0x1B2B1A2A19291828, 0x1F2F1E2E1D2D1C2C}},
        {"PPACW", mmi(MMI0, 19), BYTES_RS, BYTES_RT, {0x2B2A292823222120, 0x1B1A191813121110}},
        {"PPACH", mmi(MMI0, 23), BYTES_RS, BYTES_RT, {0x2D2C292825242120, 0x1D1C191815141110}},
        {"PPACB", mmi(MMI0, 27), BYTES_RS, BYTES_RT, {0x2E2C2A2826242220, 0x1E1C1A1816141210}},
        {"PINTH", mmi(MMI2, 10), BYTES_RS, BYTES_RT, {0x1B1A232219182120, 0x1F1E27261D1C2524}},
        {"PINTEH", mmi(MMI3, 10), BYTES_RS, BYTES_RT, {0x1514252411102120, 0x1D1C2D2C19182928}},
        {"PCPYLD", mmi(MMI2, 14), BYTES_RS, BYTES_RT, {BYTES_RT.lo, BYTES_RS.lo}},
        {"PCPYUD", mmi(MMI3, 14), BYTES_RS, BYTES_RT, {BYTES_RS.hi, BYTES_RT.hi}},
    });
}

// These forms read rt alone; rs still holds BYTES_RS, so a byte from 0x10 to 0x1F in a result
// would betray a read of it. PEXT5 widens fields of 5, 5, 5 and 1 bits to bytes: 0x8001 becomes
// 0x80000008, and 0x12340000 becomes 0 because bits 16-31 are ignored. PPAC5 goes back and drops
// the low bits, so 7 becomes 0.
TEST_F(MmiTest, CopyExchangeReverseAndRotateRt) {
    RunPacked({
        {"PCPYH", mmi(MMI3, 27), BYTES_RS, BYTES_RT, {0x2120212021202120, 0x2928292829282928}},
        {"PEXEH", mmi(MMI2, 26), BYTES_RS, BYTES_RT, {0x2726212023222524, 0x2F2E29282B2A2D2C}},
        {"PEXCH", mmi(MMI3, 26), BYTES_RS, BYTES_RT, {0x2726232225242120, 0x2F2E2B2A2D2C2928}},
        {"PREVH", mmi(MMI2, 27), BYTES_RS, BYTES_RT, {0x2120232225242726, 0x29282B2A2D2C2F2E}},
        {"PEXEW", mmi(MMI2, 30), BYTES_RS, BYTES_RT, {0x272625242B2A2928, 0x2F2E2D2C23222120}},
        {"PEXCW", mmi(MMI3, 30), BYTES_RS, BYTES_RT, {0x2B2A292823222120, 0x2F2E2D2C27262524}},
        {"PROT3W", mmi(MMI2, 31), BYTES_RS, BYTES_RT, {0x2B2A292827262524, 0x2F2E2D2C23222120}},
        {"PEXT5", mmi(MMI0, 30), {0, 0}, {0x00007C000000FFFF, 0x1234000000008001},
         {0x00F8000080F8F8F8, 0x0000000080000008}},
        {"PPAC5", mmi(MMI0, 31), {0, 0}, {0x00F8000080F8F8F8, 0x000000077FFFFFFF},
         {0x00007C000000FFFF, 0x0000000000007FFF}},
    });
}

// Shifts by a constant carry the amount in the `sub` field and shift rt. The variable shifts take
// it from rs: in PSLLVW, 0x3F counts as 31 and 1 becomes 0x80000000, sign-extended. PSRLVW by 0x20
// counts as 0, and its result is sign-extended too, although the shift itself is logical.
TEST_F(MmiTest, LogicAndShifts) {
    // In bits 0-63 each halfword pairs the digits F, F, 0, 0 with 0, F, F, 0, so all four
    // combinations of two bits occur: 0x0F00 for AND, 0xFFF0 for OR, 0xF0F0 for XOR and 0x000F for
    // NOR.
    const Quad a{0xFF00FF00FF00FF00, 0xF0F0F0F0F0F0F0F0}, b{0x0FF00FF00FF00FF0, 0xFFFF0000FFFF0000};
    const Quad halves{0x00010002FFFF8001, 0x7FFF000080000001};
    // Bits 0 and 31 are set in different mixtures, so a shift by 31 shows which end bit survived:
    // PSRLW turns 0x80000001 into 1 and 3 into 0, PSRAW turns 0x80000001 into all ones.
    const Quad words{0x8000000100000003, 0xFFFFFFFE00000001};
    RunPacked({
        {"PAND", mmi(MMI2, 18), a, b, {0x0F000F000F000F00, 0xF0F00000F0F00000}},
        {"POR", mmi(MMI3, 18), a, b, {0xFFF0FFF0FFF0FFF0, 0xFFFFF0F0FFFFF0F0}},
        {"PXOR", mmi(MMI2, 19), a, b, {0xF0F0F0F0F0F0F0F0, 0x0F0FF0F00F0FF0F0}},
        {"PNOR", mmi(MMI3, 19), a, b, {0x000F000F000F000F, 0x00000F0F00000F0F}},
        {"PSLLH by 0", mmi(52, 0), {0, 0}, halves, halves},
        {"PSLLH by 15", mmi(52, 15), {0, 0}, halves, {0x8000000080008000, 0x8000000000008000}},
        {"PSLLH by 17 uses the low four bits", mmi(52, 17), {0, 0}, halves, {0x00020004FFFE0002, 0xFFFE000000000002}},
        {"PSRLH by 15", mmi(54, 15), {0, 0}, halves, {0x0000000000010001, 0x0000000000010000}},
        {"PSRAH by 15", mmi(55, 15), {0, 0}, halves, {0x00000000FFFFFFFF, 0x00000000FFFF0000}},
        {"PSRAH by 4", mmi(55, 4), {0, 0}, halves, {0x00000000FFFFF800, 0x07FF0000F8000000}},
        {"PSLLW by 31", mmi(60, 31), {0, 0}, words, {0x8000000080000000, 0x0000000080000000}},
        {"PSRLW by 31", mmi(62, 31), {0, 0}, words, {0x0000000100000000, 0x0000000100000000}},
        {"PSRAW by 31", mmi(63, 31), {0, 0}, words, {0xFFFFFFFF00000000, 0xFFFFFFFF00000000}},
        {"PSRAW by 0", mmi(63, 0), {0, 0}, words, words},
        // Words 0 and 2 only, each result sign-extended into its doubleword;
        // the amount is the low five bits of the matching word of rs.
        {"PSLLVW", mmi(MMI2, 2), {0x0000000000000001, 0x000000000000003F}, {0xAAAAAAAA80000001, 0x5555555500000001},
         {0x0000000000000002, 0xFFFFFFFF80000000}},
        {"PSRLVW", mmi(MMI2, 3), {0x0000000000000001, 0x0000000000000020}, {0xAAAAAAAA80000001, 0x5555555580000000},
         {0x0000000040000000, 0xFFFFFFFF80000000}},
        {"PSRAVW", mmi(MMI3, 3), {0x0000000000000001, 0x000000000000001F}, {0xAAAAAAAA80000001, 0x5555555580000000},
         {0xFFFFFFFFC0000000, 0xFFFFFFFFFFFFFFFF}},
    });
}

// PLZCW writes bits 0-63 only: one count per word of rs.
TEST_F(MmiTest, LeadingSignBitCount) {
    // The count is the number of leading bits equal to the sign bit, less one. 0xFFFFFFFF and 0
    // give 31, 0x80000000 gives 0, 1 gives 30 and 0xFFFF0000 gives 15. Bits 32-63 of `want` belong
    // to the upper word of rs.
    const struct {
        uint64_t rs;
        uint64_t want;
    } cases[] = {
        {0xFFFFFFFF00000000, 0x0000001F0000001F},
        {0x8000000000000001, 0x000000000000001E},
        {0x7FFFFFFFFFFF0000, 0x000000000000000F},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.rs);
        SetUp();
        Load({mmi(4, 0)});
        MipsCpu.gpr[RS].lo = c.rs;
        MipsCpu.gpr[RD] = UNTOUCHED;
        Step();
        EXPECT_EQ(MipsCpu.gpr[RD].lo, c.want);
        EXPECT_EQ(MipsCpu.gpr[RD].hi, UNTOUCHED.hi);
    }
}

constexpr Quad Z{0, 0};
// The two values differ, so a form that mixes up HI and LO shows, as does one that writes the
// wrong half.
constexpr uint64_t KEEP_HI = 0x1111111122222222, KEEP_LO = 0x3333333344444444;  // the other pipeline's halves

// MADD joins the low words of HI and LO into one 64-bit sum: HI 1 and LO 0xFFFFFFFF plus 2 * 3
// make 0x200000005, so HI becomes 2 and LO 5. Each word is stored sign-extended. The forms ending
// in 1 keep HI and LO in bits 64-127, yet still take their operands from bits 0-63 and write rd
// there, leaving its upper half alone.
TEST_F(MmiTest, MultiplyAddAndThePipelineOneForms) {
    // Divisions put the quotient in LO and the remainder in HI. ~6 is -7, so DIV1 by 2 gives -3
    // (~2) and -1 (~0). DIVU1 looks at the low word only: 0x80000000 / 2 is 0x40000000 despite the
    // ones above it.
    RunHiLo({
        {"MADD carries into HI", mmi(0, 0), {2, 0}, {3, 0}, {1, KEEP_HI}, {0xFFFFFFFF, KEEP_LO}, {2, KEEP_HI},
         {5, KEEP_LO}, true, {5, UNTOUCHED.hi}},
        {"MADD of a negative product", mmi(0, 0), {~1ull, 0}, {3, 0}, {0, KEEP_HI}, {0, KEEP_LO},
         {~0ull, KEEP_HI}, {0xFFFFFFFFFFFFFFFA, KEEP_LO}, true, {0xFFFFFFFFFFFFFFFA, UNTOUCHED.hi}},
        {"MADDU is unsigned, its halves sign-extended", mmi(1, 0), {0xFFFFFFFF, 0}, {0xFFFFFFFF, 0}, {0, KEEP_HI},
         {0, KEEP_LO}, {0xFFFFFFFFFFFFFFFE, KEEP_HI}, {1, KEEP_LO}, true, {1, UNTOUCHED.hi}},
        {"MADD1 works in bits 64-127", mmi(32, 0), {2, 0}, {3, 0}, {KEEP_HI, 1}, {KEEP_LO, 0xFFFFFFFF},
         {KEEP_HI, 2}, {KEEP_LO, 5}, true, {5, UNTOUCHED.hi}},
        {"MADDU1", mmi(33, 0), {0xFFFFFFFF, 0}, {2, 0}, {KEEP_HI, 0}, {KEEP_LO, 1}, {KEEP_HI, 1},
         {KEEP_LO, 0xFFFFFFFFFFFFFFFF}, true, {0xFFFFFFFFFFFFFFFF, UNTOUCHED.hi}},
        {"MULTU1", mmi(25, 0), {0xFFFFFFFF, 0}, {2, 0}, {KEEP_HI, 9}, {KEEP_LO, 9}, {KEEP_HI, 1},
         {KEEP_LO, 0xFFFFFFFFFFFFFFFE}, true, {0xFFFFFFFFFFFFFFFE, UNTOUCHED.hi}},
        {"DIV1 truncates toward zero", mmi(26, 0), {~6ull, 0}, {2, 0}, {KEEP_HI, 9}, {KEEP_LO, 9},
         {KEEP_HI, ~0ull}, {KEEP_LO, ~2ull}, false, Z},
        {"DIV1 by zero leaves HI1 and LO1", mmi(26, 0), {7, 0}, {0, 0}, {KEEP_HI, 9}, {KEEP_LO, 9}, {KEEP_HI, 9},
         {KEEP_LO, 9}, false, Z},
        {"DIV1 of the most negative word by -1 wraps", mmi(26, 0), {0xFFFFFFFF80000000, 0}, {~0ull, 0},
         {KEEP_HI, 9}, {KEEP_LO, 9}, {KEEP_HI, 0}, {KEEP_LO, 0xFFFFFFFF80000000}, false, Z},
        {"DIVU1", mmi(27, 0), {0xFFFFFFFF80000000, 0}, {2, 0}, {KEEP_HI, 9}, {KEEP_LO, 9}, {KEEP_HI, 0},
         {KEEP_LO, 0x40000000}, false, Z},
        {"MFHI1", mmi(16, 0), Z, Z, {1, 0x8765}, {2, 3}, {1, 0x8765}, {2, 3}, true, {0x8765, UNTOUCHED.hi}},
        {"MFLO1", mmi(18, 0), Z, Z, {1, 4}, {2, 0x4321}, {1, 4}, {2, 0x4321}, true, {0x4321, UNTOUCHED.hi}},
        {"MTHI1", mmi(17, 0), {0xABCD, 0xFFFF}, Z, {1, 4}, {2, 3}, {1, 0xABCD}, {2, 3}, false, Z},
        {"MTLO1", mmi(19, 0), {0xABCD, 0xFFFF}, Z, {1, 4}, {2, 3}, {1, 4}, {2, 0xABCD}, false, Z},
    });
}

TEST_F(MmiTest, QuadwordMovesBetweenHiLoAndRegisters) {
    // The eight words all differ, so a result shows where each word came from: PMFHL.LW yields LO
    // word 0, HI word 0, LO word 2 and HI word 2, from the lowest up.
    const Quad H{0x1111111122222222, 0x3333333344444444}, L{0x5555555566666666, 0x7777777788888888};
    // PMFHL.SLW joins a HI word and a LO word into one signed 64-bit value before clamping it. HI
    // 0 with LO 0x80000000 is 2^31, one too large, and gives 0x7FFFFFFF; HI 0xFFFFFFFF with the
    // same LO is -2^31, which fits and passes unchanged.
    RunHiLo({
        {"PMFHI", mmi(MMI2, 8), Z, Z, H, L, H, L, true, H},
        {"PMFLO", mmi(MMI2, 9), Z, Z, H, L, H, L, true, L},
        {"PMTHI", mmi(MMI3, 8), H, Z, L, L, H, L, false, Z},
        {"PMTLO", mmi(MMI3, 9), H, Z, L, L, L, H, false, Z},
        {"PMFHL.LW", mmi(48, 0), Z, Z, H, L, H, L, true, {0x2222222266666666, 0x4444444488888888}},
        {"PMFHL.UW", mmi(48, 1), Z, Z, H, L, H, L, true, {0x1111111155555555, 0x3333333377777777}},
        {"PMFHL.LH", mmi(48, 3), Z, Z, H, L, H, L, true, {0x1111222255556666, 0x3333444477778888}},
        {"PMFHL.SLW saturates both ways", mmi(48, 2), Z, Z, {0, 0xFFFFFFFF}, {0x80000000, 0x7FFFFFFF},
         {0, 0xFFFFFFFF}, {0x80000000, 0x7FFFFFFF}, true, {0x7FFFFFFF, 0xFFFFFFFF80000000}},
        {"PMFHL.SLW within range", mmi(48, 2), Z, Z, {0xFFFFFFFF, 0}, {0x80000000, 0x7FFFFFFF}, {0xFFFFFFFF, 0},
         {0x80000000, 0x7FFFFFFF}, true, {0xFFFFFFFF80000000, 0x7FFFFFFF}},
        {"PMFHL.SH saturates words to halfwords", mmi(48, 4), Z, Z, {0xFFFF7FFFFFFF8000, 0x8765432112345678},
         {0x0000800000007FFF, 0xFFFFFFFF00000001}, {0xFFFF7FFFFFFF8000, 0x8765432112345678},
         {0x0000800000007FFF, 0xFFFFFFFF00000001}, true, {0x800080007FFF7FFF, 0x80007FFFFFFF0001}},
        {"PMTHL.LW keeps words 1 and 3", mmi(49, 0), {0x2222222266666666, 0x4444444488888888}, Z,
         {0xAAAAAAAAAAAAAAAA, 0xAAAAAAAAAAAAAAAA}, {0xBBBBBBBBBBBBBBBB, 0xBBBBBBBBBBBBBBBB},
         {0xAAAAAAAA22222222, 0xAAAAAAAA44444444}, {0xBBBBBBBB66666666, 0xBBBBBBBB88888888}, false, Z},
    });
}

// Each product is split, its low word going sign-extended to LO and its high word to HI, while rd
// gets all 64 bits. In PMULTW -2 * 3 gives HI -1 and LO -6. In PMADDW the accumulator 1:0xFFFFFFFF
// plus 1 gives 2:0, and the 0xABCD in HI word 1 must not take part.
TEST_F(MmiTest, PackedWordMultipliesUseWordsZeroAndTwo) {
    // Its low word is zero, so OR-ing it in changes only the odd word of a doubleword.
    const uint64_t junk = 0x5555555500000000;  // words 1 and 3, which no product reads
    RunHiLo({
        {"PMULTW", mmi(MMI2, 12), {junk | 0xFFFFFFFE, junk | 0x7FFFFFFF}, {junk | 3, junk | 0x7FFFFFFF}, Z, Z,
         {~0ull, 0x3FFFFFFF}, {0xFFFFFFFFFFFFFFFA, 1}, true, {0xFFFFFFFFFFFFFFFA, 0x3FFFFFFF00000001}},
        {"PMULTUW", mmi(MMI3, 12), {junk | 0xFFFFFFFF, junk | 2}, {junk | 0xFFFFFFFF, junk | 3}, Z, Z,
         {0xFFFFFFFFFFFFFFFE, 0}, {1, 6}, true, {0xFFFFFFFE00000001, 6}},
        {"PMADDW carries from LO into HI", mmi(MMI2, 0), {junk | 1, junk | 0xFFFFFFFF}, {junk | 1, junk | 1},
         {0xABCD000000000001, 0}, {0x00000000FFFFFFFF, 0}, {2, ~0ull}, {0, ~0ull}, true, {0x0000000200000000, ~0ull}},
        {"PMSUBW", mmi(MMI2, 4), {junk | 2, junk}, {junk | 3, junk}, Z, Z, {~0ull, 0}, {0xFFFFFFFFFFFFFFFA, 0}, true,
         {0xFFFFFFFFFFFFFFFA, 0}},
        {"PMADDUW", mmi(MMI3, 0), {junk | 0xFFFFFFFF, junk}, {junk | 2, junk}, Z, {0xFFFFFFFF, 0}, {2, 0},
         {0xFFFFFFFFFFFFFFFD, 0}, true, {0x00000002FFFFFFFD, 0}},
    });
}

// rs halfwords {1, -1, 0x7FFF, -0x8000, 2, 3, 4, 5} times rt halfwords
// {2, 2, 0x7FFF, -0x8000, -1, 3, 0, 0x100}: products 2, -2, 0x3FFF0001,
// 0x40000000, -2, 9, 0 and 0x500, spread over LO words 0,1, HI words 0,1,
// LO words 2,3 and HI words 2,3.
TEST_F(MmiTest, PackedHalfwordMultiplies) {
    const Quad rs{0x80007FFFFFFF0001, 0x0005000400030002}, rt{0x80007FFF00020002, 0x010000000003FFFF};
    // HI and LO start from different values so that each sum shows which one it was added to:
    // PMADDH gives 1 + 2 = 3 in LO word 0 and 0x10 + 0x3FFF0001 = 0x3FFF0011 in HI word 0. PMSUBH
    // subtracts, so LO word 1 becomes 1 - (-2) = 3.
    const Quad ones{0x0000000100000001, 0x0000000100000001}, sixteens{0x0000001000000010, 0x0000001000000010};
    // rd collects LO word 0, HI word 0, LO word 2 and HI word 2. PHMADH adds neighbouring
    // products, 2 + (-2) = 0 in LO word 0, and PHMSBH takes the even one from the odd one, -2 - 2
    // = -4. Both leave the odd product itself, -2, in LO word 1, which is why their words 1 and 3
    // agree.
    RunHiLo({
        {"PMULTH", mmi(MMI2, 28), rs, rt, UNTOUCHED, UNTOUCHED, {0x400000003FFF0001, 0x0000050000000000},
         {0xFFFFFFFE00000002, 0x00000009FFFFFFFE}, true, {0x3FFF000100000002, 0x00000000FFFFFFFE}},
        {"PMADDH", mmi(MMI2, 16), rs, rt, sixteens, ones, {0x400000103FFF0011, 0x0000051000000010},
         {0xFFFFFFFF00000003, 0x0000000AFFFFFFFF}, true, {0x3FFF001100000003, 0x00000010FFFFFFFF}},
        {"PMSUBH", mmi(MMI2, 20), rs, rt, sixteens, ones, {0xC0000010C001000F, 0xFFFFFB1000000010},
         {0x00000003FFFFFFFF, 0xFFFFFFF800000003}, true, {0xC001000FFFFFFFFF, 0x0000001000000003}},
        {"PHMADH", mmi(MMI2, 17), rs, rt, UNTOUCHED, UNTOUCHED, {0x400000007FFF0001, 0x0000050000000500},
         {0xFFFFFFFE00000000, 0x0000000900000007}, true, {0x7FFF000100000000, 0x0000050000000007}},
        {"PHMSBH", mmi(MMI2, 21), rs, rt, UNTOUCHED, UNTOUCHED, {0x400000000000FFFF, 0x0000050000000500},
         {0xFFFFFFFEFFFFFFFC, 0x000000090000000B}, true, {0x0000FFFFFFFFFFFC, 0x000005000000000B}},
    });
}

TEST_F(MmiTest, PackedDividesFollowDivInEachLane) {
    // A start value that no computed quotient or remainder here equals, so a lane skipped for a
    // zero divisor is plain to see. In the second PDIVW row lane 0 keeps 9 and 9, while 10 / 3 in
    // lane 1 still gives 3 with remainder 1.
    const Quad nine{9, 9};
    // PDIVBW reads 0xFFFD, -3, from halfword 0 of rt and ignores the rest: 100 / -3 is -33
    // (0xFFFFFFDF) with remainder 1. In its zero row rt is 0xFFFF0000, so the word is not zero but
    // the halfword is, and that alone decides.
    RunHiLo({
        {"PDIVW, with the overflowing quotient in lane 1", mmi(MMI2, 13), {0xFFFFFFF9, 0x80000000}, {2, ~0ull}, nine,
         nine, {~0ull, 0}, {~2ull, 0xFFFFFFFF80000000}, false, Z},
        {"PDIVW by zero leaves that lane alone", mmi(MMI2, 13), {7, 10}, {0, 3}, nine, nine, {9, 1}, {9, 3}, false, Z},
        {"PDIVUW", mmi(MMI3, 13), {0x80000000, 0xFFFFFFFF}, {2, 0x10}, nine, nine, {0, 0xF}, {0x40000000, 0x0FFFFFFF},
         false, Z},
        {"PDIVBW divides every word by halfword 0 of rt", mmi(MMI2, 29), {0xFFFFFF9C00000064, 0x0000000780000000},
         {0x12340000FFFFFFFD, 0x9999999999999999}, nine, nine, {0xFFFFFFFF00000001, 0x00000001FFFFFFFE},
         {0x00000021FFFFFFDF, 0xFFFFFFFE2AAAAAAA}, false, Z},
        {"PDIVBW by zero leaves HI and LO", mmi(MMI2, 29), {100, 100}, {0xFFFF0000, 0}, nine, nine, nine, nine, false,
         Z},
    });
}

TEST_F(MmiTest, ShiftAmountRegisterAndFunnelShift) {
    struct Case {
        const char* what;
        uint32_t sa;
        Quad want;
    };
    // QFSRV shifts the 256-bit value with rs above rt right by `sa` bits and keeps the low 128. By
    // 8, byte 0x20 drops out at the bottom and 0x10 comes in at the top; by 120, only 0x2F is left
    // of rt.
    const Case cases[] = {
        {"by 0: rt", 0, BYTES_RT},
        {"by one byte", 8, {0x2827262524232221, 0x102F2E2D2C2B2A29}},
        {"by four bits", 4, {0x8272625242322212, 0x02F2E2D2C2B2A292}},
        {"by 64", 64, {BYTES_RT.hi, BYTES_RS.lo}},
        {"by 15 bytes", 120, {0x161514131211102F, 0x1E1D1C1B1A191817}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        Load({R(41, RT, 0, 0) /* mtsa a1 */, mmi(MMI1, 27) /* qfsrv a2,a0,a1 */, R(40, 0, 0, 7) /* mfsa a3 */});
        // a1 serves twice, as the source of MTSA and as rt of QFSRV. The first word therefore runs
        // alone with the shift amount in a1, and the byte patterns are loaded before the other two
        // words run.
        MipsCpu.gpr[RT].lo = c.sa;
        Step();
        MipsCpu.gpr[RS] = BYTES_RS;
        MipsCpu.gpr[RT] = BYTES_RT;
        Step(2);
        ExpectQuad(MipsCpu.gpr[RD], c.want, "rd");
        EXPECT_EQ(Reg(7), c.sa) << "MFSA reads back what MTSA wrote";
    }

    // MTSAB and MTSAH turn a byte or halfword count into bits: the count is
    // the low bits of rs exclusive-or the immediate.
    const struct {
        const char* what;
        uint32_t word;
        uint64_t rs;
        uint32_t want;
    } counts[] = {
        {"MTSAB 5 ^ 3", Regimm(24, RS, 3), 5, 48},
        {"MTSAB keeps four bits", Regimm(24, RS, 0xF0), 0x1F, 120},
        {"MTSAH 0xFF ^ 1", Regimm(25, RS, 1), 0xFF, 96},
        {"MTSA keeps seven bits", R(41, RS, 0, 0), 0x1FF, 127},
    };
    // MTSAB scales by 8 bits: 5 ^ 3 = 6 gives 48, and 0x1F ^ 0xF0 keeps its low four bits, 15,
    // giving 120. MTSAH keeps three bits and scales by 16: 0xFF ^ 1 leaves 6, giving 96. MTSA
    // takes a bit count as it is, cut to 127.
    for (const auto& c : counts) {
        SCOPED_TRACE(c.what);
        SetUp();
        Load({c.word});
        Reg(RS) = c.rs;
        Step();
        EXPECT_EQ(MipsCpu.sa, c.want);
        EXPECT_EQ(MipsCpu.pc, kProgram + 4);
    }
}

// Words of a sub-map that no instruction holds are no instruction; so are
// the formats PMFHL and PMTHL do not have.
TEST_F(MmiTest, EmptySubMapPositionsPauseAsNoInstruction) {
    for (uint32_t word : {mmi(MMI0, 11), mmi(MMI1, 0), mmi(MMI3, 31), mmi(48, 5), mmi(49, 1)}) {
        SCOPED_TRACE(testing::Message() << std::hex << word);
        SetUp();
        Load({word});
        // Capture starts after Load, so `out` holds only what the step prints. It has to be ended
        // in every pass, since GoogleTest allows one stdout capture at a time.
        testing::internal::CaptureStdout();
        Step();
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(MipsCpu.runMode, 1);
        // Here pc stays on the refused word, in contrast to the pc + 4 that the table runners
        // demand of a word that executes.
        EXPECT_EQ(MipsCpu.pc, kProgram);
        EXPECT_NE(out.find(": NI \n"), std::string::npos) << out;
    }
}

}  // namespace
