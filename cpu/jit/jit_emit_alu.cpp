// Integer instructions as host code, each the same computation as its
// executor: the 32-bit forms test their operands and leave the destination
// alone when a test fails, results are sign-extended from bit 31 (most of
// them left narrow, see RegCache), writes to r0 are dropped.
#include "cpu/jit/jit_internal.h"
#include "cpu/executors.h"

namespace jit {

using namespace Xbyak::util;

namespace {

constexpr auto SHORT = Xbyak::CodeGenerator::T_SHORT;

// The word test of a 32-bit form: unless bits 32-63 of v, the value of guest
// register r, are all zeros or all ones, the instruction leaves its
// destination alone, which compiled code does by leaving the block right
// after it (a failing test is rare, and the rest of the block may then count
// on r). Nothing to test when the block knows r already. Emitters test
// before they take a host register for their destination, so that the way
// out stores only values the block computed.
void testWord(Ctx& c, const Insn& in, const Where& w, uint32_t r, const Xbyak::Reg64& v,
              const Xbyak::Reg64& scratch) {
    // A narrow register is sign-extended: it passes, and `v` may hold its
    // low word only.
    if (r == 0 || isKnown(c, r) || isSext(c, r)) return;
    // Uniform, not sign-extended: 0x0000000080000000 passes.
    c.g.mov(scratch, v);
    c.g.shr(scratch, 32);
    c.g.inc(scratch.cvt32());
    c.g.cmp(scratch.cvt32(), 1);
    Xbyak::Label& failed = c.label();
    c.g.ja(failed, Xbyak::CodeGenerator::T_NEAR);
    PathState after = c.path;
    after.instrs += 1;
    const RegCache state = c.regs;
    c.cold.push_back([&c, &failed, in, w, after, state] {
        c.g.L(failed);
        emitWriteBack(c, state);
        emitLastExecuted(c, in);
        if (w.takenSlot) {
            emitSetPcToTarget(c, w);
        } else {
            c.g.mov(rax, w.nextPc);
            c.g.mov(c.g.qword[rbx + OFF_PC], rax);
        }
        emitExitOther(c, after, EXIT_OTHER);
    });
    setKnown(c, r, true);
}

// rd = sx(rs.lo32 op rt.lo32) when both operands pass the word test, left
// narrow.
template <bool Subtract>
bool wordAddSub(Ctx& c, const Insn& in, const Where& w) {
    const uint32_t rs = in.d->rs, rt = in.d->rt, rd = in.d->rd;
    if (rd == 0) return true;
    auto& g = c.g;
    const Xbyak::Reg64 a = lowOperand(c, rs, rax);
    const Xbyak::Reg64 b = lowOperand(c, rt, rdx);
    testWord(c, in, w, rs, a, rcx);
    testWord(c, in, w, rt, b, rcx);
    const Xbyak::Reg64 h = dstReg(c, rd);
    const Xbyak::Reg32 h32 = h.cvt32();
    if (!Subtract) {
        if (rt == 0) {
            if (h.getIdx() != a.getIdx()) g.mov(h32, a.cvt32());
        } else if (rs == 0) {
            if (h.getIdx() != b.getIdx()) g.mov(h32, b.cvt32());
        } else if (h.getIdx() == a.getIdx()) {
            g.add(h32, b.cvt32());
        } else if (h.getIdx() == b.getIdx()) {
            g.add(h32, a.cvt32());
        } else {
            g.lea(h32, g.ptr[a + b]);
        }
    } else if (h.getIdx() == a.getIdx()) {
        g.sub(h32, b.cvt32());   // rs - rs too
    } else if (h.getIdx() == b.getIdx()) {
        g.neg(h32);
        g.add(h32, a.cvt32());
    } else {
        g.mov(h32, a.cvt32());
        g.sub(h32, b.cvt32());
    }
    setNarrow(c, rd);
    setKnown(c, rd, true);
    return true;
}

bool eADDU(Ctx& c, const Insn& in, const Where& w) { return wordAddSub<false>(c, in, w); }
bool eSUBU(Ctx& c, const Insn& in, const Where& w) { return wordAddSub<true>(c, in, w); }

// rt = sx(rs.lo32 + imm) when rs passes the word test, left narrow.
void addImmediateWord(Ctx& c, const Insn& in, const Where& w, int32_t imm) {
    const DecodedInstruction& d = *in.d;
    auto& g = c.g;
    if (d.rs == 0) {
        g.mov(dstReg(c, d.rt).cvt32(), uint32_t(imm));
    } else {
        const Xbyak::Reg64 a = lowReg(c, d.rs);
        testWord(c, in, w, d.rs, a, rcx);
        const Xbyak::Reg64 h = dstReg(c, d.rt);
        if (h.getIdx() == a.getIdx()) {
            if (imm != 0) g.add(h.cvt32(), imm);
        } else {
            g.lea(h.cvt32(), g.ptr[a + imm]);
        }
    }
    setNarrow(c, d.rt);
    setKnown(c, d.rt, true);
}

bool eADDIU(Ctx& c, const Insn& in, const Where& w) {
    if (in.d->rt == 0) return true;
    addImmediateWord(c, in, w, int32_t(uint32_t(in.d->imm)));
    return true;
}

// ADDI: ADDIU's sum, but its record keeps the immediate zero-extended until
// the first run that passes the word test, which extends it there (the
// trace shows it so from then on); r0 as rt still takes the test.
bool eADDI(Ctx& c, const Insn& in, const Where& w) {
    const DecodedInstruction& d = *in.d;
    auto& g = c.g;
    const int32_t imm = int16_t(uint16_t(d.imm));
    if (d.rt == 0) {
        if (d.rs != 0) testWord(c, in, w, d.rs, lowReg(c, d.rs), rcx);
    } else {
        addImmediateWord(c, in, w, imm);
    }
    if (d.imm != uint64_t(int64_t(imm))) {
        g.mov(rax, reinterpret_cast<uintptr_t>(&d.imm));
        g.mov(g.qword[rax], imm);
    }
    return true;
}

bool fitsImm32(uint64_t v) { return int64_t(v) == int64_t(int32_t(v)); }

// An immediate that a 32-bit operation applies as the 64-bit one would: its
// upper word and bit 31 clear.
bool fitsLowWord(uint64_t v) { return v <= 0x7FFFFFFFu; }

enum class Op : uint8_t { Add, Sub, And, Or, Xor };

void apply(Ctx& c, Op op, const Xbyak::Reg& a, const Xbyak::Operand& b) {
    switch (op) {
    case Op::Add: c.g.add(a, b); break;
    case Op::Sub: c.g.sub(a, b); break;
    case Op::And: c.g.and_(a, b); break;
    case Op::Or: c.g.or_(a, b); break;
    case Op::Xor: c.g.xor_(a, b); break;
    }
}

void applyImm(Ctx& c, Op op, const Xbyak::Reg& a, uint32_t imm) {
    switch (op) {
    case Op::Add: c.g.add(a, imm); break;
    case Op::Sub: c.g.sub(a, imm); break;
    case Op::And: c.g.and_(a, imm); break;
    case Op::Or: c.g.or_(a, imm); break;
    case Op::Xor: c.g.xor_(a, imm); break;
    }
}

// 64-bit rd = rs op rt, no operand test.
template <Op O>
bool reg64(Ctx& c, const Insn& in, const Where&) {
    const DecodedInstruction& d = *in.d;
    if (d.rd == 0) return true;
    // With r0 on a side that does not change the value, a move (`move` is
    // one of these).
    const bool rtZero = d.rt == 0 && O != Op::And;
    if (rtZero || (d.rs == 0 && O != Op::And && O != Op::Sub)) {
        const uint32_t from = rtZero ? d.rs : d.rt;
        const bool known = isKnown(c, from);
        copyGpr(c, d.rd, from);
        setKnown(c, d.rd, known);
        return true;
    }
    // Bitwise operations of two sign-extended values are the sign extension
    // of the operation on their low words: with a narrow operand, done in 32
    // bits and left narrow; else in 64 bits, sign-extended all the same.
    const bool bitwise = O != Op::Add && O != Op::Sub;
    const bool sext = bitwise && isSext(c, d.rs) && isSext(c, d.rt);
    const bool low = sext && (isNarrow(c, d.rs) || isNarrow(c, d.rt));
    const Xbyak::Reg64 a = low ? lowOperand(c, d.rs, rax) : operand(c, d.rs, rax);
    const Xbyak::Reg64 b = low ? lowOperand(c, d.rt, rdx) : operand(c, d.rt, rdx);
    const bool known = bitwise && isKnown(c, d.rs) && isKnown(c, d.rt);
    const Xbyak::Reg64 h = dstReg(c, d.rd);
    auto width = [low](const Xbyak::Reg64& r) -> Xbyak::Reg { return low ? Xbyak::Reg(r.cvt32()) : Xbyak::Reg(r); };
    if (h.getIdx() != b.getIdx()) {
        if (h.getIdx() != a.getIdx()) c.g.mov(width(h), width(a));
        apply(c, O, width(h), width(b));
    } else if (O != Op::Sub) {
        apply(c, O, width(h), width(a));   // rd is rt: the operation commutes
    } else {
        c.g.mov(rcx, a);
        c.g.sub(rcx, b);
        c.g.mov(h, rcx);
    }
    if (low) setNarrow(c, d.rd);
    else setSext(c, d.rd, sext);
    // Bitwise operations of two uniform upper words give a uniform one.
    setKnown(c, d.rd, known || sext);
    return true;
}

// 64-bit rt = rs op imm (imm as the record holds it).
template <Op O>
bool imm64(Ctx& c, const Insn& in, const Where&) {
    const DecodedInstruction& d = *in.d;
    if (!fitsImm32(d.imm)) return false;
    if (d.rt == 0) return true;
    auto& g = c.g;
    const bool bitwise = O != Op::Add && O != Op::Sub;
    if (bitwise && d.rs == 0 && fitsLowWord(d.imm)) {
        // li: the 32-bit write clears the upper word.
        const Xbyak::Reg64 h = dstReg(c, d.rt);
        if (O == Op::And || d.imm == 0) g.xor_(h.cvt32(), h.cvt32());
        else g.mov(h.cvt32(), uint32_t(d.imm));
        setSext(c, d.rt, true);
        setKnown(c, d.rt, true);
        return true;
    }
    // ANDI with such an immediate clears bits 31-63 whatever rs holds; ORI
    // and XORI keep those of rs, so a sign-extended rs stays one (in 64 bits
    // unless rs is narrow).
    const bool low = bitwise && fitsLowWord(d.imm) && (O == Op::And || isNarrow(c, d.rs));
    const bool sext = low || (bitwise && fitsLowWord(d.imm) && isSext(c, d.rs));
    const Xbyak::Reg64 a = low ? lowOperand(c, d.rs, rax) : operand(c, d.rs, rax);
    // ANDI clears bits 16-63; ORI and XORI keep those of rs.
    const bool known = O == Op::And || (bitwise && isKnown(c, d.rs));
    const Xbyak::Reg64 h = dstReg(c, d.rt);
    if (low) {
        if (h.getIdx() != a.getIdx()) g.mov(h.cvt32(), a.cvt32());
        applyImm(c, O, h.cvt32(), uint32_t(d.imm));
        if (O == Op::And) setSext(c, d.rt, true);
        else setNarrow(c, d.rt);
    } else {
        if (h.getIdx() != a.getIdx()) g.mov(h, a);
        applyImm(c, O, h, uint32_t(d.imm));
        setSext(c, d.rt, sext);
    }
    setKnown(c, d.rt, known || sext);
    return true;
}

enum class Cmp : uint8_t { Signed, Unsigned };

// SLT / SLTU. Sign extension keeps both orders and equality, so two
// sign-extended operands compare in their low words.
template <Cmp K>
bool setLess(Ctx& c, const Insn& in, const Where&) {
    const DecodedInstruction& d = *in.d;
    if (d.rd == 0) return true;
    auto& g = c.g;
    const bool low = isSext(c, d.rs) && isSext(c, d.rt);
    const Xbyak::Reg64 a = low ? lowOperand(c, d.rs, rcx) : operand(c, d.rs, rcx);
    if (d.rt == 0) {
        if (low) g.cmp(a.cvt32(), 0);
        else g.cmp(a, 0);
    } else {
        const Xbyak::Reg64 b = low ? lowReg(c, d.rt) : srcReg(c, d.rt);
        if (low) g.cmp(a.cvt32(), b.cvt32());
        else g.cmp(a, b);
    }
    if (K == Cmp::Signed) g.setl(al);
    else g.setb(al);
    g.movzx(dstReg(c, d.rd).cvt32(), al);
    setSext(c, d.rd, true);
    setKnown(c, d.rd, true);
    return true;
}

template <Cmp K>
bool setLessImm(Ctx& c, const Insn& in, const Where&) {
    const DecodedInstruction& d = *in.d;
    if (!fitsImm32(d.imm)) return false;
    if (d.rt == 0) return true;
    auto& g = c.g;
    // The immediate is the sign extension of its low word (fitsImm32).
    const bool low = isSext(c, d.rs);
    const Xbyak::Reg64 a = low ? lowOperand(c, d.rs, rcx) : operand(c, d.rs, rcx);
    if (low) g.cmp(a.cvt32(), uint32_t(d.imm));
    else g.cmp(a, uint32_t(d.imm));
    if (K == Cmp::Signed) g.setl(al);
    else g.setb(al);
    g.movzx(dstReg(c, d.rt).cvt32(), al);
    setSext(c, d.rt, true);
    setKnown(c, d.rt, true);
    return true;
}

bool eLUI(Ctx& c, const Insn& in, const Where&) {
    const DecodedInstruction& d = *in.d;
    if (d.rt == 0) return true;
    c.g.mov(dstReg(c, d.rt), uint64_t(int64_t(int32_t(uint32_t(d.imm)))));
    setSext(c, d.rt, true);
    setKnown(c, d.rt, true);
    return true;
}

// rd = rt's low word shifted by `op` (shl, shr, sar) by sa or by cl, into
// rd's host register, left narrow.
enum class Shift32 : uint8_t { Left, RightLogical, RightArith };

void shiftWord(Ctx& c, Shift32 s, uint32_t rd, uint32_t rt, bool variable, uint8_t sa) {
    auto& g = c.g;
    const Xbyak::Reg64 a = lowOperand(c, rt, rax);
    const Xbyak::Reg64 h = dstReg(c, rd);
    const Xbyak::Reg32 h32 = h.cvt32();
    if (!variable && s == Shift32::Left && sa >= 1 && sa <= 3 && rt != 0) {
        // An index scaled by 2, 4 or 8, as array code makes it.
        g.lea(h32, g.ptr[a * (1 << sa)]);
    } else {
        if (h.getIdx() != a.getIdx()) g.mov(h32, a.cvt32());
        if (variable || sa != 0) {
            switch (s) {
            case Shift32::Left: if (variable) g.shl(h32, cl); else g.shl(h32, sa); break;
            case Shift32::RightLogical: if (variable) g.shr(h32, cl); else g.shr(h32, sa); break;
            case Shift32::RightArith: if (variable) g.sar(h32, cl); else g.sar(h32, sa); break;
            }
        }
    }
    setNarrow(c, rd);
    setKnown(c, rd, true);
}

// SLL / SLLV: no operand test.
bool eSLL(Ctx& c, const Insn& in, const Where&) {
    const DecodedInstruction& d = *in.d;
    if (d.rd == 0) return true;
    shiftWord(c, Shift32::Left, d.rd, d.rt, false, uint8_t(d.sa));
    return true;
}

bool eSLLV(Ctx& c, const Insn& in, const Where&) {
    const DecodedInstruction& d = *in.d;
    if (d.rd == 0) return true;
    readGpr32(c, ecx, d.rs);
    shiftWord(c, Shift32::Left, d.rd, d.rt, true, 0);
    return true;
}

// SRL / SRLV: rt tested; the amount from sa or from rs.
template <bool Variable>
bool shiftRightLogical(Ctx& c, const Insn& in, const Where& w) {
    const DecodedInstruction& d = *in.d;
    if (d.rd == 0) return true;
    auto& g = c.g;
    if (Variable) readGpr32(c, ecx, d.rs);
    const Xbyak::Reg64 a = lowOperand(c, d.rt, rax);
    testWord(c, in, w, d.rt, a, rdx);
    if (!Variable && d.sa != 0) {
        // Bit 31 of the result is clear: its 32-bit write is the extension.
        const Xbyak::Reg64 h = dstReg(c, d.rd);
        if (h.getIdx() != a.getIdx()) g.mov(h.cvt32(), a.cvt32());
        g.shr(h.cvt32(), uint8_t(d.sa));
        setSext(c, d.rd, true);
        setKnown(c, d.rd, true);
        return true;
    }
    shiftWord(c, Shift32::RightLogical, d.rd, d.rt, Variable, 0);
    return true;
}

// SRA / SRAV: a word with bit 31 clear shifts as one 64-bit value; on a
// sign-extended one that is the 32-bit shift.
template <bool Variable>
bool shiftRightArith(Ctx& c, const Insn& in, const Where& w) {
    const DecodedInstruction& d = *in.d;
    if (d.rd == 0) return true;
    auto& g = c.g;
    if (isSext(c, d.rt)) {
        if (Variable) readGpr32(c, ecx, d.rs);
        shiftWord(c, Shift32::RightArith, d.rd, d.rt, Variable, uint8_t(d.sa));
        return true;
    }
    Xbyak::Label negative, done;
    if (Variable) {
        readGpr32(c, ecx, d.rs);
        g.and_(ecx, 31);
    }
    readGpr(c, rax, d.rt);
    testWord(c, in, w, d.rt, rax, rdx);
    g.test(eax, eax);
    g.js(negative, SHORT);
    if (Variable) g.shr(rax, cl);
    else g.shr(rax, uint8_t(d.sa));
    g.jmp(done, SHORT);
    g.L(negative);
    if (Variable) g.sar(eax, cl);
    else g.sar(eax, uint8_t(d.sa));
    g.movsxd(rax, eax);
    g.L(done);
    writeGpr(c, d.rd, rax);
    // A loose upper word of ones shifts into the low word (see SRA).
    setKnown(c, d.rd, false);
    return true;
}

enum class Shift64 : uint8_t { Left, RightLogical, RightArith };

template <Shift64 S, uint32_t Extra>
bool shift64(Ctx& c, const Insn& in, const Where&) {
    const DecodedInstruction& d = *in.d;
    if (d.rd == 0) return true;
    const uint8_t s = uint8_t(d.sa + Extra);
    if (s > 63) return false;
    // Shifted left by 32 or more, only the low word of rt is left.
    const bool lowOnly = S == Shift64::Left && s >= 32;
    const Xbyak::Reg64 a = lowOnly ? lowOperand(c, d.rt, rax) : operand(c, d.rt, rax);
    const Xbyak::Reg64 h = dstReg(c, d.rd);
    if (h.getIdx() != a.getIdx()) c.g.mov(h, a);
    if (S == Shift64::Left) c.g.shl(h, s);
    else if (S == Shift64::RightLogical) c.g.shr(h, s);
    else c.g.sar(h, s);
    // Shifted right by 32 or more, bits 32-63 are zeros or copies of bit 63;
    // an arithmetic shift by 32 or more, or a logical one by more than 32,
    // leaves a sign-extended word.
    setKnown(c, d.rd, S != Shift64::Left && Extra == 32);
    setSext(c, d.rd, (S == Shift64::RightArith && s >= 32) || (S == Shift64::RightLogical && s > 32));
    return true;
}

// DSLLV, DSRLV, DSRAV: the host takes the amount modulo 64, as rs & 63.
template <Shift64 S>
bool shift64Variable(Ctx& c, const Insn& in, const Where&) {
    const DecodedInstruction& d = *in.d;
    if (d.rd == 0) return true;
    readGpr32(c, ecx, d.rs);
    readGpr(c, rax, d.rt);
    if (S == Shift64::Left) c.g.shl(rax, cl);
    else if (S == Shift64::RightLogical) c.g.shr(rax, cl);
    else c.g.sar(rax, cl);
    writeGpr(c, d.rd, rax);
    setKnown(c, d.rd, false);
    return true;
}

// NOR, 64 bits wide. The complement of a sign-extended value is one too, so
// two sign-extended operands, one of them narrow, are combined in 32 bits
// and the result left narrow.
bool eNOR(Ctx& c, const Insn& in, const Where&) {
    const DecodedInstruction& d = *in.d;
    if (d.rd == 0) return true;
    auto& g = c.g;
    const bool sext = isSext(c, d.rs) && isSext(c, d.rt);
    const bool low = sext && (isNarrow(c, d.rs) || isNarrow(c, d.rt));
    const bool known = isKnown(c, d.rs) && isKnown(c, d.rt);
    const Xbyak::Reg64 a = low ? lowOperand(c, d.rs, rax) : operand(c, d.rs, rax);
    const Xbyak::Reg64 b = low ? lowOperand(c, d.rt, rdx) : operand(c, d.rt, rdx);
    const Xbyak::Reg64 h = dstReg(c, d.rd);
    auto width = [low](const Xbyak::Reg64& r) -> Xbyak::Reg { return low ? Xbyak::Reg(r.cvt32()) : Xbyak::Reg(r); };
    if (h.getIdx() == b.getIdx()) {
        g.or_(width(h), width(a));
    } else {
        if (h.getIdx() != a.getIdx()) g.mov(width(h), width(a));
        g.or_(width(h), width(b));
    }
    g.not_(width(h));
    if (low) setNarrow(c, d.rd);
    else setSext(c, d.rd, sext);
    setKnown(c, d.rd, known || sext);
    return true;
}

// MOVZ / MOVN: rd keeps its value unless the condition holds, so its host
// register is loaded first and counted as written either way. Two
// sign-extended candidates, one of them narrow, move in 32 bits, the result
// left narrow.
template <bool IfZero>
bool conditionalMove(Ctx& c, const Insn& in, const Where&) {
    const DecodedInstruction& d = *in.d;
    if (d.rd == 0) return true;
    auto& g = c.g;
    const bool sext = isSext(c, d.rd) && isSext(c, d.rs);
    const bool low = sext && (isNarrow(c, d.rd) || isNarrow(c, d.rs));
    const bool known = isKnown(c, d.rs) && isKnown(c, d.rd);
    const Xbyak::Reg64 h = low ? lowReg(c, d.rd) : srcReg(c, d.rd);
    const Xbyak::Reg64 a = low ? lowOperand(c, d.rs, rax) : operand(c, d.rs, rax);
    if (d.rt == 0) {
        // r0 is zero: MOVZ always moves, MOVN never.
        if (!IfZero) return true;
        g.xor_(ecx, ecx);
    } else if (isSext(c, d.rt)) {
        const Xbyak::Reg64 t = lowReg(c, d.rt);
        g.test(t.cvt32(), t.cvt32());
    } else {
        const Xbyak::Reg64 t = srcReg(c, d.rt);
        g.test(t, t);
    }
    markDirty(c, d.rd);
    if (low) {
        if (IfZero) g.cmovz(h.cvt32(), a.cvt32());
        else g.cmovnz(h.cvt32(), a.cvt32());
        setNarrow(c, d.rd);
    } else {
        if (IfZero) g.cmovz(h, a);
        else g.cmovnz(h, a);
        setSext(c, d.rd, sext);
    }
    setKnown(c, d.rd, known || sext);
    return true;
}

template <uint32_t From>
bool moveFromHiLo(Ctx& c, const Insn& in, const Where&) {
    const DecodedInstruction& d = *in.d;
    if (d.rd == 0) return true;
    const bool known = isKnown(c, From);
    copyGpr(c, d.rd, From);
    setKnown(c, d.rd, known);
    return true;
}

// MTHI / MTLO: all 64 bits of rs.
template <uint32_t To>
bool moveToHiLo(Ctx& c, const Insn& in, const Where&) {
    const DecodedInstruction& d = *in.d;
    const bool known = isKnown(c, d.rs);
    copyGpr(c, To, d.rs);
    setKnown(c, To, known);
    return true;
}

// MFC1: the FPU register's low word, sign-extended (left narrow).
bool eMFC1(Ctx& c, const Insn& in, const Where&) {
    const DecodedInstruction& d = *in.d;
    if (d.rt == 0) return true;
    c.g.mov(dstReg(c, d.rt).cvt32(), c.g.dword[rbx + fprOffset(d.fs)]);
    setNarrow(c, d.rt);
    setKnown(c, d.rt, true);
    return true;
}

// MTC1: rt's low word into bits 0-63 of the FPU register, zero-extended.
bool eMTC1(Ctx& c, const Insn& in, const Where&) {
    const DecodedInstruction& d = *in.d;
    readGpr32(c, eax, d.rt);
    c.g.mov(c.g.qword[rbx + fprOffset(d.fs)], rax);
    return true;
}

// MULT and MULTU: the low words multiplied into edx:eax, whose halves are
// LO and HI; rd = LO unless rd is r0.
template <bool Signed>
bool multiply(Ctx& c, const Insn& in, const Where& w) {
    const DecodedInstruction& d = *in.d;
    auto& g = c.g;
    const Xbyak::Reg64 a = lowOperand(c, d.rs, rax);
    const Xbyak::Reg64 b = lowOperand(c, d.rt, rdx);
    testWord(c, in, w, d.rs, a, rcx);
    testWord(c, in, w, d.rt, b, rcx);
    if (a.getIdx() != rax.getIdx()) g.mov(eax, a.cvt32());
    if (Signed) g.imul(b.cvt32());
    else g.mul(b.cvt32());
    g.movsxd(dstReg(c, GPR_LO), eax);
    setSext(c, GPR_LO, true);
    g.movsxd(dstReg(c, GPR_HI), edx);
    setSext(c, GPR_HI, true);
    copyGpr(c, d.rd, GPR_LO);
    setKnown(c, GPR_LO, true);
    setKnown(c, GPR_HI, true);
    if (d.rd != 0) setKnown(c, d.rd, true);
    return true;
}

// MULT1: no operand test; the product goes to bits 64-127 of HI and LO,
// which the cache does not hold.
bool eMULT1(Ctx& c, const Insn& in, const Where&) {
    const DecodedInstruction& d = *in.d;
    auto& g = c.g;
    readGpr32(c, eax, d.rs);
    readGpr32(c, edx, d.rt);
    g.movsxd(rax, eax);
    g.movsxd(rdx, edx);
    g.imul(rax, rdx);
    g.movsxd(rcx, eax);
    g.mov(g.qword[rbx + gprOffset(GPR_LO, true)], rcx);
    g.shr(rax, 32);
    g.movsxd(rax, eax);
    g.mov(g.qword[rbx + gprOffset(GPR_HI, true)], rax);
    writeGpr(c, d.rd, rcx);
    if (d.rd != 0) {
        setSext(c, d.rd, true);
        setKnown(c, d.rd, true);
    }
    return true;
}

// DIV and DIVU: nothing written for a zero low word of the divisor; the
// signed -2^31 / -1 gives -2^31 remainder 0 without asking the host. HI and
// LO take their host registers before the test, with their old values.
template <bool Signed>
bool divide(Ctx& c, const Insn& in, const Where& w) {
    const DecodedInstruction& d = *in.d;
    auto& g = c.g;
    Xbyak::Label skip, divideNow, store;
    readGpr(c, rcx, d.rt);
    readGpr(c, rax, d.rs);
    testWord(c, in, w, d.rs, rax, rdx);
    testWord(c, in, w, d.rt, rcx, rdx);
    const bool loSext = isSext(c, GPR_LO), hiSext = isSext(c, GPR_HI);
    const Xbyak::Reg64 lo = srcReg(c, GPR_LO);
    const Xbyak::Reg64 hi = srcReg(c, GPR_HI);
    markDirty(c, GPR_LO);
    markDirty(c, GPR_HI);
    g.test(ecx, ecx);
    g.jz(skip, SHORT);
    if (Signed) {
        g.cmp(eax, 0x80000000u);
        g.jne(divideNow, SHORT);
        g.cmp(ecx, -1);
        g.jne(divideNow, SHORT);
        g.xor_(edx, edx);
        g.jmp(store, SHORT);
        g.L(divideNow);
        g.cdq();
        g.idiv(ecx);
    } else {
        g.xor_(edx, edx);
        g.div(ecx);
    }
    g.L(store);
    g.movsxd(lo, eax);
    g.movsxd(hi, edx);
    g.L(skip);
    // A zero divisor leaves HI and LO as they were: what the block knew of
    // them still holds, and a quotient is sign-extended.
    setSext(c, GPR_LO, loSext);
    setSext(c, GPR_HI, hiSext);
    return true;
}

bool eNOP(Ctx&, const Insn&, const Where&) { return true; }

const EmitterRow kAlu[] = {
    {Translation::ADD, eADDU},
    {Translation::ADDU, eADDU},
    {Translation::SUB, eSUBU},
    {Translation::SUBU, eSUBU},
    {Translation::ADDIU, eADDIU},
    {Translation::DADDIU, imm64<Op::Add>},
    {Translation::DADDU, reg64<Op::Add>},
    {Translation::DSUBU, reg64<Op::Sub>},
    {Translation::SLT, setLess<Cmp::Signed>},
    {Translation::SLTU, setLess<Cmp::Unsigned>},
    {Translation::SLTI, setLessImm<Cmp::Signed>},
    {Translation::SLTIU, setLessImm<Cmp::Unsigned>},
    {Translation::AND, reg64<Op::And>},
    {Translation::OR, reg64<Op::Or>},
    {Translation::XOR, reg64<Op::Xor>},
    {Translation::ANDI, imm64<Op::And>},
    {Translation::ORI, imm64<Op::Or>},
    {Translation::XORI, imm64<Op::Xor>},
    {Translation::LUI, eLUI},
    {Translation::SLL, eSLL},
    {Translation::SRL, shiftRightLogical<false>},
    {Translation::SRA, shiftRightArith<false>},
    {Translation::SLLV, eSLLV},
    {Translation::SRLV, shiftRightLogical<true>},
    {Translation::SRAV, shiftRightArith<true>},
    {Translation::DSLL, shift64<Shift64::Left, 0>},
    {Translation::DSRL, shift64<Shift64::RightLogical, 0>},
    {Translation::DSLL32, shift64<Shift64::Left, 32>},
    {Translation::DSRL32, shift64<Shift64::RightLogical, 32>},
    {Translation::DSRA32, shift64<Shift64::RightArith, 32>},
    {Translation::DSRLV, shift64Variable<Shift64::RightLogical>},
    {Translation::DSLLV, shift64Variable<Shift64::Left>},
    {Translation::DSRAV, shift64Variable<Shift64::RightArith>},
    {Translation::DSRA, shift64<Shift64::RightArith, 0>},
    {Translation::NOR, eNOR},
    {Translation::DADD, reg64<Op::Add>},
    {Translation::DSUB, reg64<Op::Sub>},
    {Translation::DADDI, imm64<Op::Add>},
    {Translation::ADDI, eADDI},
    {Translation::MTHI, moveToHiLo<GPR_HI>},
    {Translation::MTLO, moveToHiLo<GPR_LO>},
    {Translation::MFC1, eMFC1},
    {Translation::MTC1, eMTC1},
    {Translation::MOVZ, conditionalMove<true>},
    {Translation::MOVN, conditionalMove<false>},
    {Translation::MFHI, moveFromHiLo<GPR_HI>},
    {Translation::MFLO, moveFromHiLo<GPR_LO>},
    {Translation::MULT, multiply<true>},
    {Translation::MULTU, multiply<false>},
    {Translation::MULT1, eMULT1},
    {Translation::DIV, divide<true>},
    {Translation::DIVU, divide<false>},
    {Translation::NOP, eNOP},
    // Hints to caches and pipelines the emulator does not model.
    {Translation::SYNC, eNOP},
    {Translation::PREF, eNOP},
    {Translation::CACHE, eNOP},
};

}  // namespace

void addAluEmitters(EmitterTable& table) {
    addEmitterRows(table, kAlu);
}

}  // namespace jit
