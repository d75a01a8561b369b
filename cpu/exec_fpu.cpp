// The rest of the single-precision FPU: the control-register moves, square
// root and reciprocal square root, absolute value, the accumulator
// instructions, maximum and minimum, and the compares C.F and C.OLE.
// Arithmetic is the host's single precision, rounding to nearest; a
// multiply-add rounds its product before the addition, as the processor
// has no fused form (this file is built without contraction into FMA).
#include <cmath>
#include "cpu/cpu_internal.h"
#include "cpu/executors.h"
#include "cpu/fpu_access.h"

namespace {
using ul = unsigned long;

void next() { MipsCpu.pc += 4; }

float acc() { return floatOfBits(MipsCpu.fpuAcc); }
void setAcc(float f) { MipsCpu.fpuAcc = bitsOfFloat(f); }

constexpr uint32_t SIGN = 0x80000000u;

// MAX and MIN order the raw bits as sign and magnitude, so every pattern
// (the processor knows no NaN) has its place, and -0 sits below +0.
int64_t orderKey(uint32_t bits) {
    const int64_t magnitude = bits & ~SIGN;
    return (bits & SIGN) ? -magnitude - 1 : magnitude;
}

}  // namespace

// FCR0 reads the implementation number, FCR31 the condition and the flags;
// the other control registers read as zero.
void CFC1() {
    const DecodedInstruction& d = cur();
    if (tracing()) traceInstruction(CFC1);
    uint32_t value = 0;
    if (d.fs == 0) value = FCR0_VALUE;
    if (d.fs == 31) value = uint32_t(MipsCpu.fcr31);
    setGprLo(d.rt, signExtend32(value));
    next();
}

// Only FCR31 is writable, and only in the bits it defines.
void CTC1() {
    const DecodedInstruction& d = cur();
    if (tracing()) traceInstruction(CTC1);
    if (d.fs == 31) MipsCpu.fcr31 = gprLo(d.rt) & FCR31_WRITABLE;
    next();
}

// The operand is ft. A negative value takes the root of its magnitude and
// raises the invalid flags; -0 stays -0.
void SQRT_S() {
    const DecodedInstruction& d = cur();
    if (tracing()) traceInstruction(SQRT_S);
    const uint32_t bits = fpuBits(d.ft);
    if ((bits & SIGN) && (bits & ~SIGN)) {
        raiseInvalid();
        fpuSet(d.fd, std::sqrt(floatOfBits(bits & ~SIGN)));
    } else {
        fpuSet(d.fd, std::sqrt(floatOfBits(bits)));
    }
    next();
}

// fs / sqrt(ft). A zero ft gives the largest single with the sign of the
// quotient and raises division by zero (invalid when fs is zero too); a
// negative ft is taken by its magnitude and raises invalid.
void RSQRT_S() {
    const DecodedInstruction& d = cur();
    if (tracing()) traceInstruction(RSQRT_S);
    const uint32_t t = fpuBits(d.ft), s = fpuBits(d.fs);
    if ((t & ~SIGN) == 0) {
        if ((s & ~SIGN) == 0)
            raiseInvalid();
        else
            raiseDivideByZero();
        fpuSetBits(d.fd, ((s ^ t) & SIGN) | LARGEST_SINGLE);
    } else {
        if (t & SIGN) raiseInvalid();
        fpuSet(d.fd, floatOfBits(s) / std::sqrt(floatOfBits(t & ~SIGN)));
    }
    next();
}

// Clears the sign, and the overflow and underflow flags of the last operation.
void ABS_S() {
    const DecodedInstruction& d = cur();
    if (tracing()) traceInstruction(ABS_S);
    fpuSetBits(d.fd, fpuBits(d.fs) & ~SIGN);
    MipsCpu.fcr31 &= ~(FCR31_O | FCR31_U);
    next();
}

void ADDA_S() {
    if (tracing()) traceInstruction(ADDA_S);
    setAcc(fpuGet(cur().fs) + fpuGet(cur().ft));
    next();
}
void SUBA_S() {
    if (tracing()) traceInstruction(SUBA_S);
    setAcc(fpuGet(cur().fs) - fpuGet(cur().ft));
    next();
}
void MULA_S() {
    if (tracing()) traceInstruction(MULA_S);
    setAcc(fpuGet(cur().fs) * fpuGet(cur().ft));
    next();
}
void MADD_S() {
    if (tracing()) traceInstruction(MADD_S);
    const float product = fpuGet(cur().fs) * fpuGet(cur().ft);
    fpuSet(cur().fd, acc() + product);
    next();
}
void MSUB_S() {
    if (tracing()) traceInstruction(MSUB_S);
    const float product = fpuGet(cur().fs) * fpuGet(cur().ft);
    fpuSet(cur().fd, acc() - product);
    next();
}
void MADDA_S() {
    if (tracing()) traceInstruction(MADDA_S);
    const float product = fpuGet(cur().fs) * fpuGet(cur().ft);
    setAcc(acc() + product);
    next();
}
void MSUBA_S() {
    if (tracing()) traceInstruction(MSUBA_S);
    const float product = fpuGet(cur().fs) * fpuGet(cur().ft);
    setAcc(acc() - product);
    next();
}

void MAX_S() {
    if (tracing()) traceInstruction(MAX_S);
    const uint32_t s = fpuBits(cur().fs), t = fpuBits(cur().ft);
    fpuSetBits(cur().fd, orderKey(s) >= orderKey(t) ? s : t);
    next();
}
void MIN_S() {
    if (tracing()) traceInstruction(MIN_S);
    const uint32_t s = fpuBits(cur().fs), t = fpuBits(cur().ft);
    fpuSetBits(cur().fd, orderKey(s) <= orderKey(t) ? s : t);
    next();
}

void C_F_S() {
    if (tracing()) traceInstruction(C_F_S);
    setConditionC(false);
    next();
}
// Ordered: a NaN operand clears the condition.
void C_OLE_S() {
    if (tracing()) traceInstruction(C_OLE_S);
    setConditionC(fpuGet(cur().fs) <= fpuGet(cur().ft));
    next();
}
