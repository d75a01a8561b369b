// The multimedia set's HI/LO work: multiply-add into HI/LO and into the
// second pipeline's HI1/LO1 (bits 64-127 of HI and LO), the pipeline-1
// multiply and divides, the moves to and from HI1/LO1, the packed multiplies,
// multiply-adds and divides, and the 128-bit and rearranging HI/LO moves.
#include "cpu/executors.h"
#include "cpu/mmi_lanes.h"

namespace {
void next() { MipsCpu.pc += 4; }

Quad& hi() { return MipsCpu.gpr[GPR_HI]; }
Quad& lo() { return MipsCpu.gpr[GPR_LO]; }

uint32_t lo32(uint64_t v) { return uint32_t(v); }

// The 64-bit accumulator a pipeline keeps in the low words of its HI and LO
// doublewords, and its write-back: each half sign-extended into its doubleword.
uint64_t accumulator(uint64_t hiDw, uint64_t loDw) { return uint64_t(lo32(hiDw)) << 32 | lo32(loDw); }
void splitInto(uint64_t& hiDw, uint64_t& loDw, uint64_t acc) {
    loDw = signExtend32(lo32(acc));
    hiDw = signExtend32(uint32_t(acc >> 32));
}

int64_t signedProduct(uint64_t a, uint64_t b) { return int64_t(int32_t(lo32(a))) * int64_t(int32_t(lo32(b))); }
uint64_t unsignedProduct(uint64_t a, uint64_t b) { return uint64_t(lo32(a)) * uint64_t(lo32(b)); }

// MADD and friends on one pipeline: pipe 0 is bits 0-63, pipe 1 bits 64-127.
void multiplyAdd(int pipe, bool isSigned) {
    const DecodedInstruction& d = cur();
    uint64_t& h = pipe ? hi().hi : hi().lo;
    uint64_t& l = pipe ? lo().hi : lo().lo;
    const uint64_t rs = gprLo(d.rs), rt = gprLo(d.rt);
    const uint64_t p = isSigned ? uint64_t(signedProduct(rs, rt)) : unsignedProduct(rs, rt);
    splitInto(h, l, accumulator(h, l) + p);
    setGprLo(d.rd, l);
}

// Division on one pipeline with the rules DIV keeps: a zero divisor leaves
// HI and LO alone, and the one quotient that overflows wraps.
void divideSigned(uint64_t& h, uint64_t& l, uint32_t n, uint32_t m) {
    if (m == 0) return;
    const int32_t a = int32_t(n), b = int32_t(m);
    const bool overflow = a == INT32_MIN && b == -1;
    l = signExtend32(uint32_t(overflow ? INT32_MIN : a / b));
    h = signExtend32(uint32_t(overflow ? 0 : a % b));
}
void divideUnsigned(uint64_t& h, uint64_t& l, uint32_t n, uint32_t m) {
    if (m == 0) return;
    l = signExtend32(n / m);
    h = signExtend32(n % m);
}

// The packed word multiplies use words 0 and 2: doubleword lane i of HI and
// LO takes the product's halves, and rd's doubleword the whole product.
enum class Accumulate { None, Add, Subtract };
void packedWordMultiply(bool isSigned, Accumulate mode) {
    const DecodedInstruction& d = cur();
    const Lanes<uint64_t> a = gprLanes<uint64_t>(d.rs), b = gprLanes<uint64_t>(d.rt);
    Lanes<uint64_t> h = lanesOf<uint64_t>(hi()), l = lanesOf<uint64_t>(lo()), r;
    for (int i = 0; i < 2; ++i) {
        const uint64_t p = isSigned ? uint64_t(signedProduct(a[i], b[i])) : unsignedProduct(a[i], b[i]);
        const uint64_t acc = accumulator(h[i], l[i]);
        r[i] = mode == Accumulate::None ? p : mode == Accumulate::Add ? acc + p : acc - p;
        splitInto(h[i], l[i], r[i]);
    }
    hi() = quadOf(h);
    lo() = quadOf(l);
    setGpr(d.rd, quadOf(r));
}

// The eight halfword products, in the word order the halfword multiplies
// spread them over HI and LO: products 0,1 in LO words 0,1, 2,3 in HI words
// 0,1, 4,5 in LO words 2,3 and 6,7 in HI words 2,3.
struct HalfProducts {
    int32_t p[8];
};
HalfProducts halfProducts(const DecodedInstruction& d) {
    const Lanes<uint16_t> a = gprLanes<uint16_t>(d.rs), b = gprLanes<uint16_t>(d.rt);
    HalfProducts hp;
    for (int i = 0; i < 8; ++i) hp.p[i] = int32_t(int16_t(a[i])) * int32_t(int16_t(b[i]));
    return hp;
}
constexpr int kHalfInLo[4][2] = {{0, 0}, {1, 1}, {4, 2}, {5, 3}};  // {product, LO word}
constexpr int kHalfInHi[4][2] = {{2, 0}, {3, 1}, {6, 2}, {7, 3}};  // {product, HI word}

// rd gets words 0 and 2 of LO and HI, interleaved, as every halfword
// multiply leaves them.
void writeHalfResult(const DecodedInstruction& d, const Lanes<uint32_t>& h, const Lanes<uint32_t>& l) {
    Lanes<uint32_t> r;
    r[0] = l[0];
    r[1] = h[0];
    r[2] = l[2];
    r[3] = h[2];
    hi() = quadOf(h);
    lo() = quadOf(l);
    setGpr(d.rd, quadOf(r));
}

void packedHalfMultiply(Accumulate mode) {
    const DecodedInstruction& d = cur();
    const HalfProducts hp = halfProducts(d);
    Lanes<uint32_t> h = lanesOf<uint32_t>(hi()), l = lanesOf<uint32_t>(lo());
    auto combine = [mode](uint32_t acc, int32_t p) {
        return mode == Accumulate::None ? uint32_t(p)
               : mode == Accumulate::Add ? acc + uint32_t(p)
                                         : acc - uint32_t(p);
    };
    for (const auto& e : kHalfInLo) l[e[1]] = combine(l[e[1]], hp.p[e[0]]);
    for (const auto& e : kHalfInHi) h[e[1]] = combine(h[e[1]], hp.p[e[0]]);
    writeHalfResult(d, h, l);
}

// Horizontal forms: each even word takes the odd product of its pair plus (or
// minus) the even one; the odd word beside it keeps the odd product.
void packedHalfHorizontal(bool subtract) {
    const DecodedInstruction& d = cur();
    const HalfProducts hp = halfProducts(d);
    Lanes<uint32_t> h, l;
    auto pair = [&](int odd, int even) {
        return subtract ? uint32_t(hp.p[odd]) - uint32_t(hp.p[even]) : uint32_t(hp.p[odd]) + uint32_t(hp.p[even]);
    };
    l[0] = pair(1, 0);
    l[1] = uint32_t(hp.p[1]);
    h[0] = pair(3, 2);
    h[1] = uint32_t(hp.p[3]);
    l[2] = pair(5, 4);
    l[3] = uint32_t(hp.p[5]);
    h[2] = pair(7, 6);
    h[3] = uint32_t(hp.p[7]);
    writeHalfResult(d, h, l);
}

int16_t saturate16(uint32_t w) { return int16_t(saturateSigned<uint16_t>(int32_t(w))); }

}  // namespace

