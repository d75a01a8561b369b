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

// Jumps to `fail` unless bits 32-63 of v, the value of guest register r, are
// all zeros or all ones; nothing to test when the block knows they are.
void testWord(Ctx& c, uint32_t r, const Xbyak::Reg64& v, const Xbyak::Reg64& scratch, Xbyak::Label& fail) {
    if (isKnown(c, r)) return;
    c.g.mov(scratch, v);
    c.g.shr(scratch, 32);
    c.g.inc(scratch.cvt32());
    c.g.cmp(scratch.cvt32(), 1);
    c.g.ja(fail, SHORT);
}

// rd = sx(rs.lo32 op rt.lo32) when both operands pass the word test.
template <bool Subtract>
bool wordAddSub(Ctx& c, uint32_t rs, uint32_t rt, uint32_t rd) {
    if (rd == 0) return true;
    auto& g = c.g;
    Xbyak::Label skip;
    const bool tested = !isKnown(c, rs) || !isKnown(c, rt);
    readGpr(c, rdx, rt);
    readGpr(c, rax, rs);
    testWord(c, rs, rax, rcx, skip);
    testWord(c, rt, rdx, rcx, skip);
    if (Subtract) g.sub(eax, edx);
    else g.add(eax, edx);
    g.movsxd(rax, eax);
    g.mov(gpr(c, rd), rax);
    g.L(skip);
    raxNowHolds(c, tested ? -1 : int32_t(rd));
    // Written, or left as it was when a test failed.
    setKnown(c, rd, (isKnown(c, rs) && isKnown(c, rt)) || isKnown(c, rd));
    return true;
}

bool eADDU(Ctx& c, const Insn& in, const Where&) { return wordAddSub<false>(c, in.d->rs, in.d->rt, in.d->rd); }
bool eSUBU(Ctx& c, const Insn& in, const Where&) { return wordAddSub<true>(c, in.d->rs, in.d->rt, in.d->rd); }

bool eADDIU(Ctx& c, const Insn& in, const Where&) {
    const DecodedInstruction& d = *in.d;
    if (d.rt == 0) return true;
    auto& g = c.g;
    Xbyak::Label skip;
    const bool tested = !isKnown(c, d.rs);
    readGpr(c, rax, d.rs);
    testWord(c, d.rs, rax, rcx, skip);
    g.add(eax, uint32_t(d.imm));
    g.movsxd(rax, eax);
    g.mov(gpr(c, d.rt), rax);
    g.L(skip);
    raxNowHolds(c, tested ? -1 : int32_t(d.rt));
    setKnown(c, d.rt, isKnown(c, d.rs) || isKnown(c, d.rt));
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
    readGpr(c, rdx, d.rt);
    readGpr(c, rax, d.rs);
    apply(c, O, rax, rdx);
    c.g.mov(gpr(c, d.rd), rax);
    raxNowHolds(c, int32_t(d.rd));
    // Bitwise operations of two uniform upper words give a uniform one.
    setKnown(c, d.rd, O != Op::Add && O != Op::Sub && isKnown(c, d.rs) && isKnown(c, d.rt));
    return true;
}

// 64-bit rt = rs op imm (imm as the record holds it).
template <Op O>
bool imm64(Ctx& c, const Insn& in, const Where&) {
    const DecodedInstruction& d = *in.d;
    if (!fitsImm32(d.imm)) return false;
    if (d.rt == 0) return true;
    readGpr(c, rax, d.rs);
    applyImm(c, O, rax, uint32_t(d.imm));
    c.g.mov(gpr(c, d.rt), rax);
    raxNowHolds(c, int32_t(d.rt));
    // ANDI clears bits 16-63; ORI and XORI keep those of rs.
    setKnown(c, d.rt, O == Op::And || (O != Op::Add && isKnown(c, d.rs)));
    return true;
}

enum class Cmp : uint8_t { Signed, Unsigned };

template <Cmp K>
bool setLess(Ctx& c, const Insn& in, const Where&) {
    const DecodedInstruction& d = *in.d;
    if (d.rd == 0) return true;
    auto& g = c.g;
    readGpr(c, rcx, d.rs);
    readGpr(c, rdx, d.rt);
    g.xor_(eax, eax);
    g.cmp(rcx, rdx);
    if (K == Cmp::Signed) g.setl(al);
    else g.setb(al);
    g.mov(gpr(c, d.rd), rax);
    raxNowHolds(c, int32_t(d.rd));
    setKnown(c, d.rd, true);
    return true;
}

