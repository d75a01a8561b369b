// Loads and stores: every transfer between the registers and guest memory goes
// through the memory dispatchers, which route it and refuse bad addresses.
#include "cpu/cpu_internal.h"
#include "cpu/executors.h"
#include "memory/r5900_memory.h"

namespace {

// Every load/store trace line has the same shape; only the mnemonic differs
// (and several mnemonics are not the instruction's own).
void traceLoadStore(const char* mnemonic) {
    const DecodedInstruction& d = cur();
    traceLine("%8.8llx: %s %s,%4llx(%s)", tracePc(), mnemonic, gprName(d.rt), (unsigned long long)d.disp,
              gprName(d.base));
}

// The dispatcher reports a refused access only by pausing the CPU. The run
// mode may already read "paused" after an earlier refusal in the same batch,
// so it is cleared around the read to learn this access's own verdict, then
// put back unless this access was refused.
bool readGuest(Quad* dest, dataType type, uint64_t base, int32_t offset) {
    const uint8_t mode = MipsCpu.runMode;
    MipsCpu.runMode = 0;
    MipsMemoryRead(dest, type, base, offset);
    const bool refused = MipsCpu.runMode == 1;
    MipsCpu.runMode = refused ? 1 : mode;
    return !refused;
}

// Aligned forms: base register plus displacement, handed to the dispatcher.
bool readAt(Quad* dest, dataType type) {
    const DecodedInstruction& d = cur();
    return readGuest(dest, type, gprLo(d.base), int32_t(d.disp));
}

void writeAt(Quad value, dataType type) {
    const DecodedInstruction& d = cur();
    MipsMemoryWrite(value, type, gprLo(d.base), int32_t(d.disp));
}

// Unaligned forms compute the aligned address themselves.
uint32_t effectiveAddress() {
    const DecodedInstruction& d = cur();
    return uint32_t(gprLo(d.base) + uint64_t(d.disp));
}

Quad withLo(uint64_t lo) { return Quad{lo, 0}; }

}  // namespace

void LB() {
    if (tracing()) traceLoadStore("lb");
    Quad t{};
    if (readAt(&t, DT_B)) setGprLo(cur().rt, signExtend8(uint8_t(t.lo)));
    MipsCpu.pc += 4;
}

void LBU() {
    if (tracing()) traceLoadStore("lbu");
    Quad t{};
    if (readAt(&t, DT_B)) setGprLo(cur().rt, t.lo);
    MipsCpu.pc += 4;
}

void LH() {
    if (tracing()) traceLoadStore("lh");
    Quad t{};
    if (readAt(&t, DT_HW)) setGprLo(cur().rt, signExtend16(uint16_t(t.lo)));
    MipsCpu.pc += 4;
}

void LHU() {
    if (tracing()) traceLoadStore("lhu");
    Quad t{};
    if (readAt(&t, DT_HW)) setGprLo(cur().rt, t.lo);
    MipsCpu.pc += 4;
}

void LW() {
    if (tracing()) traceLoadStore("lw");
    Quad t{};
    if (readAt(&t, DT_W)) setGprLo(cur().rt, signExtend32(uint32_t(t.lo)));
    MipsCpu.pc += 4;
}

void LWU() {
    if (tracing()) traceLoadStore("lwu");
    Quad t{};
    if (readAt(&t, DT_W)) setGprLo(cur().rt, t.lo);
    MipsCpu.pc += 4;
}

void LD() {
    if (tracing()) traceLoadStore("ld");
    Quad t{};
    if (readAt(&t, DT_DW)) setGprLo(cur().rt, t.lo);
    MipsCpu.pc += 4;
}

void LQ() {
    if (tracing()) traceLoadStore("lq");
    Quad t{};
    if (readAt(&t, DT_DQ)) setGpr(cur().rt, t);
    MipsCpu.pc += 4;
}