void MADD() {
    if (tracing()) traceInstruction(MADD);
    multiplyAdd(0, true);
    next();
}
void MADDU() {
    if (tracing()) traceInstruction(MADDU);
    multiplyAdd(0, false);
    next();
}
void MADD1() {
    if (tracing()) traceInstruction(MADD1);
    multiplyAdd(1, true);
    next();
}
void MADDU1() {
    if (tracing()) traceInstruction(MADDU1);
    multiplyAdd(1, false);
    next();
}

// MULTU's twin on the second pipeline; MULT1 is with the integer group.
void MULTU1() {
    const DecodedInstruction& d = cur();
    if (tracing()) traceInstruction(MULTU1);
    splitInto(hi().hi, lo().hi, unsignedProduct(gprLo(d.rs), gprLo(d.rt)));
    setGprLo(d.rd, lo().hi);
    next();
}

void DIV1() {
    const DecodedInstruction& d = cur();
    if (tracing()) traceInstruction(DIV1);
    divideSigned(hi().hi, lo().hi, lo32(gprLo(d.rs)), lo32(gprLo(d.rt)));
    next();
}
void DIVU1() {
    const DecodedInstruction& d = cur();
    if (tracing()) traceInstruction(DIVU1);
    divideUnsigned(hi().hi, lo().hi, lo32(gprLo(d.rs)), lo32(gprLo(d.rt)));
    next();
}

