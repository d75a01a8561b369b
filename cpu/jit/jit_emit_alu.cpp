// Integer instructions as host code, each the same computation as its
// executor: the 32-bit forms test their operands and leave the destination
// alone when a test fails, results are sign-extended from bit 31, writes to
// r0 are dropped.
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
    if (r == 0 || isKnown(c, r)) return;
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

// rd = sx(rs.lo32 op rt.lo32) when both operands pass the word test.
template <bool Subtract>
bool wordAddSub(Ctx& c, const Insn& in, const Where& w) {
    const uint32_t rs = in.d->rs, rt = in.d->rt, rd = in.d->rd;
    if (rd == 0) return true;
    auto& g = c.g;
    const Xbyak::Reg64 a = operand(c, rs, rax);
    const Xbyak::Reg64 b = operand(c, rt, rdx);
    testWord(c, in, w, rs, a, rcx);
    testWord(c, in, w, rt, b, rcx);
    const Xbyak::Reg64 h = dstReg(c, rd);
    // An operand the word before left in eax is taken from there; an r0
    // operand in rs was cleared in rax, so then nothing is.
    const bool aInEax = rs != 0 && int32_t(rs) == c.eaxOffered;
    const bool bInEax = rs != 0 && rt != 0 && int32_t(rt) == c.eaxOffered;
    if (Subtract) {
        if (!aInEax) g.mov(eax, a.cvt32());
        g.sub(eax, b.cvt32());
    } else {
        g.lea(eax, g.ptr[(aInEax ? rax : a) + (bInEax && !aInEax ? rax : b)]);
    }
    g.movsxd(h, eax);
    c.eaxHolds = int32_t(rd);
    setKnown(c, rd, true);
    return true;
}

bool eADDU(Ctx& c, const Insn& in, const Where& w) { return wordAddSub<false>(c, in, w); }
bool eSUBU(Ctx& c, const Insn& in, const Where& w) { return wordAddSub<true>(c, in, w); }

bool eADDIU(Ctx& c, const Insn& in, const Where& w) {
    const DecodedInstruction& d = *in.d;
    if (d.rt == 0) return true;
    auto& g = c.g;
    const Xbyak::Reg64 a = operand(c, d.rs, rax);
    testWord(c, in, w, d.rs, a, rcx);
    const Xbyak::Reg64 h = dstReg(c, d.rt);
    const bool inEax = d.rs != 0 && int32_t(d.rs) == c.eaxOffered;
    g.lea(eax, g.ptr[(inEax ? rax : a) + int32_t(uint32_t(d.imm))]);
    g.movsxd(h, eax);
    c.eaxHolds = int32_t(d.rt);
    setKnown(c, d.rt, true);
    return true;
}

bool fitsImm32(uint64_t v) { return int64_t(v) == int64_t(int32_t(v)); }

enum class Op : uint8_t { Add, Sub, And, Or, Xor };

void apply(Ctx& c, Op op, const Xbyak::Reg64& a, const Xbyak::Operand& b) {
    switch (op) {
    case Op::Add: c.g.add(a, b); break;
    case Op::Sub: c.g.sub(a, b); break;
    case Op::And: c.g.and_(a, b); break;
    case Op::Or: c.g.or_(a, b); break;
    case Op::Xor: c.g.xor_(a, b); break;
    }
}

void applyImm(Ctx& c, Op op, const Xbyak::Reg64& a, uint32_t imm) {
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
        if (from == 0) {
            c.g.xor_(dstReg(c, d.rd).cvt32(), dstReg(c, d.rd).cvt32());
        } else if (from != d.rd) {
            const Xbyak::Reg64 v = srcReg(c, from);
            c.g.mov(dstReg(c, d.rd), v);
        }
        setKnown(c, d.rd, isKnown(c, from));
        return true;
    }
    const Xbyak::Reg64 a = operand(c, d.rs, rax);
    const Xbyak::Reg64 b = operand(c, d.rt, rdx);
    const bool known = O != Op::Add && O != Op::Sub && isKnown(c, d.rs) && isKnown(c, d.rt);
    const Xbyak::Reg64 h = dstReg(c, d.rd);
    if (h.getIdx() != b.getIdx()) {
        if (h.getIdx() != a.getIdx()) c.g.mov(h, a);
        apply(c, O, h, b);
    } else if (O != Op::Sub) {
        apply(c, O, h, a);   // rd is rt: the operation commutes
    } else {
        c.g.mov(rcx, a);
        c.g.sub(rcx, b);
        c.g.mov(h, rcx);
    }
    // Bitwise operations of two uniform upper words give a uniform one.
    setKnown(c, d.rd, known);
    return true;
}

// 64-bit rt = rs op imm (imm as the record holds it).
template <Op O>
bool imm64(Ctx& c, const Insn& in, const Where&) {
    const DecodedInstruction& d = *in.d;
    if (!fitsImm32(d.imm)) return false;
    if (d.rt == 0) return true;
    const Xbyak::Reg64 a = operand(c, d.rs, rax);
    // ANDI clears bits 16-63; ORI and XORI keep those of rs.
    const bool known = O == Op::And || (O != Op::Add && isKnown(c, d.rs));
    const Xbyak::Reg64 h = dstReg(c, d.rt);
    if (h.getIdx() != a.getIdx()) c.g.mov(h, a);
    applyImm(c, O, h, uint32_t(d.imm));
    setKnown(c, d.rt, known);
    return true;
}