void SB() {
    if (tracing()) traceLoadStore("sb");
    writeAt(MipsCpu.gpr[cur().rt], DT_B);
    MipsCpu.pc += 4;
}

void SH() {
    if (tracing()) traceLoadStore("sh");
    writeAt(MipsCpu.gpr[cur().rt], DT_HW);
    MipsCpu.pc += 4;
}

void SW() {
    if (tracing()) traceLoadStore("sd");
    writeAt(MipsCpu.gpr[cur().rt], DT_W);
    MipsCpu.pc += 4;
}

void SD() {
    if (tracing()) traceLoadStore("sd");
    writeAt(MipsCpu.gpr[cur().rt], DT_DW);
    MipsCpu.pc += 4;
}

void SQ() {
    if (tracing()) traceLoadStore("sq");
    writeAt(MipsCpu.gpr[cur().rt], DT_DQ);
    MipsCpu.pc += 4;
}

void LWC1() {
    const DecodedInstruction& d = cur();
    if (tracing())
        traceLine("%8.8llx: %s = %8.8llx ",
                  tracePc(), fprName(d.ft), (unsigned long long)MipsCpu.fpr[d.ft].lo);
    Quad t{};
    if (readAt(&t, DT_W)) MipsCpu.fpr[d.ft].lo = uint32_t(t.lo);
    MipsCpu.pc += 4;
}

void SWC1() {
    const DecodedInstruction& d = cur();
    if (tracing())
        traceLine("%8.8llx: sdwc1 fp%d,%4llx(%s)", tracePc(), int(d.ft), (unsigned long long)d.disp,
                  gprName(d.base));
    writeAt(MipsCpu.fpr[d.ft], DT_W);
    MipsCpu.pc += 4;
}

// The unaligned loads merge part of a memory word into the register. When the
// read is refused the register is left exactly as it was: there is nothing to
// merge, and merging stale bytes would invent data the guest never stored.

void LWL() {
    if (tracing()) traceLoadStore("ldl");
    const uint32_t a = effectiveAddress();
    const uint32_t b = a & 3;
    Quad t{};
    if (readGuest(&t, DT_DW, a & ~7u, 0)) {
        const uint32_t w = (a & 4) ? uint32_t(t.lo >> 32) : uint32_t(t.lo);
        const uint32_t r = uint32_t(gprLo(cur().rt));
        const uint32_t shift = 8 * (3 - b);
        const uint32_t keep = b == 3 ? 0u : (0x00FFFFFFu >> (8 * b));
        const uint32_t merged = (r & keep) | (w << shift);
        setGprLo(cur().rt, signExtend32(merged));
    }
    MipsCpu.pc += 4;
}

void LWR() {
    if (tracing()) traceLoadStore("ldr");
    const uint32_t a = effectiveAddress();
    const uint32_t b = a & 3;
    Quad t{};
    if (readGuest(&t, DT_DW, a & ~3u, 0)) {
        const uint32_t w = uint32_t(t.lo);
        const uint64_t r = gprLo(cur().rt);
        if (b == 0) {
            setGprLo(cur().rt, signExtend32(w));
        } else {
            // Only part of the word arrives, so bits 32-63 stay as they were.
            const uint32_t keep = ~(0xFFFFFFFFu >> (8 * b));
            const uint32_t merged = (uint32_t(r) & keep) | (w >> (8 * b));
            setGprLo(cur().rt, (r & 0xFFFFFFFF00000000ull) | merged);
        }
    }
    MipsCpu.pc += 4;
}

void LDL() {
    if (tracing()) traceLoadStore("ldl");
    const uint32_t a = effectiveAddress();
    const uint32_t b = a & 7;
    Quad t{};
    if (readGuest(&t, DT_DW, a & ~7u, 0)) {
        const uint64_t r = gprLo(cur().rt);
        const uint64_t keep = 0x00FFFFFFFFFFFFFFull >> (8 * b);
        setGprLo(cur().rt, (r & keep) | (t.lo << (56 - 8 * b)));
    }
    MipsCpu.pc += 4;
}