void MFHI1() {
    if (tracing()) traceInstruction(MFHI1);
    setGprLo(cur().rd, hi().hi);
    next();
}
void MFLO1() {
    if (tracing()) traceInstruction(MFLO1);
    setGprLo(cur().rd, lo().hi);
    next();
}
void MTHI1() {
    if (tracing()) traceInstruction(MTHI1);
    hi().hi = gprLo(cur().rs);
    next();
}
void MTLO1() {
    if (tracing()) traceInstruction(MTLO1);
    lo().hi = gprLo(cur().rs);
    next();
}

void PMFHI() {
    if (tracing()) traceInstruction(PMFHI);
    setGpr(cur().rd, hi());
    next();
}
void PMFLO() {
    if (tracing()) traceInstruction(PMFLO);
    setGpr(cur().rd, lo());
    next();
}
void PMTHI() {
    if (tracing()) traceInstruction(PMTHI);
    hi() = MipsCpu.gpr[cur().rs];
    next();
}
void PMTLO() {
    if (tracing()) traceInstruction(PMTLO);
    lo() = MipsCpu.gpr[cur().rs];
    next();
}

// PMFHL formats (bits 6-10 of the word): words 0 and 2, or 1 and 3, of LO and
// HI interleaved; the 64-bit HI:LO pairs saturated to words; halfwords 0 and
// 2 of each word; and every word saturated to a halfword.
void PMFHL_LW() {
    if (tracing()) traceInstruction(PMFHL_LW);
    const Lanes<uint32_t> h = lanesOf<uint32_t>(hi()), l = lanesOf<uint32_t>(lo());
    const Lanes<uint32_t> r{{l[0], h[0], l[2], h[2]}};
    setGpr(cur().rd, quadOf(r));
    next();
}
void PMFHL_UW() {
    if (tracing()) traceInstruction(PMFHL_UW);
    const Lanes<uint32_t> h = lanesOf<uint32_t>(hi()), l = lanesOf<uint32_t>(lo());
    const Lanes<uint32_t> r{{l[1], h[1], l[3], h[3]}};
    setGpr(cur().rd, quadOf(r));
    next();
}
void PMFHL_SLW() {
    if (tracing()) traceInstruction(PMFHL_SLW);
    const Lanes<uint32_t> h = lanesOf<uint32_t>(hi()), l = lanesOf<uint32_t>(lo());
    auto saturated = [](uint32_t hw, uint32_t lw) {
        const int64_t v = int64_t(uint64_t(hw) << 32 | lw);
        return signExtend32(saturateSigned<uint32_t>(v));
    };
    setGpr(cur().rd, Quad{saturated(h[0], l[0]), saturated(h[2], l[2])});
    next();
}
void PMFHL_LH() {
    if (tracing()) traceInstruction(PMFHL_LH);
    const Lanes<uint16_t> h = lanesOf<uint16_t>(hi()), l = lanesOf<uint16_t>(lo());
    const Lanes<uint16_t> r{{l[0], l[2], h[0], h[2], l[4], l[6], h[4], h[6]}};
    setGpr(cur().rd, quadOf(r));
    next();
}
void PMFHL_SH() {
    if (tracing()) traceInstruction(PMFHL_SH);
    const Lanes<uint32_t> h = lanesOf<uint32_t>(hi()), l = lanesOf<uint32_t>(lo());
    Lanes<uint16_t> r;
    const uint32_t order[8] = {l[0], l[1], h[0], h[1], l[2], l[3], h[2], h[3]};
    for (int i = 0; i < 8; ++i) r[i] = uint16_t(saturate16(order[i]));
    setGpr(cur().rd, quadOf(r));
    next();
}
// The inverse of PMFHL.LW: words 1 and 3 of HI and LO keep their values.
void PMTHL_LW() {
    if (tracing()) traceInstruction(PMTHL_LW);
    const Lanes<uint32_t> s = gprLanes<uint32_t>(cur().rs);
    Lanes<uint32_t> h = lanesOf<uint32_t>(hi()), l = lanesOf<uint32_t>(lo());
    l[0] = s[0];
    h[0] = s[1];
    l[2] = s[2];
    h[2] = s[3];
    hi() = quadOf(h);
    lo() = quadOf(l);
    next();
}

