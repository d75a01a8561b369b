// The shift-amount register and the funnel shift that uses it. The register
// holds a bit count: MTSAB and MTSAH turn a byte or halfword count into one,
// MFSA and MTSA save and restore it as it is.
#include "cpu/executors.h"
#include "cpu/mmi_lanes.h"

namespace {
void next() { MipsCpu.pc += 4; }

// Seven bits: every amount QFSRV can use on its 256-bit pair.
constexpr uint32_t kSaMask = 127;

}  // namespace

void MFSA() {
    if (tracing()) traceInstruction(MFSA);
    setGprLo(cur().rd, MipsCpu.sa);
    next();
}

void MTSA() {
    if (tracing()) traceInstruction(MTSA);
    MipsCpu.sa = uint32_t(gprLo(cur().rs)) & kSaMask;
    next();
}

void MTSAB() {
    const DecodedInstruction& d = cur();
    if (tracing()) traceInstruction(MTSAB);
    MipsCpu.sa = ((uint32_t(gprLo(d.rs)) ^ uint32_t(d.imm)) & 15) * 8;
    next();
}

void MTSAH() {
    const DecodedInstruction& d = cur();
    if (tracing()) traceInstruction(MTSAH);
    MipsCpu.sa = ((uint32_t(gprLo(d.rs)) ^ uint32_t(d.imm)) & 7) * 16;
    next();
}

// rd = the low 128 bits of the 256-bit value rs:rt (rs the upper half)
// shifted right by the register's bit count.
void QFSRV() {
    if (tracing()) traceInstruction(QFSRV);
    const DecodedInstruction& d = cur();
    const Quad s = MipsCpu.gpr[d.rs], t = MipsCpu.gpr[d.rt];
    const uint64_t limb[4] = {t.lo, t.hi, s.lo, s.hi};
    const uint32_t amount = MipsCpu.sa & kSaMask;
    const uint32_t k = amount / 64, b = amount % 64;
    auto part = [&](uint32_t i) {
        const uint64_t low = limb[i + k] >> b;
        const uint64_t high = (b != 0 && i + k + 1 < 4) ? limb[i + k + 1] << (64 - b) : 0;
        return low | high;
    };
    setGpr(d.rd, Quad{part(0), part(1)});
    next();
}
