// Coprocessor 0 reads and writes and the interrupt-enable bit, CACHE, PREF
// and SYNC, and the single-precision FPU: transfers, the four basic
// operations, move and negate, conversions, two compares and the condition
// branches. The rest of the FPU is in exec_fpu.cpp.
#include <cstdint>
#include <cstring>
#include "cpu/cpu_internal.h"
#include "cpu/executors.h"
#include "cpu/fpu_access.h"

namespace {

constexpr int COP0_STATUS = 12;
constexpr uint64_t STATUS_EIE = 1ull << 16;

using ull = unsigned long long;
using ul = unsigned long;

// The target and the condition are taken before the delay slot's nested step
// replaces the current record; the slot runs through the step every branch
// shares, which also bounds branches nested in delay slots.
void branchOnC(const char* mnemonic, bool wanted, bool likely) {
    const DecodedInstruction& d = cur();
    const uint64_t target = MipsCpu.pc + uint64_t(d.disp);
    const bool taken = conditionC() == wanted;
    if (tracing()) traceLine("%8.8llx: %s %lx,%4llx", tracePc(), mnemonic, ul(d.branchCc), ull(target));
    if (taken)
        takeBranch(target);
    else
        MipsCpu.pc += likely ? 8 : 4;
}

}  // namespace

void MF0() {
    const DecodedInstruction& d = cur();
    if (tracing())
        traceLine("%8.8llx: mfc0 %s,%s,%ld", tracePc(), gprName(d.rt), debug_r5900_cop0_reg[d.rd & 31],
                  long(d.sel));
    // A row holds selectors 0-3 only; the selectors above name no register
    // here and read as zero.
    const uint64_t value = d.sel < 4 ? MipsCpu.cop0[d.rd & 31][d.sel] : 0;
    setGprLo(d.rt, value);
    MipsCpu.pc += 4;
}

// COP0 registers are 32 bits wide: the row keeps the low word of rt, as its
// reset values are kept. PRId is read-only, and the selectors above 3 name
// no slot, so those writes are dropped.
void MT0() {
    const DecodedInstruction& d = cur();
    if (tracing())
        traceLine("%8.8llx: mtc0 %s,%s,%ld", tracePc(), gprName(d.rt), debug_r5900_cop0_reg[d.rd & 31],
                  long(d.sel));
    constexpr uint32_t COP0_PRID = 15;
    if (d.sel < 4 && (d.rd & 31) != COP0_PRID) MipsCpu.cop0[d.rd & 31][d.sel] = uint32_t(gprLo(d.rt));
    MipsCpu.pc += 4;
}

void EI() {
    MipsCpu.cop0[COP0_STATUS][0] |= STATUS_EIE;
    MipsCpu.pc += 4;
}

void DI() {
    MipsCpu.cop0[COP0_STATUS][0] &= 0xFFFFFFFFull & ~STATUS_EIE;
    MipsCpu.pc += 4;
}

void CACHE() {
    if (tracing()) traceLine("%8.8llx: CACHE", tracePc());
    MipsCpu.pc += 4;
}

// A prefetch is only a hint to the cache, which is not modelled.
void PREF() {
    if (tracing()) traceLine("%8.8llx: PREF", tracePc());
    MipsCpu.pc += 4;
}

void SYNC() {
    if (tracing()) traceLine("%8.8llx: SYNC", tracePc());
    MipsCpu.pc += 4;
}

void MFC1() {
    const DecodedInstruction& d = cur();
    if (tracing()) traceLine("%8.8llx: mfc1 %s,%s", tracePc(), gprName(d.rt), fprName(d.fs));
    setGprLo(d.rt, signExtend32(uint32_t(MipsCpu.fpr[d.fs].lo)));
    MipsCpu.pc += 4;
}

void MTC1() {
    const DecodedInstruction& d = cur();
    if (tracing()) traceLine("%8.8llx: mtc1 %s,%s", tracePc(), gprName(d.rt), fprName(d.fs));
    MipsCpu.fpr[d.fs].lo = uint32_t(gprLo(d.rt));
    MipsCpu.pc += 4;
}

void ADD_S() {
    const DecodedInstruction& d = cur();
    if (tracing())
        traceLine("%8.8llx: add_s %s,%s,%s",
                  tracePc(), fprName(d.fd), fprName(d.fs), fprName(d.ft));
    fpuSet(d.fd, fpuGet(d.fs) + fpuGet(d.ft));
    MipsCpu.pc += 4;
}