void PMULTW() {
    if (tracing()) traceInstruction(PMULTW);
    packedWordMultiply(true, Accumulate::None);
    next();
}
void PMULTUW() {
    if (tracing()) traceInstruction(PMULTUW);
    packedWordMultiply(false, Accumulate::None);
    next();
}
void PMADDW() {
    if (tracing()) traceInstruction(PMADDW);
    packedWordMultiply(true, Accumulate::Add);
    next();
}
void PMADDUW() {
    if (tracing()) traceInstruction(PMADDUW);
    packedWordMultiply(false, Accumulate::Add);
    next();
}
void PMSUBW() {
    if (tracing()) traceInstruction(PMSUBW);
    packedWordMultiply(true, Accumulate::Subtract);
    next();
}

void PMULTH() {
    if (tracing()) traceInstruction(PMULTH);
    packedHalfMultiply(Accumulate::None);
    next();
}
void PMADDH() {
    if (tracing()) traceInstruction(PMADDH);
    packedHalfMultiply(Accumulate::Add);
    next();
}
void PMSUBH() {
    if (tracing()) traceInstruction(PMSUBH);
    packedHalfMultiply(Accumulate::Subtract);
    next();
}
void PHMADH() {
    if (tracing()) traceInstruction(PHMADH);
    packedHalfHorizontal(false);
    next();
}
void PHMSBH() {
    if (tracing()) traceInstruction(PHMSBH);
    packedHalfHorizontal(true);
    next();
}

// Words 0 and 2 of rs by the same words of rt, each lane as DIV or DIVU would.
void PDIVW() {
    const DecodedInstruction& d = cur();
    if (tracing()) traceInstruction(PDIVW);
    const Lanes<uint32_t> a = gprLanes<uint32_t>(d.rs), b = gprLanes<uint32_t>(d.rt);
    divideSigned(hi().lo, lo().lo, a[0], b[0]);
    divideSigned(hi().hi, lo().hi, a[2], b[2]);
    next();
}
void PDIVUW() {
    const DecodedInstruction& d = cur();
    if (tracing()) traceInstruction(PDIVUW);
    const Lanes<uint32_t> a = gprLanes<uint32_t>(d.rs), b = gprLanes<uint32_t>(d.rt);
    divideUnsigned(hi().lo, lo().lo, a[0], b[0]);
    divideUnsigned(hi().hi, lo().hi, a[2], b[2]);
    next();
}

// Every word of rs by halfword 0 of rt: quotients in the words of LO,
// remainders (sign of the dividend) in the words of HI. A zero divisor
// leaves both alone, as the other divides do.
void PDIVBW() {
    const DecodedInstruction& d = cur();
    if (tracing()) traceInstruction(PDIVBW);
    const int32_t m = int16_t(gprLanes<uint16_t>(d.rt)[0]);
    if (m != 0) {
        const Lanes<uint32_t> a = gprLanes<uint32_t>(d.rs);
        Lanes<uint32_t> q, r;
        for (int i = 0; i < 4; ++i) {
            const int32_t n = int32_t(a[i]);
            const bool overflow = n == INT32_MIN && m == -1;
            q[i] = uint32_t(overflow ? INT32_MIN : n / m);
            r[i] = uint32_t(overflow ? 0 : n % m);
        }
        lo() = quadOf(q);
        hi() = quadOf(r);
    }
    next();
}