template <Cmp K>
bool setLessImm(Ctx& c, const Insn& in, const Where&) {
    const DecodedInstruction& d = *in.d;
    if (!fitsImm32(d.imm)) return false;
    if (d.rt == 0) return true;
    auto& g = c.g;
    readGpr(c, rcx, d.rs);
    g.xor_(eax, eax);
    g.cmp(rcx, uint32_t(d.imm));
    if (K == Cmp::Signed) g.setl(al);
    else g.setb(al);
    g.mov(gpr(c, d.rt), rax);
    raxNowHolds(c, int32_t(d.rt));
    setKnown(c, d.rt, true);
    return true;
}

bool eLUI(Ctx& c, const Insn& in, const Where&) {
    const DecodedInstruction& d = *in.d;
    if (d.rt == 0) return true;
    c.g.mov(rax, uint64_t(int64_t(int32_t(uint32_t(d.imm)))));
    c.g.mov(gpr(c, d.rt), rax);
    raxNowHolds(c, int32_t(d.rt));
    setKnown(c, d.rt, true);
    return true;
}

// SLL / SLLV: no operand test.
bool eSLL(Ctx& c, const Insn& in, const Where&) {
    const DecodedInstruction& d = *in.d;
    if (d.rd == 0) return true;
    readGpr32(c, eax, d.rt);
    c.g.shl(eax, uint8_t(d.sa));
    c.g.movsxd(rax, eax);
    c.g.mov(gpr(c, d.rd), rax);
    raxNowHolds(c, int32_t(d.rd));
    setKnown(c, d.rd, true);
    return true;
}

bool eSLLV(Ctx& c, const Insn& in, const Where&) {
    const DecodedInstruction& d = *in.d;
    if (d.rd == 0) return true;
    readGpr32(c, ecx, d.rs);
    readGpr32(c, eax, d.rt);
    c.g.shl(eax, cl);
    c.g.movsxd(rax, eax);
    c.g.mov(gpr(c, d.rd), rax);
    raxNowHolds(c, int32_t(d.rd));
    setKnown(c, d.rd, true);
    return true;
}

// SRL / SRLV: rt tested; the amount from sa or from rs.
template <bool Variable>
bool shiftRightLogical(Ctx& c, const Insn& in, const Where&) {
    const DecodedInstruction& d = *in.d;
    if (d.rd == 0) return true;
    auto& g = c.g;
    Xbyak::Label skip;
    const bool tested = !isKnown(c, d.rt);
    if (Variable) readGpr32(c, ecx, d.rs);
    readGpr(c, rax, d.rt);
    testWord(c, d.rt, rax, rdx, skip);
    if (Variable) {
        g.shr(eax, cl);
    } else {
        g.shr(eax, uint8_t(d.sa));
    }
    g.movsxd(rax, eax);
    g.mov(gpr(c, d.rd), rax);
    g.L(skip);
    raxNowHolds(c, tested ? -1 : int32_t(d.rd));
    setKnown(c, d.rd, isKnown(c, d.rt) || isKnown(c, d.rd));
    return true;
}

// SRA / SRAV: a word with bit 31 clear shifts as one 64-bit value.
template <bool Variable>
bool shiftRightArith(Ctx& c, const Insn& in, const Where&) {
    const DecodedInstruction& d = *in.d;
    if (d.rd == 0) return true;
    auto& g = c.g;
    Xbyak::Label skip, negative, done;
    const bool tested = !isKnown(c, d.rt);
    if (Variable) {
        readGpr32(c, ecx, d.rs);
        g.and_(ecx, 31);
    }
    readGpr(c, rax, d.rt);
    testWord(c, d.rt, rax, rdx, skip);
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
    g.mov(gpr(c, d.rd), rax);
    g.L(skip);
    raxNowHolds(c, tested ? -1 : int32_t(d.rd));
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
    readGpr(c, rax, d.rt);
    if (S == Shift64::Left) c.g.shl(rax, s);
    else if (S == Shift64::RightLogical) c.g.shr(rax, s);
    else c.g.sar(rax, s);
    c.g.mov(gpr(c, d.rd), rax);
    raxNowHolds(c, int32_t(d.rd));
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
    c.g.mov(gpr(c, d.rd), rax);
    raxNowHolds(c, int32_t(d.rd));
    setKnown(c, d.rd, false);
    return true;
}

