// Packed arithmetic of the multimedia set: add and subtract (wrapping, signed
// and unsigned saturating), compares, minimum and maximum, absolute value.
// Every lane is computed on its own, so no carry or borrow crosses a lane.
#include "cpu/executors.h"
#include "cpu/mmi_lanes.h"

namespace {
// Every executor here ends with this step exactly once; none of them branches or returns early, so
// leaving it out would run the same instruction again.
void next() { MipsCpu.pc += 4; }

template <typename T>
T wrapAdd(T a, T b) {
    // Bytes and halfwords are promoted to int before the add, so the cast back to T is what drops
    // the carry: 0xFF + 0x01 is 0x100 and becomes 0x00.
    return T(a + b);
}
template <typename T>
T wrapSub(T a, T b) {
    return T(a - b);
}
template <typename T>
T addSigned(T a, T b) {
    // Sums the lanes as signed values, then clamps: for bytes, 0x7F + 0x01 is 128 and gives 0x7F.
    return saturateSigned<T>(asSigned(a) + asSigned(b));
}
template <typename T>
T subSigned(T a, T b) {
    return saturateSigned<T>(asSigned(a) - asSigned(b));
}
template <typename T>
T addUnsigned(T a, T b) {
    // Widening to 64 bits first keeps the carry for the clamp to see: 0xFFFFFFFF + 1 stays
    // 0x100000000 and gives 0xFFFFFFFF instead of wrapping to 0.
    return saturateUnsigned<T>(int64_t(a) + int64_t(b));
}
template <typename T>
T subUnsigned(T a, T b) {
    // The difference must be signed and wide, so that 1 - 2 arrives as -1 and clamps to 0; in
    // uint32_t it would already have wrapped to 0xFFFFFFFF.
    return saturateUnsigned<T>(int64_t(a) - int64_t(b));
}
// Compares give a lane of all ones when true, zero when false.
template <typename T>
T greater(T a, T b) {
    // T is unsigned, so both sides are converted before the compare: byte 0x80 is -128 and is not
    // greater than 0x01. The outer cast trims the promoted ~0 back to the lane's width.
    return asSigned(a) > asSigned(b) ? T(~T(0)) : T(0);
}
template <typename T>
T equal(T a, T b) {
    return a == b ? T(~T(0)) : T(0);
}
template <typename T>
T maxSigned(T a, T b) {
    // The compare is signed but the lane returned is the original bit pattern, so 0xFF against
    // 0x01 gives 0x01.
    return asSigned(a) > asSigned(b) ? a : b;
}
template <typename T>
T minSigned(T a, T b) {
    return asSigned(a) < asSigned(b) ? a : b;
}
// The most negative lane has no positive twin and becomes the largest one.
template <typename T>
T absSigned(T a) {
    // Negating in 64 bits keeps the extreme case defined: 0x80000000 becomes 2147483648, which the
    // clamp turns into 0x7FFFFFFF.
    const int64_t v = asSigned(a);
    return saturateSigned<T>(v < 0 ? -v : v);
}

}  // namespace

// MMI0
void PADDW() {
    // Tracing comes before the register write and the pc step, so it runs on the state the
    // instruction started from.
    if (tracing()) traceInstruction(PADDW);
    packedRsRt<uint32_t>(cur(), wrapAdd<uint32_t>);
    next();
}
void PSUBW() {
    if (tracing()) traceInstruction(PSUBW);
    packedRsRt<uint32_t>(cur(), wrapSub<uint32_t>);
    next();
}
void PCGTW() {
    if (tracing()) traceInstruction(PCGTW);
    packedRsRt<uint32_t>(cur(), greater<uint32_t>);
    next();
}
void PMAXW() {
    if (tracing()) traceInstruction(PMAXW);
    packedRsRt<uint32_t>(cur(), maxSigned<uint32_t>);
    next();
}
void PADDH() {
    if (tracing()) traceInstruction(PADDH);
    packedRsRt<uint16_t>(cur(), wrapAdd<uint16_t>);
    next();
}
void PSUBH() {
    if (tracing()) traceInstruction(PSUBH);
    packedRsRt<uint16_t>(cur(), wrapSub<uint16_t>);
    next();
}
void PCGTH() {
    if (tracing()) traceInstruction(PCGTH);
    packedRsRt<uint16_t>(cur(), greater<uint16_t>);
    next();
}
void PMAXH() {
    if (tracing()) traceInstruction(PMAXH);
    packedRsRt<uint16_t>(cur(), maxSigned<uint16_t>);
    next();
}
// The lane type alone sets the width; uint8_t makes sixteen lanes of the 128-bit register.
void PADDB() {
    if (tracing()) traceInstruction(PADDB);
    packedRsRt<uint8_t>(cur(), wrapAdd<uint8_t>);
    next();
}
void PSUBB() {
    if (tracing()) traceInstruction(PSUBB);
    packedRsRt<uint8_t>(cur(), wrapSub<uint8_t>);
    next();
}
void PCGTB() {
    if (tracing()) traceInstruction(PCGTB);
    packedRsRt<uint8_t>(cur(), greater<uint8_t>);
    next();
}
void PADDSW() {
    if (tracing()) traceInstruction(PADDSW);
    packedRsRt<uint32_t>(cur(), addSigned<uint32_t>);
    next();
}
// 0x80000000 - 1 stays 0x80000000 here, where PSUBW wraps to 0x7FFFFFFF.
void PSUBSW() {
    if (tracing()) traceInstruction(PSUBSW);
    packedRsRt<uint32_t>(cur(), subSigned<uint32_t>);
    next();
}
void PADDSH() {
    if (tracing()) traceInstruction(PADDSH);
    packedRsRt<uint16_t>(cur(), addSigned<uint16_t>);
    next();
}
void PSUBSH() {
    if (tracing()) traceInstruction(PSUBSH);
    packedRsRt<uint16_t>(cur(), subSigned<uint16_t>);
    next();
}
void PADDSB() {
    if (tracing()) traceInstruction(PADDSB);
    packedRsRt<uint8_t>(cur(), addSigned<uint8_t>);
    next();
}
void PSUBSB() {
    if (tracing()) traceInstruction(PSUBSB);
    packedRsRt<uint8_t>(cur(), subSigned<uint8_t>);
    next();
}

