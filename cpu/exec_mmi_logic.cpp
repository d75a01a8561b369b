// Logic and shifts of the multimedia set: 128-bit AND, OR, XOR and NOR, the
// packed shifts by an amount and by register, and the leading-bit count.
#include "cpu/executors.h"
#include "cpu/mmi_lanes.h"

namespace {
void next() { MipsCpu.pc += 4; }

template <typename Op>
void logic(const DecodedInstruction& d, Op op) {
    const Quad a = MipsCpu.gpr[d.rs], b = MipsCpu.gpr[d.rt];
    setGpr(d.rd, Quad{op(a.lo, b.lo), op(a.hi, b.hi)});
}

// The amount field has five bits; halfword shifts use its low four.
template <typename T, typename Op>
void shiftBySa(const DecodedInstruction& d, Op op) {
    const uint32_t s = d.sa & (sizeof(T) * 8 - 1);
    packedRt<T>(d, [&](T x) { return op(x, s); });
}

// The variable word shifts work on words 0 and 2; each result is sign-extended
// into its doubleword, and the amount comes from the matching word of rs.
template <typename Op>
void shiftWordsByRs(const DecodedInstruction& d, Op op) {
    const Lanes<uint32_t> s = gprLanes<uint32_t>(d.rs), t = gprLanes<uint32_t>(d.rt);
    setGpr(d.rd, Quad{signExtend32(op(t[0], s[0] & 31)), signExtend32(op(t[2], s[2] & 31))});
}

template <typename T>
T shiftLeft(T x, uint32_t s) {
    return T(x << s);
}
template <typename T>
T shiftRightLogical(T x, uint32_t s) {
    return T(x >> s);
}
template <typename T>
T shiftRightArith(T x, uint32_t s) {
    return T(std::make_signed_t<T>(x) >> s);
}

// Leading bits equal to the sign bit, not counting the sign bit itself.
uint32_t leadingSignBits(uint32_t w) {
    const uint32_t x = w ^ uint32_t(int32_t(w) >> 31);
    return (x == 0 ? 32u : uint32_t(__builtin_clz(x))) - 1;
}

}  // namespace

void PAND() {
    if (tracing()) traceInstruction(PAND);
    logic(cur(), [](uint64_t a, uint64_t b) { return a & b; });
    next();
}
void POR() {
    if (tracing()) traceInstruction(POR);
    logic(cur(), [](uint64_t a, uint64_t b) { return a | b; });
    next();
}
void PXOR() {
    if (tracing()) traceInstruction(PXOR);
    logic(cur(), [](uint64_t a, uint64_t b) { return a ^ b; });
    next();
}
void PNOR() {
    if (tracing()) traceInstruction(PNOR);
    logic(cur(), [](uint64_t a, uint64_t b) { return ~(a | b); });
    next();
}

void PSLLH() {
    if (tracing()) traceInstruction(PSLLH);
    shiftBySa<uint16_t>(cur(), shiftLeft<uint16_t>);
    next();
}
void PSRLH() {
    if (tracing()) traceInstruction(PSRLH);
    shiftBySa<uint16_t>(cur(), shiftRightLogical<uint16_t>);
    next();
}
void PSRAH() {
    if (tracing()) traceInstruction(PSRAH);
    shiftBySa<uint16_t>(cur(), shiftRightArith<uint16_t>);
    next();
}
void PSLLW() {
    if (tracing()) traceInstruction(PSLLW);
    shiftBySa<uint32_t>(cur(), shiftLeft<uint32_t>);
    next();
}
void PSRLW() {
    if (tracing()) traceInstruction(PSRLW);
    shiftBySa<uint32_t>(cur(), shiftRightLogical<uint32_t>);
    next();
}
void PSRAW() {
    if (tracing()) traceInstruction(PSRAW);
    shiftBySa<uint32_t>(cur(), shiftRightArith<uint32_t>);
    next();
}

void PSLLVW() {
    if (tracing()) traceInstruction(PSLLVW);
    shiftWordsByRs(cur(), shiftLeft<uint32_t>);
    next();
}
void PSRLVW() {
    if (tracing()) traceInstruction(PSRLVW);
    shiftWordsByRs(cur(), shiftRightLogical<uint32_t>);
    next();
}
void PSRAVW() {
    if (tracing()) traceInstruction(PSRAVW);
    shiftWordsByRs(cur(), shiftRightArith<uint32_t>);
    next();
}

// Counts for the two words of bits 0-63 of rs; bits 64-127 of rd are kept.
void PLZCW() {
    const DecodedInstruction& d = cur();
    if (tracing()) traceInstruction(PLZCW);
    const uint64_t rs = gprLo(d.rs);
    setGprLo(d.rd, uint64_t(leadingSignBits(uint32_t(rs))) | uint64_t(leadingSignBits(uint32_t(rs >> 32))) << 32);
    next();
}
