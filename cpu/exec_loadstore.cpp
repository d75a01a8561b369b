// Loads and stores. Plain main RAM is moved here directly; every other address
// goes through the memory dispatchers, which route it and refuse bad ones.
#include <cstring>
#include <type_traits>
#include "cpu/cpu_internal.h"
#include "cpu/executors.h"
#include "cpu/pause.h"
#include "memory/code_watch.h"
#include "memory/r5900_memory.h"

namespace {
// Every load/store trace line has the same shape; only the mnemonic differs
// (and several mnemonics are not the instruction's own).

// A refused access pauses the CPU here as well as through the services
// record, so the CPU stops on it even where no shell filled the record in;
// the first pause recorded is kept, so the two agree.
__attribute__((noinline, cold)) void pauseOnRefusal(uint64_t base, int32_t offset, GuestAccess access) {
    const uint32_t a = uint32_t(base + uint64_t(int64_t(offset)));
    MipsCpuPause(PauseKind::RefusedAccess, nullptr, MipsLocate(a, access).address);
}

bool readGuest(Quad* dest, dataType type, uint64_t base, int32_t offset) {
    if (MipsMemoryRead(dest, type, base, offset) == 1) return true;
    pauseOnRefusal(base, offset, GuestAccess::Load);
    return false;
}

void writeGuest(const Quad& value, dataType type, uint64_t base, int32_t offset) {
    if (MipsMemoryWrite(value, type, base, offset) != 1) pauseOnRefusal(base, offset, GuestAccess::Store);
}

// Plain main RAM is moved here directly: the dispatcher's switch on the width
// is an indirect jump shared by every load, which the host mispredicts
// whenever the widths mix. Every other address goes through the dispatcher.

template <typename T>
constexpr dataType widthOf() {
    return sizeof(T) == 1 ? DT_B : sizeof(T) == 2 ? DT_HW : sizeof(T) == 4 ? DT_W : DT_DW;
}

// The effective address is the low word of base plus offset, as the
// dispatcher forms it; refused or special addresses reach the dispatcher with
// base and offset as the instruction gave them.
inline uint32_t addressOf(uint64_t base, int32_t offset) { return uint32_t(base + uint64_t(int64_t(offset))); }

// A read's bits 0-63, zero-extended, and whether it was served; returned in
// registers, so the direct moves need no stack frame.
struct Read {
    uint64_t value;
    bool ok;
};

__attribute__((noinline)) Read readDispatched(dataType type, uint64_t base, int32_t offset) {
    Quad t{};
    const bool ok = readGuest(&t, type, base, offset);
    return {t.lo, ok};
}

template <typename T>
__attribute__((always_inline)) inline Read readAt(uint64_t base, int32_t offset) {
    const uint32_t a = addressOf(base, offset);
    if (__builtin_expect(!MipsIsPlainRam(a), 0)) return readDispatched(widthOf<T>(), base, offset);
    T v;
    std::memcpy(&v, MipsRamAt(a), sizeof v);
    return {v, true};
}

template <typename T>
__attribute__((always_inline)) inline void writeAt(uint64_t base, int32_t offset, const Quad& value) {
    const uint32_t a = addressOf(base, offset);
    if (__builtin_expect(!MipsIsPlainRam(a), 0)) {
        writeGuest(value, widthOf<T>(), base, offset);
        return;
    }
    const T v = T(value.lo);
    std::memcpy(MipsRamAt(a), &v, sizeof v);
    MipsNoteRamStore(a & (MAIN_RAM_SIZE - 1), sizeof v);
}

// Aligned forms: base register plus displacement.
template <typename T>
__attribute__((always_inline)) inline Read load() {
    const DecodedInstruction& d = cur();
    return readAt<T>(gprLo(d.base), int32_t(d.disp));
}

template <typename T>
__attribute__((always_inline)) inline void store(const Quad& value) {
    const DecodedInstruction& d = cur();
    writeAt<T>(gprLo(d.base), int32_t(d.disp), value);
}

// Unaligned forms compute the aligned address themselves and pass it with
// offset 0.
uint32_t effectiveAddress() {
    const DecodedInstruction& d = cur();
    return addressOf(gprLo(d.base), int32_t(d.disp));
}

Quad withLo(uint64_t lo) { return Quad{lo, 0}; }

// The aligned loads, one per width and sign: T is the width, signed for the
// forms that sign-extend (the others keep the value zero-extended, as read).
template <Executor Self, typename T>
void loadAligned() {
    if (tracing()) traceInstruction(Self);
    using Bits = std::make_unsigned_t<T>;
    const Read r = load<Bits>();
    if (r.ok) setGprLo(cur().rt, std::is_signed_v<T> ? uint64_t(int64_t(T(Bits(r.value)))) : r.value);
    MipsCpu.pc += 4;
}

// The aligned stores, one per width: the low bytes of rt.
template <Executor Self, typename T>
void storeAligned() {
    if (tracing()) traceInstruction(Self);
    store<T>(MipsCpu.gpr[cur().rt]);
    MipsCpu.pc += 4;
}

}  // namespace

