// Loads and stores of plain main RAM as host code. Any other address takes
// the slow path, where the instruction's executor does the whole access
// through the memory dispatchers. A store into a watched page reports
// itself, so that translations of the words it changed are dropped.
#include "cpu/jit/jit_internal.h"
#include "cpu/executors.h"
#include "memory/code_watch.h"
#include "memory/r5900_memory.h"

namespace jit {

using namespace Xbyak::util;

namespace {

constexpr auto NEAR = Xbyak::CodeGenerator::T_NEAR;

// The first byte of main RAM a plain access may touch.
constexpr uint32_t kPlainStart = 0x00100000;

// A base register: an address needs only its low word.
Xbyak::Reg64 baseReg(Ctx& c, uint32_t base) { return lowReg(c, base); }

// ecx = the effective address minus kPlainStart; the code after
// checkPlainRam runs only when the address is plain main RAM
// (MipsIsPlainRam), with the main RAM offset at ecx + kPlainStart.
void effectiveAddress(Ctx& c, const DecodedInstruction& d) {
    auto& g = c.g;
    const int32_t disp = int32_t(d.disp) - int32_t(kPlainStart);
    if (d.base == 0) g.mov(ecx, uint32_t(disp));
    else g.lea(ecx, g.ptr[baseReg(c, d.base) + disp]);
}

// One compare serves the addresses programs use most, those of the first
// RAM window; the cached kernel segment takes a second look out of line:
// with x the address without bit 31, (a - 0x100000) & 0x7FFFFFFF is
// x - 0x100000 taken modulo 2^31, below 0x1F00000 exactly when x lies in
// 0x100000-0x1FFFFFF.
void checkPlainRam(Ctx& c, Xbyak::Label& slow) {
    Xbyak::Label& secondLook = c.label();
    Xbyak::Label& plain = c.label();
    c.g.cmp(ecx, MAIN_RAM_SIZE - kPlainStart);
    c.g.jae(secondLook, NEAR);
    c.g.L(plain);
    c.cold.push_back([&c, &secondLook, &plain, &slow] {
        c.g.L(secondLook);
        c.g.and_(ecx, 0x7FFFFFFFu);
        c.g.cmp(ecx, MAIN_RAM_SIZE - kPlainStart);
        c.g.jae(slow, NEAR);
        c.g.jmp(plain, NEAR);
    });
}

// The main RAM bytes at rcx + `from` (rcx the address minus `from`).
Xbyak::Address ramByte(Ctx& c, uint32_t bytes, uint32_t from = kPlainStart) {
    const Xbyak::RegExp at = r13 + rcx + int32_t(from);
    switch (bytes) {
    case 1: return c.g.byte[at];
    case 2: return c.g.word[at];
    case 4: return c.g.dword[at];
    default: return c.g.qword[at];
    }
}

enum class Ext : uint8_t { Sign, Zero };

// A load takes its destination's host register before the address test,
// so that the slow path's state is the one at the join; that register holds
// nothing yet where the test branches, so the slow path stores it only if it
// held the old value dirty.
template <uint32_t Bytes, Ext E>
bool load(Ctx& c, const Insn& in, const Where& w) {
    const DecodedInstruction& d = *in.d;
    auto& g = c.g;
    Xbyak::Label& slow = c.label();
    Xbyak::Label& join = c.label();
    effectiveAddress(c, d);
    const uint64_t dirtyBefore = c.regs.dirty, narrowBefore = c.regs.narrow;
    if (d.rt != 0) {
        const Xbyak::Reg64 h = dstReg(c, d.rt);
        checkPlainRam(c, slow);
        const Xbyak::Address at = ramByte(c, Bytes);
        switch (Bytes) {
        case 1: if (E == Ext::Sign) g.movsx(h, at); else g.movzx(h.cvt32(), at); break;
        case 2: if (E == Ext::Sign) g.movsx(h, at); else g.movzx(h.cvt32(), at); break;
        case 4: if (E == Ext::Sign) g.movsxd(h, at); else g.mov(h.cvt32(), at); break;
        default: g.mov(h, at); break;
        }
    } else {
        checkPlainRam(c, slow);   // nothing to load: only a refused address matters
    }
    g.L(join);
    // Where the test branches, the mapping is the one at the join (dstReg may
    // have moved a register out), and rt is dirty only if it was before, and
    // narrow if it was before: it still holds its old value there.
    RegCache atBranch = c.regs;
    atBranch.narrow |= narrowBefore & dirtyBefore & (uint64_t(1) << d.rt) & ~uint64_t(1);
    emitSlowPath(c, in, w, slow, join, atBranch, dirtyBefore);
    // Past the join the load was served (a refused one pauses and leaves), so
    // a word or narrower value is extended into a uniform upper word, and
    // but for LWU's a sign-extended one.
    if (d.rt != 0) {
        setKnown(c, d.rt, Bytes < 8);
        setSext(c, d.rt, Bytes < 4 || (Bytes == 4 && E == Ext::Sign));
    }
    return true;
}

// The page byte of the first stored byte tells whether the store may touch
// translated words (see memory/code_watch.h).
void noteStore(uint32_t offset, uint32_t length) {
    if (MipsCodeWritten) MipsCodeWritten(offset, length);
}

template <uint32_t Bytes>
void storeBytes(Ctx& c, const Xbyak::Address& at, const Xbyak::Reg64& v, bool zero) {
    if (zero) {
        c.g.mov(at, 0);
        return;
    }
    switch (Bytes) {
    case 1: c.g.mov(at, v.cvt8()); break;
    case 2: c.g.mov(at, v.cvt16()); break;
    case 4: c.g.mov(at, v.cvt32()); break;
    default: c.g.mov(at, v); break;
    }
}

// Only pages of the decoded table can hold translated words: stores outside
// them, and outside the page before them (whose stores may run into them),
// need no page byte. The zone, as main RAM offsets [lo, hi).
void codeZone(uint32_t& lo, uint32_t& hi) {
    const uint32_t start = uint32_t(table.range.start & (MAIN_RAM_SIZE - 1));
    const uint32_t first = start >> CODE_WATCH_PAGE_BITS;
    const uint32_t last = (start + table.range.count * 4 - 1) >> CODE_WATCH_PAGE_BITS;
    lo = (first > 0 ? first - 1 : 0) << CODE_WATCH_PAGE_BITS;
    hi = (last + 1) << CODE_WATCH_PAGE_BITS;
}

// A store: the value in main RAM, then news of it for the translations when
// it lands near the program's code. Where the code opens the plain RAM
// window (as the usual link puts it), one compare tells a store beyond the
// code zone; the rest goes out of line, where the whole test is made.
template <uint32_t Bytes>
bool storeValue(Ctx& c, const Insn& in, const Where& w) {
    static_assert(kPlainStart % (1u << CODE_WATCH_PAGE_BITS) == 0, "the page index folds the offset");
    const DecodedInstruction& d = *in.d;
    auto& g = c.g;
    Xbyak::Label& slow = c.label();
    Xbyak::Label& join = c.label();
    Xbyak::Label& near = c.label();
    // Narrower than a doubleword, the stored bytes are the low word's.
    const Xbyak::Reg64 v = d.rt == 0 ? rdx : Bytes < 8 ? lowReg(c, d.rt) : srcReg(c, d.rt);
    uint32_t lo, hi;
    codeZone(lo, hi);
    const bool codeFirst = lo <= kPlainStart && hi < MAIN_RAM_SIZE;
    const uint32_t fastStart = hi > kPlainStart ? hi : kPlainStart;
    Xbyak::Label& outOfLine = c.label();
    if (codeFirst) {
        // ecx = the address minus fastStart.
        const int32_t disp = int32_t(d.disp) - int32_t(fastStart);
        if (d.base == 0) g.mov(ecx, uint32_t(disp));
        else g.lea(ecx, g.ptr[baseReg(c, d.base) + disp]);
        g.cmp(ecx, MAIN_RAM_SIZE - fastStart);
        g.jae(outOfLine, NEAR);
        storeBytes<Bytes>(c, ramByte(c, Bytes, fastStart), v, d.rt == 0);
    } else {
        effectiveAddress(c, d);
        checkPlainRam(c, slow);
        storeBytes<Bytes>(c, ramByte(c, Bytes), v, d.rt == 0);
        g.lea(edx, g.ptr[rcx + int32_t(kPlainStart - lo)]);
        g.cmp(edx, hi - lo);
        g.jb(near, NEAR);
    }
    g.L(join);
    emitSlowPath(c, in, w, slow, join, c.regs, ~uint64_t(0));
    // The store is done; only the translations need news of it. The path
    // state is the one after this instruction, which completed.
    PathState after = c.path;
    after.instrs += 1;
    const Insn insn = in;
    const RegCache state = c.regs;
    const uint32_t rt = d.rt;
    c.cold.push_back([&c, &near, &join, &slow, &outOfLine, w, after, insn, state, codeFirst, fastStart, v, rt] {
        if (codeFirst) {
            // Below the fast window or outside it: back to the address minus
            // kPlainStart, and the test of every other store.
            c.g.L(outOfLine);
            c.g.add(ecx, fastStart - kPlainStart);
            c.g.and_(ecx, 0x7FFFFFFFu);
            c.g.cmp(ecx, MAIN_RAM_SIZE - kPlainStart);
            c.g.jae(slow, NEAR);
            storeBytes<Bytes>(c, ramByte(c, Bytes), v, rt == 0);
        }
        c.g.L(near);
        c.g.mov(edx, ecx);
        c.g.shr(edx, CODE_WATCH_PAGE_BITS);
        c.g.cmp(c.g.byte[rbx + rdx + (watchDistance + int32_t(kPlainStart >> CODE_WATCH_PAGE_BITS))], 0);
        c.g.je(join, NEAR);
        emitWriteBack(c, state);
        c.g.lea(edi, c.g.ptr[rcx + int32_t(kPlainStart)]);
        c.g.mov(esi, Bytes);
        c.g.mov(rax, reinterpret_cast<uintptr_t>(&noteStore));
        c.g.call(rax);
        Xbyak::Label& broke = c.label();
        c.g.cmp(c.g.byte[rtAt(offsetof(Runtime, breakRequested))], 0);
        c.g.jne(broke, NEAR);
        emitReload(c, state);
        c.g.jmp(join, NEAR);
        c.g.L(broke);
        emitLastExecuted(c, insn);
        if (w.takenSlot) emitSetPcToTarget(c, w);
        else {
            c.g.mov(rax, w.nextPc);
            c.g.mov(c.g.qword[rbx + OFF_PC], rax);
        }
        emitExitOther(c, after, EXIT_OTHER);
    });
    return true;
}

struct MemRow {
    Translation row;
    EmitFn emit;
};

const MemRow kMemory[] = {
    {Translation::LB, load<1, Ext::Sign>},  {Translation::LBU, load<1, Ext::Zero>}, {Translation::LH, load<2, Ext::Sign>},
    {Translation::LHU, load<2, Ext::Zero>}, {Translation::LW, load<4, Ext::Sign>},  {Translation::LWU, load<4, Ext::Zero>},
    {Translation::LD, load<8, Ext::Zero>},  {Translation::SB, storeValue<1>},       {Translation::SH, storeValue<2>},
    {Translation::SW, storeValue<4>},       {Translation::SD, storeValue<8>},
};

}  // namespace

void addMemoryEmitters(EmitterTable& table) {
    for (const MemRow& r : kMemory) table[size_t(r.row)] = r.emit;
}

}  // namespace jit