template <bool IfZero>
bool conditionalMove(Ctx& c, const Insn& in, const Where&) {
    const DecodedInstruction& d = *in.d;
    if (d.rd == 0) return true;
    auto& g = c.g;
    Xbyak::Label skip;
    g.cmp(gpr(c, d.rt), 0);
    if (IfZero) g.jne(skip, SHORT);
    else g.je(skip, SHORT);
    g.mov(rax, gpr(c, d.rs));
    g.mov(gpr(c, d.rd), rax);
    g.L(skip);
    setKnown(c, d.rd, isKnown(c, d.rs) && isKnown(c, d.rd));
    return true;
}

template <uint32_t From>
bool moveFromHiLo(Ctx& c, const Insn& in, const Where&) {
    const DecodedInstruction& d = *in.d;
    if (d.rd == 0) return true;
    readGpr(c, rax, From);
    c.g.mov(gpr(c, d.rd), rax);
    raxNowHolds(c, int32_t(d.rd));
    setKnown(c, d.rd, isKnown(c, From));
    return true;
}

// MULT and MULTU: both halves of the product sign-extended into LO and HI,
// rd = LO unless rd is r0.
template <bool Signed>
bool multiply(Ctx& c, const Insn& in, const Where&) {
    const DecodedInstruction& d = *in.d;
    auto& g = c.g;
    Xbyak::Label skip;
    g.mov(rax, gpr(c, d.rs));
    testWord(c, d.rs, rax, rcx, skip);
    g.mov(rdx, gpr(c, d.rt));
    testWord(c, d.rt, rdx, rcx, skip);
    if (Signed) {
        g.movsxd(rax, eax);
        g.movsxd(rdx, edx);
    } else {
        g.mov(eax, eax);
        g.mov(edx, edx);
    }
    g.imul(rax, rdx);
    g.movsxd(rcx, eax);
    g.mov(gpr(c, GPR_LO), rcx);
    g.shr(rax, 32);
    g.movsxd(rax, eax);
    g.mov(gpr(c, GPR_HI), rax);
    if (d.rd != 0) g.mov(gpr(c, d.rd), rcx);
    g.L(skip);
    const bool both = isKnown(c, d.rs) && isKnown(c, d.rt);
    setKnown(c, GPR_LO, both || isKnown(c, GPR_LO));
    setKnown(c, GPR_HI, both || isKnown(c, GPR_HI));
    if (d.rd != 0) setKnown(c, d.rd, both || isKnown(c, d.rd));
    return true;
}

// MULT1: no operand test; the product goes to bits 64-127 of HI and LO.
bool eMULT1(Ctx& c, const Insn& in, const Where&) {
    const DecodedInstruction& d = *in.d;
    auto& g = c.g;
    g.movsxd(rax, g.dword[rbx + gprOffset(d.rs)]);
    g.movsxd(rdx, g.dword[rbx + gprOffset(d.rt)]);
    g.imul(rax, rdx);
    g.movsxd(rcx, eax);
    g.mov(g.qword[rbx + gprOffset(GPR_LO, true)], rcx);
    g.shr(rax, 32);
    g.movsxd(rax, eax);
    g.mov(g.qword[rbx + gprOffset(GPR_HI, true)], rax);
    if (d.rd != 0) g.mov(gpr(c, d.rd), rcx);
    if (d.rd != 0) setKnown(c, d.rd, true);
    return true;
}

// DIV and DIVU: nothing written for a zero low word of the divisor; the
// signed -2^31 / -1 gives -2^31 remainder 0 without asking the host.
template <bool Signed>
bool divide(Ctx& c, const Insn& in, const Where&) {
    const DecodedInstruction& d = *in.d;
    auto& g = c.g;
    Xbyak::Label skip, divideNow, store;
    g.mov(rax, gpr(c, d.rs));
    testWord(c, d.rs, rax, rdx, skip);
    g.mov(rcx, gpr(c, d.rt));
    testWord(c, d.rt, rcx, rdx, skip);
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
    g.movsxd(rax, eax);
    g.mov(gpr(c, GPR_LO), rax);
    g.movsxd(rdx, edx);
    g.mov(gpr(c, GPR_HI), rdx);
    g.L(skip);
    const bool both = isKnown(c, d.rs) && isKnown(c, d.rt);
    setKnown(c, GPR_LO, both || isKnown(c, GPR_LO));
    setKnown(c, GPR_HI, both || isKnown(c, GPR_HI));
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