void LB() { loadAligned<LB, int8_t>(); }
void LBU() { loadAligned<LBU, uint8_t>(); }
void LH() { loadAligned<LH, int16_t>(); }
void LHU() { loadAligned<LHU, uint16_t>(); }
void LW() { loadAligned<LW, int32_t>(); }
void LWU() { loadAligned<LWU, uint32_t>(); }
void LD() { loadAligned<LD, uint64_t>(); }
void SB() { storeAligned<SB, uint8_t>(); }
void SH() { storeAligned<SH, uint16_t>(); }
void SW() { storeAligned<SW, uint32_t>(); }
void SD() { storeAligned<SD, uint64_t>(); }

// LQ and SQ move the aligned quadword that holds the address: the low four
// bits are ignored, which copy loops rely on to fetch around an unaligned
// pointer. An aligned quadword that starts in plain RAM ends there too.
void LQ() {
    if (tracing()) traceInstruction(LQ);
    const DecodedInstruction& d = cur();
    const uint32_t a = effectiveAddress() & ~15u;
    Quad t{};
    if (MipsIsPlainRam(a)) {
        std::memcpy(&t, MipsRamAt(a), sizeof t);
        setGpr(d.rt, t);
    } else if (readGuest(&t, DT_DQ, a, 0)) {
        setGpr(d.rt, t);
    }
    MipsCpu.pc += 4;
}

void SQ() {
    if (tracing()) traceInstruction(SQ);
    const DecodedInstruction& d = cur();
    const uint32_t a = effectiveAddress() & ~15u;
    if (MipsIsPlainRam(a)) {
        std::memcpy(MipsRamAt(a), &MipsCpu.gpr[d.rt], sizeof(Quad));
        MipsNoteRamStore(a & (MAIN_RAM_SIZE - 1), sizeof(Quad));
    } else {
        writeGuest(MipsCpu.gpr[d.rt], DT_DQ, a, 0);
    }
    MipsCpu.pc += 4;
}

void LWC1() {
    const DecodedInstruction& d = cur();
    if (tracing()) traceInstruction(LWC1);
    const Read r = load<uint32_t>();
    if (r.ok) MipsCpu.fpr[d.ft].lo = uint32_t(r.value);
    MipsCpu.pc += 4;
}

void SWC1() {
    const DecodedInstruction& d = cur();
    if (tracing()) traceInstruction(SWC1);
    store<uint32_t>(MipsCpu.fpr[d.ft]);
    MipsCpu.pc += 4;
}

// The unaligned loads merge part of a memory word into the register. When the
// read is refused the register is left exactly as it was: there is nothing to
// merge, and merging stale bytes would invent data the guest never stored.

void LWL() {
    if (tracing()) traceInstruction(LWL);
    const uint32_t a = effectiveAddress();
    const uint32_t b = a & 3;
    const Read got = readAt<uint64_t>(a & ~7u, 0);
    if (got.ok) {
        const uint64_t dw = got.value;
        const uint32_t w = (a & 4) ? uint32_t(dw >> 32) : uint32_t(dw);
        const uint32_t r = uint32_t(gprLo(cur().rt));
        const uint32_t shift = 8 * (3 - b);
        const uint32_t keep = b == 3 ? 0u : (0x00FFFFFFu >> (8 * b));
        const uint32_t merged = (r & keep) | (w << shift);
        setGprLo(cur().rt, signExtend32(merged));
    }
    MipsCpu.pc += 4;
}