enum class Cmp : uint8_t { Signed, Unsigned };

template <Cmp K>
bool setLess(Ctx& c, const Insn& in, const Where&) {
    const DecodedInstruction& d = *in.d;
    if (d.rd == 0) return true;
    auto& g = c.g;
    const Xbyak::Reg64 a = operand(c, d.rs, rcx);
    const Xbyak::Reg64 b = operand(c, d.rt, rdx);
    g.cmp(a, b);
    if (K == Cmp::Signed) g.setl(al);
    else g.setb(al);
    g.movzx(dstReg(c, d.rd).cvt32(), al);
    setKnown(c, d.rd, true);
    return true;
}

template <Cmp K>
bool setLessImm(Ctx& c, const Insn& in, const Where&) {
    const DecodedInstruction& d = *in.d;
    if (!fitsImm32(d.imm)) return false;
    if (d.rt == 0) return true;
    auto& g = c.g;
    const Xbyak::Reg64 a = operand(c, d.rs, rcx);
    g.cmp(a, uint32_t(d.imm));
    if (K == Cmp::Signed) g.setl(al);
    else g.setb(al);
    g.movzx(dstReg(c, d.rt).cvt32(), al);
    setKnown(c, d.rt, true);
    return true;
}

bool eLUI(Ctx& c, const Insn& in, const Where&) {
    const DecodedInstruction& d = *in.d;
    if (d.rt == 0) return true;
    c.g.mov(dstReg(c, d.rt), uint64_t(int64_t(int32_t(uint32_t(d.imm)))));
    setKnown(c, d.rt, true);
    return true;
}

// SLL / SLLV: no operand test.
bool eSLL(Ctx& c, const Insn& in, const Where&) {
    const DecodedInstruction& d = *in.d;
    if (d.rd == 0) return true;
    const bool inEax = d.rt != 0 && int32_t(d.rt) == c.eaxOffered;
    if (d.sa >= 1 && d.sa <= 3 && d.rt != 0) {
        // An index scaled by 2, 4 or 8, as array code makes it.
        c.g.lea(eax, c.g.ptr[(inEax ? rax : srcReg(c, d.rt)) * (1 << d.sa)]);
    } else {
        if (!inEax) readGpr32(c, eax, d.rt);
        c.g.shl(eax, uint8_t(d.sa));
    }
    c.g.movsxd(dstReg(c, d.rd), eax);
    c.eaxHolds = int32_t(d.rd);
    setKnown(c, d.rd, true);
    return true;
}

bool eSLLV(Ctx& c, const Insn& in, const Where&) {
    const DecodedInstruction& d = *in.d;
    if (d.rd == 0) return true;
    readGpr32(c, ecx, d.rs);
    readGpr32(c, eax, d.rt);
    c.g.shl(eax, cl);
    c.g.movsxd(dstReg(c, d.rd), eax);
    setKnown(c, d.rd, true);
    return true;
}

// SRL / SRLV: rt tested; the amount from sa or from rs.
template <bool Variable>
bool shiftRightLogical(Ctx& c, const Insn& in, const Where& w) {
    const DecodedInstruction& d = *in.d;
    if (d.rd == 0) return true;
    auto& g = c.g;
    if (Variable) readGpr32(c, ecx, d.rs);
    const Xbyak::Reg64 a = operand(c, d.rt, rax);
    testWord(c, in, w, d.rt, a, rdx);
    if (!Variable && d.sa != 0) {
        // Bit 31 of the result is clear: its 32-bit write is the extension.
        const Xbyak::Reg64 h = dstReg(c, d.rd);
        g.mov(h.cvt32(), a.cvt32());
        g.shr(h.cvt32(), uint8_t(d.sa));
        setKnown(c, d.rd, true);
        return true;
    }
    g.mov(eax, a.cvt32());
    if (Variable) {
        g.shr(eax, cl);
    } else {
        g.shr(eax, uint8_t(d.sa));
    }
    g.movsxd(dstReg(c, d.rd), eax);
    setKnown(c, d.rd, true);
    return true;
}

// SRA / SRAV: a word with bit 31 clear shifts as one 64-bit value.
template <bool Variable>
bool shiftRightArith(Ctx& c, const Insn& in, const Where& w) {
    const DecodedInstruction& d = *in.d;
    if (d.rd == 0) return true;
    auto& g = c.g;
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
    const Xbyak::Reg64 a = operand(c, d.rt, rax);
    const Xbyak::Reg64 h = dstReg(c, d.rd);
    if (h.getIdx() != a.getIdx()) c.g.mov(h, a);
    if (S == Shift64::Left) c.g.shl(h, s);
    else if (S == Shift64::RightLogical) c.g.shr(h, s);
    else c.g.sar(h, s);
    // Shifted right by 32 or more, bits 32-63 are zeros or copies of bit 63.
    setKnown(c, d.rd, S != Shift64::Left && Extra == 32);
    return true;
}