void LDR() {
    if (tracing()) traceLoadStore("ldr");
    const uint32_t a = effectiveAddress();
    const uint32_t b = a & 7;
    Quad t{};
    if (readGuest(&t, DT_DW, a & ~7u, 0)) {
        const uint64_t r = gprLo(cur().rt);
        const uint64_t keep = ~(~0ull >> (8 * b));
        setGprLo(cur().rt, (r & keep) | (t.lo >> (8 * b)));
    }
    MipsCpu.pc += 4;
}

// The unaligned stores rewrite a whole memory word or doubleword around the
// bytes they change. When that read is refused nothing is written back: the
// bytes around the stored ones are unknown, and writing guesses over them
// would corrupt memory.

void SWL() {
    if (tracing()) traceLoadStore("sdl");
    const uint32_t a = effectiveAddress();
    const uint32_t b = a & 3;
    const uint32_t aligned = a & ~3u;
    Quad t{};
    if (readGuest(&t, DT_DW, aligned, 0)) {
        const uint32_t m = uint32_t(t.lo);
        const uint32_t r = uint32_t(gprLo(cur().rt));
        const uint32_t keep = b == 3 ? 0u : (0xFFFFFF00u << (8 * b));
        const uint32_t merged = (m & keep) | (r >> (8 * (3 - b)));
        MipsMemoryWrite(withLo((t.lo & 0xFFFFFFFF00000000ull) | merged), DT_DW, aligned, 0);
    }
    MipsCpu.pc += 4;
}

void SWR() {
    if (tracing()) traceLoadStore("sdr");
    const uint32_t a = effectiveAddress();
    const uint32_t b = a & 3;
    const uint64_t r = gprLo(cur().rt);
    if (b == 0) {
        MipsMemoryWrite(withLo(r), DT_W, a, 0);
    } else {
        const uint32_t aligned = a & ~3u;
        Quad t{};
        if (readGuest(&t, DT_W, aligned, 0)) {
            const uint32_t m = uint32_t(t.lo);
            const uint32_t keep = 0xFFFFFFFFu >> (8 * (4 - b));
            const uint32_t merged = (m & keep) | uint32_t(r << (8 * b));
            MipsMemoryWrite(withLo(merged), DT_W, aligned, 0);
        }
    }
    MipsCpu.pc += 4;
}

void SDL() {
    if (tracing()) traceLoadStore("sdl");
    const uint32_t a = effectiveAddress();
    const uint32_t b = a & 7;
    const uint64_t r = gprLo(cur().rt);
    if (b == 7) {
        MipsMemoryWrite(withLo(r), DT_DW, a - 7, 0);
    } else {
        const uint32_t aligned = a & ~7u;
        Quad t{};
        if (readGuest(&t, DT_DW, aligned, 0)) {
            const uint64_t keep = ~0ull << (8 * b + 8);
            MipsMemoryWrite(withLo((t.lo & keep) | (r >> (56 - 8 * b))), DT_DW, aligned, 0);
        }
    }
    MipsCpu.pc += 4;
}

void SDR() {
    if (tracing()) traceLoadStore("sdr");
    const uint32_t a = effectiveAddress();
    const uint32_t b = a & 7;
    const uint64_t r = gprLo(cur().rt);
    if (b == 0) {
        MipsMemoryWrite(withLo(r), DT_DW, a, 0);
    } else {
        const uint32_t aligned = a & ~7u;
        Quad t{};
        if (readGuest(&t, DT_DW, aligned, 0)) {
            const uint64_t keep = ~0ull >> (64 - 8 * b);
            MipsMemoryWrite(withLo((t.lo & keep) | (r << (8 * b))), DT_DW, aligned, 0);
        }
    }
    MipsCpu.pc += 4;
}