void LWR() {
    if (tracing()) traceInstruction(LWR);
    const uint32_t a = effectiveAddress();
    const uint32_t b = a & 3;
    const Read got = readAt<uint64_t>(a & ~3u, 0);
    if (got.ok) {
        const uint64_t dw = got.value;
        const uint32_t w = uint32_t(dw);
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
    if (tracing()) traceInstruction(LDL);
    const uint32_t a = effectiveAddress();
    const uint32_t b = a & 7;
    const Read got = readAt<uint64_t>(a & ~7u, 0);
    if (got.ok) {
        const uint64_t dw = got.value;
        const uint64_t r = gprLo(cur().rt);
        const uint64_t keep = 0x00FFFFFFFFFFFFFFull >> (8 * b);
        setGprLo(cur().rt, (r & keep) | (dw << (56 - 8 * b)));
    }
    MipsCpu.pc += 4;
}

void LDR() {
    if (tracing()) traceInstruction(LDR);
    const uint32_t a = effectiveAddress();
    const uint32_t b = a & 7;
    const Read got = readAt<uint64_t>(a & ~7u, 0);
    if (got.ok) {
        const uint64_t dw = got.value;
        const uint64_t r = gprLo(cur().rt);
        const uint64_t keep = ~(~0ull >> (8 * b));
        setGprLo(cur().rt, (r & keep) | (dw >> (8 * b)));
    }
    MipsCpu.pc += 4;
}

// The unaligned stores rewrite a whole memory word or doubleword around the
// bytes they change. When that read is refused nothing is written back: the
// bytes around the stored ones are unknown, and writing guesses over them
// would corrupt memory.

void SWL() {
    if (tracing()) traceInstruction(SWL);
    const uint32_t a = effectiveAddress();
    const uint32_t b = a & 3;
    const uint32_t aligned = a & ~3u;
    const Read got = readAt<uint64_t>(aligned, 0);
    if (got.ok) {
        const uint64_t dw = got.value;
        const uint32_t m = uint32_t(dw);
        const uint32_t r = uint32_t(gprLo(cur().rt));
        const uint32_t keep = b == 3 ? 0u : (0xFFFFFF00u << (8 * b));
        const uint32_t merged = (m & keep) | (r >> (8 * (3 - b)));
        writeAt<uint64_t>(aligned, 0, withLo((dw & 0xFFFFFFFF00000000ull) | merged));
    }
    MipsCpu.pc += 4;
}

void SWR() {
    if (tracing()) traceInstruction(SWR);
    const uint32_t a = effectiveAddress();
    const uint32_t b = a & 3;
    const uint64_t r = gprLo(cur().rt);
    if (b == 0) {
        writeAt<uint32_t>(a, 0, withLo(r));
    } else {
        const uint32_t aligned = a & ~3u;
        const Read got = readAt<uint32_t>(aligned, 0);
        if (got.ok) {
            const uint64_t word = got.value;
            const uint32_t m = uint32_t(word);
            const uint32_t keep = 0xFFFFFFFFu >> (8 * (4 - b));
            const uint32_t merged = (m & keep) | uint32_t(r << (8 * b));
            writeAt<uint32_t>(aligned, 0, withLo(merged));
        }
    }
    MipsCpu.pc += 4;
}

void SDL() {
    if (tracing()) traceInstruction(SDL);
    const uint32_t a = effectiveAddress();
    const uint32_t b = a & 7;
    const uint64_t r = gprLo(cur().rt);
    if (b == 7) {
        writeAt<uint64_t>(a - 7, 0, withLo(r));
    } else {
        const uint32_t aligned = a & ~7u;
        const Read got = readAt<uint64_t>(aligned, 0);
        if (got.ok) {
            const uint64_t dw = got.value;
            const uint64_t keep = ~0ull << (8 * b + 8);
            writeAt<uint64_t>(aligned, 0, withLo((dw & keep) | (r >> (56 - 8 * b))));
        }
    }
    MipsCpu.pc += 4;
}

void SDR() {
    if (tracing()) traceInstruction(SDR);
    const uint32_t a = effectiveAddress();
    const uint32_t b = a & 7;
    const uint64_t r = gprLo(cur().rt);
    if (b == 0) {
        writeAt<uint64_t>(a, 0, withLo(r));
    } else {
        const uint32_t aligned = a & ~7u;
        const Read got = readAt<uint64_t>(aligned, 0);
        if (got.ok) {
            const uint64_t dw = got.value;
            const uint64_t keep = ~0ull >> (64 - 8 * b);
            writeAt<uint64_t>(aligned, 0, withLo((dw & keep) | (r << (8 * b))));
        }
    }
    MipsCpu.pc += 4;
}