// MMI1
void PABSW() {
    if (tracing()) traceInstruction(PABSW);
    packedRt<uint32_t>(cur(), absSigned<uint32_t>);
    next();
}
void PCEQW() {
    if (tracing()) traceInstruction(PCEQW);
    packedRsRt<uint32_t>(cur(), equal<uint32_t>);
    next();
}
void PMINW() {
    if (tracing()) traceInstruction(PMINW);
    packedRsRt<uint32_t>(cur(), minSigned<uint32_t>);
    next();
}
void PADSBH() {
    if (tracing()) traceInstruction(PADSBH);
    // The lower four halfwords subtract, the upper four add.
    const DecodedInstruction& d = cur();
    // Both sources are copied out before rd is written, so rd may be the same register as rs or
    // rt.
    const Lanes<uint16_t> a = gprLanes<uint16_t>(d.rs), b = gprLanes<uint16_t>(d.rt);
    Lanes<uint16_t> r;
    // These lanes wrap rather than saturate: 0x0000 - 0x0001 gives 0xFFFF.
    for (int i = 0; i < 4; ++i) r[i] = uint16_t(a[i] - b[i]);
    for (int i = 4; i < 8; ++i) r[i] = uint16_t(a[i] + b[i]);
    setGpr(d.rd, quadOf(r));
    next();
}
void PABSH() {
    if (tracing()) traceInstruction(PABSH);
    packedRt<uint16_t>(cur(), absSigned<uint16_t>);
    next();
}
void PCEQH() {
    if (tracing()) traceInstruction(PCEQH);
    packedRsRt<uint16_t>(cur(), equal<uint16_t>);
    next();
}
void PMINH() {
    if (tracing()) traceInstruction(PMINH);
    packedRsRt<uint16_t>(cur(), minSigned<uint16_t>);
    next();
}
void PCEQB() {
    if (tracing()) traceInstruction(PCEQB);
    packedRsRt<uint8_t>(cur(), equal<uint8_t>);
    next();
}
// 0xFFFFFFFF + 1 stays 0xFFFFFFFF here, while PADDSW reads the first operand as -1 and gives 0.
void PADDUW() {
    if (tracing()) traceInstruction(PADDUW);
    packedRsRt<uint32_t>(cur(), addUnsigned<uint32_t>);
    next();
}
void PSUBUW() {
    if (tracing()) traceInstruction(PSUBUW);
    packedRsRt<uint32_t>(cur(), subUnsigned<uint32_t>);
    next();
}
void PADDUH() {
    if (tracing()) traceInstruction(PADDUH);
    packedRsRt<uint16_t>(cur(), addUnsigned<uint16_t>);
    next();
}
void PSUBUH() {
    if (tracing()) traceInstruction(PSUBUH);
    packedRsRt<uint16_t>(cur(), subUnsigned<uint16_t>);
    next();
}
void PADDUB() {
    if (tracing()) traceInstruction(PADDUB);
    packedRsRt<uint8_t>(cur(), addUnsigned<uint8_t>);
    next();
}
// 0x10 - 0x20 gives 0x00 here, where PSUBB gives 0xF0.
void PSUBUB() {
    if (tracing()) traceInstruction(PSUBUB);
    packedRsRt<uint8_t>(cur(), subUnsigned<uint8_t>);
    next();
}
