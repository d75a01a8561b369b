// Lane rearrangement of the multimedia set: extend (interleave), pack,
// interleave halfwords, copy doublewords and halfwords, exchange, reverse and
// rotate, and the 1-5-5-5 pixel extend and pack.
#include "cpu/executors.h"
#include "cpu/mmi_lanes.h"

namespace {
void next() { MipsCpu.pc += 4; }

// Interleaves lanes first..first+count/2-1 of rt (even result lanes) and rs
// (odd result lanes): the lower or upper half of both operands.
template <typename T>
void extend(const DecodedInstruction& d, int first) {
    const Lanes<T> s = gprLanes<T>(d.rs), t = gprLanes<T>(d.rt);
    Lanes<T> r;
    for (int i = 0; i < Lanes<T>::count / 2; ++i) {
        r[2 * i] = t[first + i];
        r[2 * i + 1] = s[first + i];
    }
    setGpr(d.rd, quadOf(r));
}

// Keeps the even lanes: those of rt fill the lower half, those of rs the upper.
template <typename T>
void pack(const DecodedInstruction& d) {
    const Lanes<T> s = gprLanes<T>(d.rs), t = gprLanes<T>(d.rt);
    constexpr int half = Lanes<T>::count / 2;
    Lanes<T> r;
    for (int i = 0; i < half; ++i) {
        r[i] = t[2 * i];
        r[half + i] = s[2 * i];
    }
    setGpr(d.rd, quadOf(r));
}

// rd lane i = rt lane order[i].
template <typename T>
void permuteRt(const DecodedInstruction& d, const int (&order)[Lanes<T>::count]) {
    const Lanes<T> t = gprLanes<T>(d.rt);
    Lanes<T> r;
    for (int i = 0; i < Lanes<T>::count; ++i) r[i] = t[order[i]];
    setGpr(d.rd, quadOf(r));
}

// rd lane i = lane order[i] of rt's lanes followed by rs's (order[i] of
// count or more picks rs lane order[i] - count).
template <typename T>
void permuteRtRs(const DecodedInstruction& d, const int (&order)[Lanes<T>::count]) {
    constexpr int count = Lanes<T>::count;
    const Lanes<T> s = gprLanes<T>(d.rs), t = gprLanes<T>(d.rt);
    Lanes<T> r;
    for (int i = 0; i < count; ++i) r[i] = order[i] < count ? t[order[i]] : s[order[i] - count];
    setGpr(d.rd, quadOf(r));
}

}  // namespace

void PEXTLW() {
    if (tracing()) traceInstruction(PEXTLW);
    extend<uint32_t>(cur(), 0);
    next();
}
void PEXTUW() {
    if (tracing()) traceInstruction(PEXTUW);
    extend<uint32_t>(cur(), 2);
    next();
}
void PEXTLH() {
    if (tracing()) traceInstruction(PEXTLH);
    extend<uint16_t>(cur(), 0);
    next();
}
void PEXTUH() {
    if (tracing()) traceInstruction(PEXTUH);
    extend<uint16_t>(cur(), 4);
    next();
}
void PEXTLB() {
    if (tracing()) traceInstruction(PEXTLB);
    extend<uint8_t>(cur(), 0);
    next();
}
void PEXTUB() {
    if (tracing()) traceInstruction(PEXTUB);
    extend<uint8_t>(cur(), 8);
    next();
}
void PPACW() {
    if (tracing()) traceInstruction(PPACW);
    pack<uint32_t>(cur());
    next();
}
void PPACH() {
    if (tracing()) traceInstruction(PPACH);
    pack<uint16_t>(cur());
    next();
}
void PPACB() {
    if (tracing()) traceInstruction(PPACB);
    pack<uint8_t>(cur());
    next();
}

// Lower four halfwords of rt in the even lanes, upper four of rs in the odd.
void PINTH() {
    if (tracing()) traceInstruction(PINTH);
    static constexpr int order[8] = {0, 12, 1, 13, 2, 14, 3, 15};
    permuteRtRs<uint16_t>(cur(), order);
    next();
}

// The even halfwords of rt and rs, alternating.
void PINTEH() {
    if (tracing()) traceInstruction(PINTEH);
    static constexpr int order[8] = {0, 8, 2, 10, 4, 12, 6, 14};
    permuteRtRs<uint16_t>(cur(), order);
    next();
}

void PCPYLD() {
    if (tracing()) traceInstruction(PCPYLD);
    const DecodedInstruction& d = cur();
    setGpr(d.rd, Quad{MipsCpu.gpr[d.rt].lo, MipsCpu.gpr[d.rs].lo});
    next();
}
void PCPYUD() {
    if (tracing()) traceInstruction(PCPYUD);
    const DecodedInstruction& d = cur();
    setGpr(d.rd, Quad{MipsCpu.gpr[d.rs].hi, MipsCpu.gpr[d.rt].hi});
    next();
}

void PCPYH() {
    if (tracing()) traceInstruction(PCPYH);
    static constexpr int order[8] = {0, 0, 0, 0, 4, 4, 4, 4};
    permuteRt<uint16_t>(cur(), order);
    next();
}
void PEXEH() {
    if (tracing()) traceInstruction(PEXEH);
    static constexpr int order[8] = {2, 1, 0, 3, 6, 5, 4, 7};
    permuteRt<uint16_t>(cur(), order);
    next();
}
void PEXCH() {
    if (tracing()) traceInstruction(PEXCH);
    static constexpr int order[8] = {0, 2, 1, 3, 4, 6, 5, 7};
    permuteRt<uint16_t>(cur(), order);
    next();
}
void PREVH() {
    if (tracing()) traceInstruction(PREVH);
    static constexpr int order[8] = {3, 2, 1, 0, 7, 6, 5, 4};
    permuteRt<uint16_t>(cur(), order);
    next();
}
void PEXEW() {
    if (tracing()) traceInstruction(PEXEW);
    static constexpr int order[4] = {2, 1, 0, 3};
    permuteRt<uint32_t>(cur(), order);
    next();
}
void PEXCW() {
    if (tracing()) traceInstruction(PEXCW);
    static constexpr int order[4] = {0, 2, 1, 3};
    permuteRt<uint32_t>(cur(), order);
    next();
}
void PROT3W() {
    if (tracing()) traceInstruction(PROT3W);
    static constexpr int order[4] = {1, 2, 0, 3};
    permuteRt<uint32_t>(cur(), order);
    next();
}

// A 1-5-5-5 pixel in the low halfword of each word becomes 8 bits per
// channel (the five bits at the top of each byte) with the flag in bit 31.
void PEXT5() {
    if (tracing()) traceInstruction(PEXT5);
    packedRt<uint32_t>(cur(), [](uint32_t x) {
        return ((x & 0x1F) << 3) | (((x >> 5) & 0x1F) << 11) | (((x >> 10) & 0x1F) << 19) |
               (((x >> 15) & 1) << 31);
    });
    next();
}
void PPAC5() {
    if (tracing()) traceInstruction(PPAC5);
    packedRt<uint32_t>(cur(), [](uint32_t x) {
        return ((x >> 3) & 0x1F) | (((x >> 11) & 0x1F) << 5) | (((x >> 19) & 0x1F) << 10) |
               (((x >> 31) & 1) << 15);
    });
    next();
}
