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

// The main RAM bytes at `base` + `disp`.
Xbyak::Address ramAt(Ctx& c, uint32_t bytes, const Xbyak::Reg64& base, int32_t disp) {
    const Xbyak::RegExp at = r13 + base + disp;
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
    // A base known to be a sign-extended word, held whole: where the address
    // is plain main RAM its value is the address less the displacement, and
    // the load may take it straight from the base, a step sooner than from
    // the tested sum (which matters when each load's address is the last
    // one's value, as in a walk down a list).
    const bool fromBase = d.base != 0 && isSext(c, d.base) && !isNarrow(c, d.base);
    const uint64_t dirtyBefore = c.regs.dirty, narrowBefore = c.regs.narrow;
    if (d.rt != 0) {
        const Xbyak::Reg64 h = dstReg(c, d.rt);
        auto loadFrom = [&c, h](const Xbyak::Address& at) {
            switch (Bytes) {
            case 1: if (E == Ext::Sign) c.g.movsx(h, at); else c.g.movzx(h.cvt32(), at); break;
            case 2: if (E == Ext::Sign) c.g.movsx(h, at); else c.g.movzx(h.cvt32(), at); break;
            case 4: if (E == Ext::Sign) c.g.movsxd(h, at); else c.g.mov(h.cvt32(), at); break;
            default: c.g.mov(h, at); break;
            }
        };
        if (fromBase) {
            // The kernel segment's addresses (the base is negative there)
            // load from the tested sum, out of line.
            Xbyak::Label& secondLook = c.label();
            g.cmp(ecx, MAIN_RAM_SIZE - kPlainStart);
            g.jae(secondLook, NEAR);
            loadFrom(ramAt(c, Bytes, lowReg(c, d.base), int32_t(d.disp)));
            const Xbyak::Address fromSum = ramByte(c, Bytes);
            c.cold.push_back([&c, &secondLook, &slow, &join, loadFrom, fromSum] {
                c.g.L(secondLook);
                c.g.and_(ecx, 0x7FFFFFFFu);
                c.g.cmp(ecx, MAIN_RAM_SIZE - kPlainStart);
                c.g.jae(slow, NEAR);
                loadFrom(fromSum);
                c.g.jmp(join, NEAR);
            });
        } else {
            checkPlainRam(c, slow);
            loadFrom(ramByte(c, Bytes));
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

// A store that landed on a watched page: the registers stored, the
// translations told, and the block left when that dropped translations
// (`after`: the path with the store done), else on at `join`.
void emitReport(Ctx& c, Xbyak::Label& join, const Insn& insn, const Where& w, const PathState& after,
                const RegCache& state, uint32_t length) {
    emitWriteBack(c, state);
    c.g.lea(edi, c.g.ptr[rcx + int32_t(kPlainStart)]);
    c.g.mov(esi, length);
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
}

// The page byte of a store at ecx + kPlainStart, tested at `near`.
void emitNews(Ctx& c, Xbyak::Label& near, Xbyak::Label& join, const Insn& insn, const Where& w,
              const PathState& after, const RegCache& state, uint32_t length) {
    c.g.L(near);
    c.g.mov(edx, ecx);
    c.g.shr(edx, CODE_WATCH_PAGE_BITS);
    c.g.cmp(c.g.byte[rbx + rdx + (watchDistance + int32_t(kPlainStart >> CODE_WATCH_PAGE_BITS))], 0);
    c.g.je(join, NEAR);
    emitReport(c, join, insn, w, after, state, length);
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
        emitNews(c, near, join, insn, w, after, state, Bytes);
    });
    return true;
}

// The same test made in line, for the stores that have no fast window:
// `length` bytes stored at the main RAM offset ecx + kPlainStart.
void testWatched(Ctx& c, const Insn& in, const Where& w, Xbyak::Label& join, uint32_t length) {
    Xbyak::Label& near = c.label();
    c.g.mov(edx, ecx);
    c.g.shr(edx, CODE_WATCH_PAGE_BITS);
    c.g.cmp(c.g.byte[rbx + rdx + (watchDistance + int32_t(kPlainStart >> CODE_WATCH_PAGE_BITS))], 0);
    c.g.jne(near, NEAR);
    PathState after = c.path;
    after.instrs += 1;
    const RegCache state = c.regs;
    c.cold.push_back([&c, &near, &join, in, w, after, state, length] {
        c.g.L(near);
        emitReport(c, join, in, w, after, state, length);
    });
}

// A store made in line when its address is plain main RAM: `write` puts the
// bytes there (ecx holds the address minus kPlainStart, as checkPlainRam
// leaves it) and the code watch hears of `length` bytes; any other address
// goes to the executor, out of line. Whatever registers the store reads are
// taken by the caller before, so that the cache state is the same at the
// branch to the executor and at the join.
template <typename Write>
bool plainStore(Ctx& c, const Insn& in, const Where& w, uint32_t length, Write write) {
    Xbyak::Label& slow = c.label();
    Xbyak::Label& join = c.label();
    effectiveAddress(c, *in.d);
    checkPlainRam(c, slow);
    write();
    testWatched(c, in, w, join, length);
    c.g.L(join);
    emitSlowPath(c, in, w, slow, join, c.regs, ~uint64_t(0));
    return true;
}

// The unaligned forms: the aligned word (doubleword) around the address,
// merged with rt by shifts of 8 x the address's low bits, as the executors
// merge them, the address tested as theirs is (the aligned one lies in the
// same window). Left: the shift counts down from the top, 8 x (3 - b) or
// 8 x (7 - b); right: up from 0, 8 x b.
enum class Part : uint8_t { WordLeft, WordRight, DoubleLeft, DoubleRight };

constexpr bool isWord(Part p) { return p == Part::WordLeft || p == Part::WordRight; }
constexpr bool isLeft(Part p) { return p == Part::WordLeft || p == Part::DoubleLeft; }

// rax (eax) = the aligned word or doubleword at ecx + kPlainStart; cl = the
// merge's shift.
template <Part P>
void readAligned(Ctx& c) {
    auto& g = c.g;
    const uint32_t low = isWord(P) ? 3 : 7;
    g.mov(edx, ecx);
    g.and_(edx, ~low);
    if (isWord(P)) g.mov(eax, g.dword[r13 + rdx + int32_t(kPlainStart)]);
    else g.mov(rax, g.qword[r13 + rdx + int32_t(kPlainStart)]);
    if (isLeft(P)) g.not_(ecx);
    g.and_(ecx, low);
    g.shl(ecx, 3);
}

// rdx (edx) = the bytes of the old value that stay: all ones shifted by cl
// the way the arriving bytes are shifted (`Up`: toward bit 63), inverted.
template <Part P, bool Up>
void keptBytes(Ctx& c) {
    auto& g = c.g;
    const Xbyak::Reg r = isWord(P) ? Xbyak::Reg(edx) : Xbyak::Reg(rdx);
    g.mov(r, isWord(P) ? uint64_t(0xFFFFFFFFu) : ~uint64_t(0));
    if (Up) g.shl(r, cl);
    else g.shr(r, cl);
    g.not_(r);
}

// LWL, LWR, LDL, LDR. rt's old value is merged, so its host register is
// taken, as a load's destination, before the address test (see load).
template <Part P>
bool loadPart(Ctx& c, const Insn& in, const Where& w) {
    const DecodedInstruction& d = *in.d;
    auto& g = c.g;
    Xbyak::Label& slow = c.label();
    Xbyak::Label& join = c.label();
    effectiveAddress(c, d);
    const uint64_t dirtyBefore = c.regs.dirty, narrowBefore = c.regs.narrow;
    const bool wasKnown = isKnown(c, d.rt), wasSext = isSext(c, d.rt);
    if (d.rt == 0) {
        checkPlainRam(c, slow);   // nothing to merge into: only a refused address matters
        g.L(join);
        emitSlowPath(c, in, w, slow, join, c.regs, ~uint64_t(0));
        return true;
    }
    // LWL reads rt's low word only; the others keep its upper word or all of it.
    if (P == Part::WordLeft) lowReg(c, d.rt);
    else srcReg(c, d.rt);
    const Xbyak::Reg64 h = dstReg(c, d.rt);
    checkPlainRam(c, slow);
    readAligned<P>(c);
    Xbyak::Label whole, merged;
    switch (P) {
    case Part::WordLeft:
        g.shl(eax, cl);
        keptBytes<P, true>(c);
        g.and_(edx, h.cvt32());
        g.or_(eax, edx);
        g.mov(h.cvt32(), eax);
        break;
    case Part::WordRight:
        // The whole word, sign-extended, at b = 0; else only the low word's
        // lower bytes change and bits 32-63 stay.
        g.jz(whole, Xbyak::CodeGenerator::T_SHORT);
        g.shr(eax, cl);
        keptBytes<P, false>(c);
        g.and_(edx, h.cvt32());
        g.or_(edx, eax);
        g.shr(h, 32);
        g.shl(h, 32);
        g.or_(h, rdx);
        g.jmp(merged, Xbyak::CodeGenerator::T_SHORT);
        g.L(whole);
        g.movsxd(h, eax);
        g.L(merged);
        break;
    case Part::DoubleLeft:
    case Part::DoubleRight:
        if (P == Part::DoubleLeft) g.shl(rax, cl);
        else g.shr(rax, cl);
        keptBytes<P, P == Part::DoubleLeft>(c);
        g.and_(rdx, h);
        g.or_(rax, rdx);
        g.mov(h, rax);
        break;
    }
    g.L(join);
    RegCache atBranch = c.regs;
    atBranch.narrow |= narrowBefore & dirtyBefore & (uint64_t(1) << d.rt);
    emitSlowPath(c, in, w, slow, join, atBranch, dirtyBefore);
    if (P == Part::WordLeft) {
        setNarrow(c, d.rt);
        setKnown(c, d.rt, true);
    } else if (P == Part::WordRight) {
        // Bit 31 arrives with the word at b = 0 and stays otherwise.
        setSext(c, d.rt, wasSext);
        setKnown(c, d.rt, wasKnown || wasSext);
    } else {
        setKnown(c, d.rt, false);
    }
    return true;
}

// SWL, SWR, SDL, SDR: the aligned word (doubleword) read, merged and
// written back; reported to the code watch as the executors report it
// (SWL as the doubleword it rewrites, SWR as a word).
template <Part P>
bool storePart(Ctx& c, const Insn& in, const Where& w) {
    const DecodedInstruction& d = *in.d;
    auto& g = c.g;
    const Xbyak::Reg64 v = d.rt == 0 ? rax : isWord(P) ? lowReg(c, d.rt) : srcReg(c, d.rt);
    return plainStore(c, in, w, P == Part::WordRight ? 4 : 8, [&] {
        readAligned<P>(c);
        keptBytes<P, !isLeft(P)>(c);
        if (isWord(P)) g.and_(eax, edx);
        else g.and_(rax, rdx);
        if (d.rt != 0) {
            // r0's bytes are zeros: nothing to add.
            if (isWord(P)) g.mov(edx, v.cvt32());
            else g.mov(rdx, v);
            const Xbyak::Reg r = isWord(P) ? Xbyak::Reg(edx) : Xbyak::Reg(rdx);
            if (isLeft(P)) g.shr(r, cl);
            else g.shl(r, cl);
            if (isWord(P)) g.or_(eax, edx);
            else g.or_(rax, rdx);
        }
        // The aligned address again (cl took the address's register).
        const int32_t disp = int32_t(d.disp) - int32_t(kPlainStart);
        if (d.base == 0) g.mov(ecx, uint32_t(disp));
        else g.lea(ecx, g.ptr[baseReg(c, d.base) + disp]);
        g.and_(ecx, 0x7FFFFFFFu & ~(isWord(P) ? 3u : 7u));
        if (isWord(P)) g.mov(g.dword[r13 + rcx + int32_t(kPlainStart)], eax);
        else g.mov(g.qword[r13 + rcx + int32_t(kPlainStart)], rax);
    });
}

// LQ and SQ: the aligned quadword holding the address (its low four bits
// ignored, as the executors ignore them). The cache holds bits 0-63 of rt;
// bits 64-127 live in the CPU record, which LQ writes and SQ reads directly.
bool eLQ(Ctx& c, const Insn& in, const Where& w) {
    const DecodedInstruction& d = *in.d;
    auto& g = c.g;
    Xbyak::Label& slow = c.label();
    Xbyak::Label& join = c.label();
    effectiveAddress(c, d);
    const uint64_t dirtyBefore = c.regs.dirty, narrowBefore = c.regs.narrow;
    if (d.rt == 0) {
        checkPlainRam(c, slow);
        g.L(join);
        emitSlowPath(c, in, w, slow, join, c.regs, ~uint64_t(0));
        return true;
    }
    const Xbyak::Reg64 h = dstReg(c, d.rt);
    checkPlainRam(c, slow);
    g.and_(ecx, ~15u);
    g.mov(h, g.qword[r13 + rcx + int32_t(kPlainStart)]);
    g.mov(rax, g.qword[r13 + rcx + int32_t(kPlainStart + 8)]);
    g.mov(g.qword[rbx + gprOffset(d.rt, true)], rax);
    g.L(join);
    RegCache atBranch = c.regs;
    atBranch.narrow |= narrowBefore & dirtyBefore & (uint64_t(1) << d.rt);
    emitSlowPath(c, in, w, slow, join, atBranch, dirtyBefore);
    setKnown(c, d.rt, false);
    return true;
}

bool eSQ(Ctx& c, const Insn& in, const Where& w) {
    const DecodedInstruction& d = *in.d;
    auto& g = c.g;
    const Xbyak::Reg64 v = d.rt == 0 ? rax : srcReg(c, d.rt);
    return plainStore(c, in, w, 16, [&] {
        g.and_(ecx, ~15u);
        if (d.rt == 0) g.mov(g.qword[r13 + rcx + int32_t(kPlainStart)], 0);
        else g.mov(g.qword[r13 + rcx + int32_t(kPlainStart)], v);
        g.mov(rax, g.qword[rbx + gprOffset(d.rt, true)]);
        g.mov(g.qword[r13 + rcx + int32_t(kPlainStart + 8)], rax);
    });
}

// LWC1 and SWC1: bits 0-31 of the FPU register, which the register cache
// does not hold; a load clears bits 32-63 as the executor does.
bool eLWC1(Ctx& c, const Insn& in, const Where& w) {
    const DecodedInstruction& d = *in.d;
    Xbyak::Label& slow = c.label();
    Xbyak::Label& join = c.label();
    effectiveAddress(c, d);
    checkPlainRam(c, slow);
    c.g.mov(eax, ramByte(c, 4));
    c.g.mov(c.g.qword[rbx + fprOffset(d.ft)], rax);
    c.g.L(join);
    emitSlowPath(c, in, w, slow, join, c.regs, ~uint64_t(0));
    return true;
}

bool eSWC1(Ctx& c, const Insn& in, const Where& w) {
    const uint32_t ft = in.d->ft;
    return plainStore(c, in, w, 4, [&] {
        c.g.mov(eax, c.g.dword[rbx + fprOffset(ft)]);
        c.g.mov(ramByte(c, 4), eax);
    });
}

const EmitterRow kMemory[] = {
    {Translation::LB, load<1, Ext::Sign>},  {Translation::LBU, load<1, Ext::Zero>}, {Translation::LH, load<2, Ext::Sign>},
    {Translation::LHU, load<2, Ext::Zero>}, {Translation::LW, load<4, Ext::Sign>},  {Translation::LWU, load<4, Ext::Zero>},
    {Translation::LD, load<8, Ext::Zero>},  {Translation::SB, storeValue<1>},       {Translation::SH, storeValue<2>},
    {Translation::SW, storeValue<4>},       {Translation::SD, storeValue<8>},
    {Translation::LWL, loadPart<Part::WordLeft>},     {Translation::LWR, loadPart<Part::WordRight>},
    {Translation::LDL, loadPart<Part::DoubleLeft>},   {Translation::LDR, loadPart<Part::DoubleRight>},
    {Translation::SWL, storePart<Part::WordLeft>},    {Translation::SWR, storePart<Part::WordRight>},
    {Translation::SDL, storePart<Part::DoubleLeft>},  {Translation::SDR, storePart<Part::DoubleRight>},
    {Translation::LWC1, eLWC1},                       {Translation::SWC1, eSWC1},
    {Translation::LQ, eLQ},                           {Translation::SQ, eSQ},
};

}  // namespace

void addMemoryEmitters(EmitterTable& table) {
    addEmitterRows(table, kMemory);
}

}  // namespace jit
