// The register cache: guest registers kept in host registers from their
// first use in a block to its end, written back into the CPU record only
// where something else may read the record.
#include "cpu/jit/jit_internal.h"

namespace jit {

using namespace Xbyak::util;

namespace {

// A call out may lose the caller-saved ones and change any guest register:
// the cache is written back before and forgotten or reloaded after.
const Xbyak::Reg64 kPool[kPoolSize] = {rsi, rdi, r8, r9, r10, r11, rbp, r14, r15};

// Guest register r's place in the CPU record, made once for every r (an
// address operand is costly to build, and the cache asks for one often).
const Xbyak::Address& home(uint32_t r) {
    static const std::vector<Xbyak::Address> homes = [] {
        std::vector<Xbyak::Address> a;
        a.reserve(kGuestRegs);
        for (uint32_t g = 0; g < kGuestRegs; ++g) a.push_back(Xbyak::util::qword[rbx + gprOffset(g)]);
        return a;
    }();
    return homes[r];
}

void touch(RegCache& s, int slot) { s.lastUse[size_t(slot)] = ++s.clock; }

// Bits 32-63 of a narrow register's host register made the copies of bit 31.
void extend(Ctx& c, int slot) { c.g.movsxd(kPool[slot], kPool[slot].cvt32()); }

// Guest register r (in `slot`) into the CPU record, extended first when it
// is narrow; the state is not changed.
void store(Ctx& c, const RegCache& s, int slot) {
    const int8_t r = s.guestIn[size_t(slot)];
    if ((s.narrow >> r) & 1) extend(c, slot);
    c.g.mov(home(uint32_t(r)), kPool[slot]);
}

// How soon guest register r is named again, from the word being emitted on:
// 0 when that word names it, kNever when no word after it does.
constexpr size_t kNever = ~size_t(0);
size_t nextNamed(const Ctx& c, uint32_t r) {
    if (c.names.size() <= 64) {
        const uint64_t later = c.at < 64 ? c.namedAt[r] >> c.at : 0;
        return later ? size_t(__builtin_ctzll(later)) : kNever;
    }
    for (size_t k = c.at; k < c.names.size(); ++k)
        if ((c.names[k] >> r) & 1) return k - c.at;
    return kNever;
}

// Whether slot k is a better one to give up than slot `best`: its register
// is named again later; or as late, and never again, and it is clean where
// the other is dirty (it need not be stored); or else used longer ago.
bool betterToGiveUp(const Ctx& c, int k, size_t nextK, int best, size_t nextBest) {
    const RegCache& s = c.regs;
    if (nextK != nextBest) return nextK > nextBest;
    if (nextK == kNever) {
        const bool dirtyK = (s.dirty >> s.guestIn[size_t(k)]) & 1, dirtyBest = (s.dirty >> s.guestIn[size_t(best)]) & 1;
        if (dirtyK != dirtyBest) return !dirtyK;
    }
    return s.lastUse[size_t(k)] < s.lastUse[size_t(best)];
}

// A slot for guest register r, which is not cached: a free one, or the one
// best given up (the registers of the word being emitted, named by it or
// touched last, stay).
int takeSlot(Ctx& c, uint32_t r) {
    RegCache& s = c.regs;
    const bool planned = c.at < c.names.size();
    int best = -1;
    size_t bestNext = 0;
    for (int k = 0; k < kPoolSize; ++k) {
        const int8_t g = s.guestIn[size_t(k)];
        if (g < 0) {
            best = k;
            break;
        }
        const bool thisWord = s.lastUse[size_t(k)] > c.wordStart;
        const size_t next = planned && !thisWord ? nextNamed(c, uint32_t(g)) : 0;
        if (best < 0 || betterToGiveUp(c, k, next, best, bestNext)) {
            best = k;
            bestNext = next;
        }
    }
    const int8_t old = s.guestIn[size_t(best)];
    if (old >= 0) {
        if ((s.dirty >> old) & 1) store(c, s, best);
        s.dirty &= ~(uint64_t(1) << old);
        s.narrow &= ~(uint64_t(1) << old);
        s.slotOf[size_t(old)] = -1;
    }
    s.guestIn[size_t(best)] = int8_t(r);
    s.slotOf[r] = int8_t(best);
    touch(s, best);
    return best;
}

}  // namespace

void regsReset(RegCache& r) {
    r.slotOf.fill(-1);
    r.guestIn.fill(-1);
    r.lastUse.fill(0);
    r.dirty = 0;
    r.narrow = 0;
    r.sext = 0;
    r.clock = 0;
}

void handOverNormalize(HandOver& h) {
    RegCache& s = h.regs;
    std::array<uint32_t, kPoolSize> rank{};
    for (int k = 0; k < kPoolSize; ++k) {
        if (s.guestIn[size_t(k)] < 0) {
            s.lastUse[size_t(k)] = 0;
            continue;
        }
        for (int j = 0; j < kPoolSize; ++j)
            if (s.guestIn[size_t(j)] >= 0 && s.lastUse[size_t(j)] < s.lastUse[size_t(k)]) ++rank[size_t(k)];
    }
    for (int k = 0; k < kPoolSize; ++k)
        if (s.guestIn[size_t(k)] >= 0) s.lastUse[size_t(k)] = rank[size_t(k)] + 1;
    s.clock = kPoolSize + 1;
    const uint64_t regs = (uint64_t(1) << kGuestRegs) - 1;
    s.dirty &= regs;
    s.narrow &= s.dirty;
    // A sign-extended value has a uniform upper word.
    s.sext = (s.sext | s.narrow) & regs & ~uint64_t(1);
    h.known |= 1 | s.sext;
}

bool handOverSame(const HandOver& a, const HandOver& b) {
    return a.known == b.known && a.regs.dirty == b.regs.dirty && a.regs.narrow == b.regs.narrow &&
           a.regs.sext == b.regs.sext && a.regs.guestIn == b.regs.guestIn && a.regs.lastUse == b.regs.lastUse;
}

bool handOverEmpty(const HandOver& h) {
    for (int8_t r : h.regs.guestIn)
        if (r >= 0) return false;
    return (h.known | 1) == 1;
}

Xbyak::Reg64 lowReg(Ctx& c, uint32_t r) {
    int slot = c.regs.slotOf[r];
    if (slot >= 0) {
        touch(c.regs, slot);
        return kPool[slot];
    }
    slot = takeSlot(c, r);
    c.g.mov(kPool[slot], home(r));
    return kPool[slot];
}

Xbyak::Reg64 srcReg(Ctx& c, uint32_t r) {
    const Xbyak::Reg64 h = lowReg(c, r);
    if (isNarrow(c, r)) {
        extend(c, c.regs.slotOf[r]);
        c.regs.narrow &= ~(uint64_t(1) << r);
    }
    return h;
}

Xbyak::Reg64 dstReg(Ctx& c, uint32_t r) {
    int slot = c.regs.slotOf[r];
    if (slot >= 0) touch(c.regs, slot);
    else slot = takeSlot(c, r);
    markDirty(c, r);
    return kPool[slot];
}

Xbyak::Reg64 operand(Ctx& c, uint32_t r, const Xbyak::Reg64& zero) {
    if (r != 0) return srcReg(c, r);
    c.g.xor_(zero.cvt32(), zero.cvt32());
    return zero;
}

Xbyak::Reg64 lowOperand(Ctx& c, uint32_t r, const Xbyak::Reg64& zero) {
    if (r != 0) return lowReg(c, r);
    c.g.xor_(zero.cvt32(), zero.cvt32());
    return zero;
}

// A narrow register is extended on its way into dst, where it stays as it is.
void readGpr(Ctx& c, const Xbyak::Reg64& dst, uint32_t r) {
    if (r == 0) {
        c.g.xor_(dst.cvt32(), dst.cvt32());
        return;
    }
    const Xbyak::Reg64 h = lowReg(c, r);
    if (isNarrow(c, r)) c.g.movsxd(dst, h.cvt32());
    else if (h.getIdx() != dst.getIdx()) c.g.mov(dst, h);
}

void readGpr32(Ctx& c, const Xbyak::Reg32& dst, uint32_t r) {
    if (r == 0) {
        c.g.xor_(dst, dst);
        return;
    }
    c.g.mov(dst, lowReg(c, r).cvt32());
}

void writeGpr(Ctx& c, uint32_t r, const Xbyak::Reg64& src) {
    if (r == 0) return;
    const Xbyak::Reg64 h = dstReg(c, r);
    if (h.getIdx() != src.getIdx()) c.g.mov(h, src);
}

void copyGpr(Ctx& c, uint32_t rd, uint32_t rs) {
    if (rd == 0 || rd == rs) return;
    if (rs == 0) {
        const Xbyak::Reg64 h = dstReg(c, rd);
        c.g.xor_(h.cvt32(), h.cvt32());
        setSext(c, rd, true);
        return;
    }
    // A narrow source is extended on the way, for the same one instruction.
    const Xbyak::Reg64 v = lowReg(c, rs);
    const bool narrow = isNarrow(c, rs), sext = isSext(c, rs);
    const Xbyak::Reg64 h = dstReg(c, rd);
    if (narrow) c.g.movsxd(h, v.cvt32());
    else c.g.mov(h, v);
    setSext(c, rd, sext);
}

// A narrow register is extended in place before it is stored: its value is
// the same either way, so the state (a copy for code that branches away, or
// the straight line's) stays true of the host registers.
void emitWriteBack(Ctx& c, const RegCache& state, uint64_t mask) {
    for (int k = 0; k < kPoolSize; ++k) {
        const int8_t r = state.guestIn[size_t(k)];
        if (r >= 0 && ((state.dirty & mask) >> r & 1)) store(c, state, k);
    }
}

void emitSpill(Ctx& c) {
    emitWriteBack(c, c.regs);
    c.regs.dirty = 0;
    c.regs.narrow = 0;
}

void emitReload(Ctx& c, const RegCache& state) {
    for (int k = 0; k < kPoolSize; ++k) {
        const int8_t r = state.guestIn[size_t(k)];
        if (r >= 0) c.g.mov(kPool[k], home(uint32_t(r)));
    }
}

// Turns the cache state `c.regs` into `to` without going through the record
// where a register only changes host register: the values move between host
// registers (a cycle of them turns by exchanges), and only what `to` does not
// hold dirty is stored.
void emitRehome(Ctx& c, const RegCache& to) {
    RegCache& s = c.regs;
    for (int k = 0; k < kPoolSize; ++k) {
        const int8_t r = s.guestIn[size_t(k)];
        if (r < 0 || !((s.dirty >> r) & 1)) continue;
        if (to.slotOf[size_t(r)] >= 0 && ((to.dirty >> r) & 1)) {
            // Moved: extended where it lies now when `to` holds it extended.
            if (((s.narrow & ~to.narrow) >> r) & 1) extend(c, k);
            continue;
        }
        store(c, s, k);
    }
    // Pending moves, slot from -> slot to; each slot is the source of one
    // at most and the destination of one at most.
    std::array<int8_t, kPoolSize> from;
    from.fill(-1);
    int pending = 0;
    for (int t = 0; t < kPoolSize; ++t) {
        const int8_t r = to.guestIn[size_t(t)];
        if (r < 0) continue;
        const int8_t f = s.slotOf[size_t(r)];
        if (f >= 0 && f != t) {
            from[size_t(t)] = f;
            ++pending;
        }
    }
    // rax (source kHeld) holds the value of a slot whose move out of it is
    // still to come, once a cycle has been opened.
    constexpr int8_t kHeld = kPoolSize;
    while (pending > 0) {
        bool moved = false;
        for (int t = 0; t < kPoolSize; ++t) {
            const int8_t f = from[size_t(t)];
            if (f < 0) continue;
            bool isSource = false;
            for (int u = 0; u < kPoolSize; ++u) isSource |= from[size_t(u)] == t;
            if (isSource) continue;
            c.g.mov(kPool[t], f == kHeld ? rax : kPool[f]);
            from[size_t(t)] = -1;
            --pending;
            moved = true;
        }
        if (moved) continue;
        // Only cycles are left: open one, its first destination's value put
        // aside, so that it unwinds as a chain.
        for (int t = 0; t < kPoolSize; ++t) {
            if (from[size_t(t)] < 0) continue;
            c.g.mov(rax, kPool[t]);
            for (int u = 0; u < kPoolSize; ++u)
                if (from[size_t(u)] == t) from[size_t(u)] = kHeld;
            break;
        }
    }
    for (int t = 0; t < kPoolSize; ++t) {
        const int8_t r = to.guestIn[size_t(t)];
        if (r >= 0 && s.slotOf[size_t(r)] < 0) c.g.mov(kPool[t], home(uint32_t(r)));
    }
    s = to;
}

void emitForgetSext(Ctx& c, uint64_t keep) {
    RegCache& s = c.regs;
    for (int k = 0; k < kPoolSize; ++k) {
        const int8_t r = s.guestIn[size_t(k)];
        if (r >= 0 && ((s.narrow & ~keep) >> r & 1)) extend(c, k);
    }
    s.narrow &= keep;
    s.sext &= keep;
}

void emitBeforeCall(Ctx& c) { emitSpill(c); }

void emitAfterCall(Ctx& c) { regsReset(c.regs); }

}  // namespace jit
