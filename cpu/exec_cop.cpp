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
void branchOnC(Executor self, bool wanted, bool likely) {
    const DecodedInstruction& d = cur();
    const uint64_t target = MipsCpu.pc + uint64_t(d.disp);
    const bool taken = conditionC() == wanted;
    if (tracing()) traceInstruction(self);
    if (taken)
        takeBranch(target);
    else
        MipsCpu.pc += likely ? 8 : 4;
}

}  // namespace

void MF0() {
    const DecodedInstruction& d = cur();
    if (tracing()) traceInstruction(MF0);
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
    if (tracing()) traceInstruction(MT0);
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
    if (tracing()) traceInstruction(CACHE);
    MipsCpu.pc += 4;
}

// A prefetch is only a hint to the cache, which is not modelled.
void PREF() {
    if (tracing()) traceInstruction(PREF);
    MipsCpu.pc += 4;
}

void SYNC() {
    if (tracing()) traceInstruction(SYNC);
    MipsCpu.pc += 4;
}

void MFC1() {
    const DecodedInstruction& d = cur();
    if (tracing()) traceInstruction(MFC1);
    setGprLo(d.rt, signExtend32(uint32_t(MipsCpu.fpr[d.fs].lo)));
    MipsCpu.pc += 4;
}

void MTC1() {
    const DecodedInstruction& d = cur();
    if (tracing()) traceInstruction(MTC1);
    MipsCpu.fpr[d.fs].lo = uint32_t(gprLo(d.rt));
    MipsCpu.pc += 4;
}

void ADD_S() {
    const DecodedInstruction& d = cur();
    if (tracing()) traceInstruction(ADD_S);
    fpuSet(d.fd, fpuGet(d.fs) + fpuGet(d.ft));
    MipsCpu.pc += 4;
}

void SUB_S() {
    const DecodedInstruction& d = cur();
    if (tracing()) traceInstruction(SUB_S);
    fpuSet(d.fd, fpuGet(d.fs) - fpuGet(d.ft));
    MipsCpu.pc += 4;
}

void MUL_S() {
    const DecodedInstruction& d = cur();
    if (tracing()) traceInstruction(MUL_S);
    fpuSet(d.fd, fpuGet(d.fs) * fpuGet(d.ft));
    MipsCpu.pc += 4;
}

void DIV_S() {
    const DecodedInstruction& d = cur();
    if (tracing()) traceInstruction(DIV_S);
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
    if (tracing()) traceInstruction(MOV_S);
    fpuSetBits(d.fd, fpuBits(d.fs));
    MipsCpu.pc += 4;
}

void NEG_S() {
    const DecodedInstruction& d = cur();
    if (tracing()) traceInstruction(NEG_S);
    fpuSetBits(d.fd, fpuBits(d.fs) ^ 0x80000000u);
    MipsCpu.pc += 4;
}

void CVT_W_S() {
    const DecodedInstruction& d = cur();
    if (tracing()) traceInstruction(CVT_W_S);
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
    if (tracing()) traceInstruction(CVTS_W);
    fpuSet(d.fd, float(int32_t(fpuBits(d.fs))));
    MipsCpu.pc += 4;
}

void C_EQ_S() {
    const DecodedInstruction& d = cur();
    if (tracing()) traceInstruction(C_EQ_S);
    setConditionC(fpuGet(d.fs) == fpuGet(d.ft));
    MipsCpu.pc += 4;
}

void C_OLT_S() {
    const DecodedInstruction& d = cur();
    if (tracing()) traceInstruction(C_OLT_S);
    // Unordered operands set the condition too: it is cleared only when
    // ft <= fs holds.
    setConditionC(!(fpuGet(d.ft) <= fpuGet(d.fs)));
    MipsCpu.pc += 4;
}

void BC1F() { branchOnC(BC1F, false, false); }
void BC1T() { branchOnC(BC1T, true, false); }
void BC1TL() { branchOnC(BC1TL, true, true); }
void BC1FL() { branchOnC(BC1FL, false, true); }