bool eDSRLV(Ctx& c, const Insn& in, const Where&) {
    const DecodedInstruction& d = *in.d;
    if (d.rd == 0) return true;
    readGpr32(c, ecx, d.rs);
    readGpr(c, rax, d.rt);
    c.g.shr(rax, cl);   // the host takes the amount modulo 64, as rs & 63
    writeGpr(c, d.rd, rax);
    setKnown(c, d.rd, false);
    return true;
}

// MOVZ / MOVN: rd keeps its value unless the condition holds, so its host
// register is loaded first and counted as written either way.
template <bool IfZero>
bool conditionalMove(Ctx& c, const Insn& in, const Where&) {
    const DecodedInstruction& d = *in.d;
    if (d.rd == 0) return true;
    auto& g = c.g;
    const Xbyak::Reg64 h = srcReg(c, d.rd);
    markDirty(c, d.rd);
    readGpr(c, rax, d.rs);
    readGpr(c, rcx, d.rt);
    g.test(rcx, rcx);
    if (IfZero) g.cmovz(h, rax);
    else g.cmovnz(h, rax);
    setKnown(c, d.rd, isKnown(c, d.rs) && isKnown(c, d.rd));
    return true;
}

template <uint32_t From>
bool moveFromHiLo(Ctx& c, const Insn& in, const Where&) {
    const DecodedInstruction& d = *in.d;
    if (d.rd == 0) return true;
    const Xbyak::Reg64 a = srcReg(c, From);
    writeGpr(c, d.rd, a);
    setKnown(c, d.rd, isKnown(c, From));
    return true;
}

// MULT and MULTU: both halves of the product sign-extended into LO and HI,
// rd = LO unless rd is r0.
template <bool Signed>
bool multiply(Ctx& c, const Insn& in, const Where& w) {
    const DecodedInstruction& d = *in.d;
    auto& g = c.g;
    const Xbyak::Reg64 a = operand(c, d.rs, rax);
    const Xbyak::Reg64 b = operand(c, d.rt, rdx);
    testWord(c, in, w, d.rs, a, rcx);
    testWord(c, in, w, d.rt, b, rcx);
    if (Signed) {
        g.movsxd(rax, a.cvt32());
        g.movsxd(rdx, b.cvt32());
    } else {
        g.mov(eax, a.cvt32());
        g.mov(edx, b.cvt32());
    }
    g.imul(rax, rdx);
    const Xbyak::Reg64 lo = dstReg(c, GPR_LO);
    g.movsxd(lo, eax);
    g.sar(rax, 32);
    g.movsxd(dstReg(c, GPR_HI), eax);
    if (d.rd != 0) g.mov(dstReg(c, d.rd), lo);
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
    if (d.rd != 0) setKnown(c, d.rd, true);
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
    return true;
}

bool eNOP(Ctx&, const Insn&, const Where&) { return true; }

struct AluRow {
    Executor exec;
    EmitFn emit;
};

const AluRow kAlu[] = {
    {ADD, eADDU},
    {ADDU, eADDU},
    {SUB, eSUBU},
    {SUBU, eSUBU},
    {ADDIU, eADDIU},
    {DADDIU, imm64<Op::Add>},
    {DADDU, reg64<Op::Add>},
    {DSUBU, reg64<Op::Sub>},
    {SLT, setLess<Cmp::Signed>},
    {SLTU, setLess<Cmp::Unsigned>},
    {SLTI, setLessImm<Cmp::Signed>},
    {SLTIU, setLessImm<Cmp::Unsigned>},
    {AND, reg64<Op::And>},
    {OR, reg64<Op::Or>},
    {XOR, reg64<Op::Xor>},
    {ANDI, imm64<Op::And>},
    {ORI, imm64<Op::Or>},
    {XORI, imm64<Op::Xor>},
    {LUI, eLUI},
    {SLL, eSLL},
    {SRL, shiftRightLogical<false>},
    {SRA, shiftRightArith<false>},
    {SLLV, eSLLV},
    {SRLV, shiftRightLogical<true>},
    {SRAV, shiftRightArith<true>},
    {DSLL, shift64<Shift64::Left, 0>},
    {DSRL, shift64<Shift64::RightLogical, 0>},
    {DSLL32, shift64<Shift64::Left, 32>},
    {DSRL32, shift64<Shift64::RightLogical, 32>},
    {DSRA32, shift64<Shift64::RightArith, 32>},
    {DSRLV, eDSRLV},
    {MOVZ, conditionalMove<true>},
    {MOVN, conditionalMove<false>},
    {MFHI, moveFromHiLo<GPR_HI>},
    {MFLO, moveFromHiLo<GPR_LO>},
    {MULT, multiply<true>},
    {MULTU, multiply<false>},
    {MULT1, eMULT1},
    {DIV, divide<true>},
    {DIVU, divide<false>},
    {NOP, eNOP},
};

}  // namespace

EmitFn aluEmitter(Executor e) {
    for (const AluRow& r : kAlu)
        if (r.exec == e) return r.emit;
    return nullptr;
}

}  // namespace jit
