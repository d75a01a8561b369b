// The register cache: guest registers kept in host registers from their
// first use in a block to its end, written back into the CPU record only
// where something else may read the record.
#include "cpu/jit/jit_internal.h"

namespace jit {

using namespace Xbyak::util;

namespace {

// A call out may lose the caller-saved ones and change any guest register:
// the cache is written back before and forgotten or reloaded after.
const Xbyak::Reg64 kPool[kPoolSize] = {rsi, rdi, r8, r9, r10, r11, rbp, r14};

Xbyak::Address home(uint32_t r) { return Xbyak::util::qword[rbx + gprOffset(r)]; }

void touch(RegCache& s, int slot) { s.lastUse[size_t(slot)] = ++s.clock; }

// A slot for guest register r, which is not cached: a free one, or the one
// used longest ago (its register stored first when dirty). The registers of
// the instruction being emitted were touched last, so they stay.
int takeSlot(Ctx& c, uint32_t r) {
    RegCache& s = c.regs;
    int best = -1;
    for (int k = 0; k < kPoolSize; ++k) {
        if (s.guestIn[size_t(k)] < 0) {
            best = k;
            break;
        }
        if (best < 0 || s.lastUse[size_t(k)] < s.lastUse[size_t(best)]) best = k;
    }
    const int8_t old = s.guestIn[size_t(best)];
    if (old >= 0) {
        if ((s.dirty >> old) & 1) c.g.mov(home(uint32_t(old)), kPool[best]);
        s.dirty &= ~(uint64_t(1) << old);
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
    r.clock = 0;
}

Xbyak::Reg64 srcReg(Ctx& c, uint32_t r) {
    int slot = c.regs.slotOf[r];
    if (slot >= 0) {
        touch(c.regs, slot);
        return kPool[slot];
    }
    slot = takeSlot(c, r);
    c.g.mov(kPool[slot], home(r));
    return kPool[slot];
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

void readGpr(Ctx& c, const Xbyak::Reg64& dst, uint32_t r) {
    if (r == 0) {
        c.g.xor_(dst.cvt32(), dst.cvt32());
        return;
    }
    const Xbyak::Reg64 h = srcReg(c, r);
    if (h.getIdx() != dst.getIdx()) c.g.mov(dst, h);
}

void readGpr32(Ctx& c, const Xbyak::Reg32& dst, uint32_t r) {
    if (r == 0) {
        c.g.xor_(dst, dst);
        return;
    }
    c.g.mov(dst, srcReg(c, r).cvt32());
}

void writeGpr(Ctx& c, uint32_t r, const Xbyak::Reg64& src) {
    if (r == 0) return;
    const Xbyak::Reg64 h = dstReg(c, r);
    if (h.getIdx() != src.getIdx()) c.g.mov(h, src);
}

void emitWriteBack(Ctx& c, const RegCache& state, uint64_t mask) {
    for (int k = 0; k < kPoolSize; ++k) {
        const int8_t r = state.guestIn[size_t(k)];
        if (r >= 0 && ((state.dirty & mask) >> r & 1)) c.g.mov(home(uint32_t(r)), kPool[k]);
    }
}

void emitSpill(Ctx& c) {
    emitWriteBack(c, c.regs);
    c.regs.dirty = 0;
}

void emitReload(Ctx& c, const RegCache& state) {
    for (int k = 0; k < kPoolSize; ++k) {
        const int8_t r = state.guestIn[size_t(k)];
        if (r >= 0) c.g.mov(kPool[k], home(uint32_t(r)));
    }
}

// Whatever is dirty and not where `to` wants it goes to the record first, so
// that the record then holds every value `to` must load.
void emitReconcile(Ctx& c, const RegCache& to) {
    RegCache& s = c.regs;
    for (int k = 0; k < kPoolSize; ++k) {
        const int8_t r = s.guestIn[size_t(k)];
        if (r < 0 || !((s.dirty >> r) & 1)) continue;
        const bool stays = to.slotOf[size_t(r)] == k && ((to.dirty >> r) & 1);
        if (!stays) c.g.mov(home(uint32_t(r)), kPool[k]);
    }
    for (int k = 0; k < kPoolSize; ++k) {
        const int8_t r = to.guestIn[size_t(k)];
        if (r >= 0 && s.guestIn[size_t(k)] != r) c.g.mov(kPool[k], home(uint32_t(r)));
    }
    s = to;
}

void emitBeforeCall(Ctx& c) {
    emitSpill(c);
    c.g.mov(qword[rbx + OFF_IC], r15);
}

void emitAfterCall(Ctx& c) {
    c.g.mov(r15, qword[rbx + OFF_IC]);
    regsReset(c.regs);
}

}  // namespace jit