void SUB_S() {
    const DecodedInstruction& d = cur();
    if (tracing())
        traceLine("%8.8llx: sub_s %s,%s,%s\n",
                  tracePc(), fprName(d.fd), fprName(d.fs), fprName(d.ft));
    fpuSet(d.fd, fpuGet(d.fs) - fpuGet(d.ft));
    MipsCpu.pc += 4;
}

void MUL_S() {
    const DecodedInstruction& d = cur();
    if (tracing())
        traceLine("%8.8llx: mul_s %s,%s,%s",
                  tracePc(), fprName(d.fd), fprName(d.fs), fprName(d.ft));
    fpuSet(d.fd, fpuGet(d.fs) * fpuGet(d.ft));
    MipsCpu.pc += 4;
}

void DIV_S() {
    const DecodedInstruction& d = cur();
    if (tracing())
        traceLine("%8.8llx: div_s %s,%s,%s",
                  tracePc(), fprName(d.fd), fprName(d.fs), fprName(d.ft));
    const float divisor = fpuGet(d.ft);
    // The processor saturates instead of producing an infinity or a NaN,
    // and says so in the flags: 0/0 is invalid, x/0 a division by zero.
    if (divisor == 0.0f) {
        if (fpuGet(d.fs) == 0.0f)
            raiseInvalid();
        else
            raiseDivideByZero();
        fpuSetBits(d.fd, LARGEST_SINGLE);
    } else
        fpuSet(d.fd, fpuGet(d.fs) / divisor);
    MipsCpu.pc += 4;
}

void MOV_S() {
    const DecodedInstruction& d = cur();
    if (tracing()) traceLine("%8.8llx: mov_s %s,%s", tracePc(), fprName(d.fd), fprName(d.fs));
    fpuSetBits(d.fd, fpuBits(d.fs));
    MipsCpu.pc += 4;
}

void NEG_S() {
    const DecodedInstruction& d = cur();
    if (tracing()) traceLine("%8.8llx: mov_s %s,%s", tracePc(), fprName(d.fd), fprName(d.fs));
    fpuSetBits(d.fd, fpuBits(d.fs) ^ 0x80000000u);
    MipsCpu.pc += 4;
}

void CVT_W_S() {
    const DecodedInstruction& d = cur();
    if (tracing()) traceLine("%8.8llx: cvt_w_s\t%s, %s", tracePc(), fprName(d.fd), fprName(d.fs));
    const uint32_t bits = fpuBits(d.fs);
    const uint32_t exponent = (bits >> 23) & 0xFF;
    uint32_t word;
    // Below exponent 158 the magnitude is under 2^31 and the truncation fits;
    // everything larger, infinities and NaNs saturate by sign.
    if (exponent < 158)
        word = uint32_t(int32_t(fpuGet(d.fs)));
    else
        word = (bits & 0x80000000u) ? 0x80000000u : 0x7FFFFFFFu;
    MipsCpu.fpr[d.fd].lo = word;
    MipsCpu.pc += 4;
}

void CVTS_W() {
    const DecodedInstruction& d = cur();
    if (tracing()) traceLine("%8.8llx: cvt_w_s\t%s,%s", tracePc(), fprName(d.fs), fprName(d.fd));
    fpuSet(d.fd, float(int32_t(fpuBits(d.fs))));
    MipsCpu.pc += 4;
}

void C_EQ_S() {
    const DecodedInstruction& d = cur();
    if (tracing())
        traceLine("%8.8llx: c_eq_s %lx,%s,%s",
                  tracePc(), ul(d.compareCc), fprName(d.fs), fprName(d.ft));
    setConditionC(fpuGet(d.fs) == fpuGet(d.ft));
    MipsCpu.pc += 4;
}

void C_OLT_S() {
    const DecodedInstruction& d = cur();
    if (tracing())
        traceLine("%8.8llx: c_olt_s %lx,%s,%s",
                  tracePc(), ul(d.compareCc), fprName(d.fs), fprName(d.ft));
    // Unordered operands set the condition too: it is cleared only when
    // ft <= fs holds.
    setConditionC(!(fpuGet(d.ft) <= fpuGet(d.fs)));
    MipsCpu.pc += 4;
}

void BC1F() { branchOnC("bc1f", false, false); }
void BC1T() { branchOnC("bc1t", true, false); }
void BC1TL() { branchOnC("bc1tl", true, true); }
void BC1FL() { branchOnC("bc1fl", false, true); }
