// The conditional traps as host code: the compare in line, and only where
// its condition holds a call of the executor out of line, which pauses the
// CPU on the trap as the interpreter does (its message, its pause record,
// pc left on the word) and leaves the block. A compiler puts one after
// every division, whose condition practically never holds.
#include "cpu/jit/jit_internal.h"
#include "cpu/executors.h"

namespace jit {

using namespace Xbyak::util;

namespace {

enum class When : uint8_t { Ge, GeU, Lt, LtU, Eq, Ne };

// Jumps to `taken` when `w` holds of the flags of rs compared with the
// other operand.
void jumpWhen(Ctx& c, When w, Xbyak::Label& taken) {
    constexpr auto N = Xbyak::CodeGenerator::T_NEAR;
    switch (w) {
    case When::Ge: c.g.jge(taken, N); break;
    case When::GeU: c.g.jae(taken, N); break;
    case When::Lt: c.g.jl(taken, N); break;
    case When::LtU: c.g.jb(taken, N); break;
    case When::Eq: c.g.je(taken, N); break;
    case When::Ne: c.g.jne(taken, N); break;
    }
}

// rs against rt, or against the record's immediate (sign-extended, the
// unsigned forms too), all 64 bits as the executors compare them. Sign
// extension keeps equality and both orders, so two sign-extended operands
// compare in their low words.
template <When W, bool Immediate>
bool trap(Ctx& c, const Insn& in, const Where& w) {
    const DecodedInstruction& d = *in.d;
    auto& g = c.g;
    Xbyak::Label& taken = c.label();
    Xbyak::Label& join = c.label();
    if (Immediate) {
        const bool low = isSext(c, d.rs);
        const Xbyak::Reg64 a = low ? lowOperand(c, d.rs, rax) : operand(c, d.rs, rax);
        if (low) g.cmp(a.cvt32(), uint32_t(d.imm));
        else g.cmp(a, uint32_t(d.imm));
    } else {
        const bool low = isSext(c, d.rs) && isSext(c, d.rt);
        const Xbyak::Reg64 a = low ? lowOperand(c, d.rs, rax) : operand(c, d.rs, rax);
        const Xbyak::Reg64 b = low ? lowOperand(c, d.rt, rdx) : operand(c, d.rt, rdx);
        if (low) g.cmp(a.cvt32(), b.cvt32());
        else g.cmp(a, b);
    }
    jumpWhen(c, W, taken);
    g.L(join);
    emitSlowPath(c, in, w, taken, join, c.regs, ~uint64_t(0));
    return true;
}

const EmitterRow kTraps[] = {
    {Translation::TGE, trap<When::Ge, false>},   {Translation::TGEU, trap<When::GeU, false>},
    {Translation::TLT, trap<When::Lt, false>},   {Translation::TLTU, trap<When::LtU, false>},
    {Translation::TEQ, trap<When::Eq, false>},   {Translation::TNE, trap<When::Ne, false>},
    {Translation::TGEI, trap<When::Ge, true>},   {Translation::TGEIU, trap<When::GeU, true>},
    {Translation::TLTI, trap<When::Lt, true>},   {Translation::TLTIU, trap<When::LtU, true>},
    {Translation::TEQI, trap<When::Eq, true>},   {Translation::TNEI, trap<When::Ne, true>},
};

}  // namespace

void addTrapEmitters(EmitterTable& table) {
    addEmitterRows(table, kTraps);
}

}  // namespace jit
