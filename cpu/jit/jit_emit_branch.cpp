// Branches and jumps with their delay slots. A taken branch and its slot are
// one step, as the interpreter's nested step makes them; an ordinary branch
// not taken is a step of its own and its slot the next; a likely branch not
// taken skips the slot.
#include "cpu/jit/jit_internal.h"
#include "cpu/executors.h"

namespace jit {

using namespace Xbyak::util;

enum class Cond : uint8_t { Always, Eq, Ne, Lez, Gtz, Ltz, Gez };
enum class Target : uint8_t { Relative, Absolute, Register };

struct BranchInfo {
    Executor exec;
    Cond cond;
    bool likely;
    Target target;
    bool link;          // JAL links r31, JALR its rd
};

namespace {

constexpr BranchInfo kBranches[] = {
    {BEQ, Cond::Eq, false, Target::Relative, false},   {BNE, Cond::Ne, false, Target::Relative, false},
    {BLEZ, Cond::Lez, false, Target::Relative, false}, {BGTZ, Cond::Gtz, false, Target::Relative, false},
    {BLTZ, Cond::Ltz, false, Target::Relative, false}, {BGEZ, Cond::Gez, false, Target::Relative, false},
    {BEQL, Cond::Eq, true, Target::Relative, false},   {BNEL, Cond::Ne, true, Target::Relative, false},
    {BLEZL, Cond::Lez, true, Target::Relative, false}, {BLTZL, Cond::Ltz, true, Target::Relative, false},
    {BGEZL, Cond::Gez, true, Target::Relative, false}, {J, Cond::Always, false, Target::Absolute, false},
    {JAL, Cond::Always, false, Target::Absolute, true}, {JR, Cond::Always, false, Target::Register, false},
    {JALR, Cond::Always, false, Target::Register, true},
};

// Jumps to `notTaken` unless the condition holds.
void emitCondition(Ctx& c, Cond cond, const DecodedInstruction& d, Xbyak::Label& notTaken) {
    auto& g = c.g;
    constexpr auto N = Xbyak::CodeGenerator::T_NEAR;
    switch (cond) {
    case Cond::Always: return;
    case Cond::Eq:
    case Cond::Ne:
        readGpr(c, rdx, d.rt);
        readGpr(c, rax, d.rs);
        g.cmp(rax, rdx);
        if (cond == Cond::Eq) g.jne(notTaken, N);
        else g.je(notTaken, N);
        return;
    default: break;
    }
    readGpr(c, rax, d.rs);
    g.test(rax, rax);
    switch (cond) {
    case Cond::Lez: g.jg(notTaken, N); break;
    case Cond::Gtz: g.jle(notTaken, N); break;
    case Cond::Ltz: g.jge(notTaken, N); break;
    case Cond::Gez: g.jl(notTaken, N); break;
    default: break;
    }
}

// One instruction of a delay slot, native when it can be.
void emitSlot(Ctx& c, const Insn& slot, const Where& w) {
    if (emitStaleMessageIfAny(c, slot)) c.raxHolds = -1;
    const EmitFn f = nativeEmitter(slot.d->handler);
    c.raxSet = false;
    if (f && f(c, slot, w)) {
        c.path.instrs += 1;
        if (!c.raxSet) c.raxHolds = -1;
        return;
    }
    emitCallExecutor(c, slot, c.path);
    emitChecksAfterCall(c, w, c.path);
    c.raxHolds = -1;
}

}  // namespace

const BranchInfo* branchInfo(Executor e) {
    for (const BranchInfo& b : kBranches)
        if (b.exec == e) return &b;
    return nullptr;
}

void emitBranch(Ctx& c, const BranchInfo& b, const Insn& branch, const Insn& slot) {
    auto& g = c.g;
    const DecodedInstruction& d = *branch.d;
    const uint64_t here = branch.pc;
    const uint64_t target = b.target == Target::Relative ? here + uint64_t(d.disp) : d.target;
    if (emitStaleMessageIfAny(c, branch)) c.raxHolds = -1;
    c.path.steps += 1;   // the branch's step, which a taken branch shares with its slot
    Xbyak::Label& notTaken = c.label();
    emitCondition(c, b.cond, d, notTaken);
    const PathState atDecision = c.path;
    const uint64_t knownAtDecision = c.known;
    const int32_t raxAtDecision = c.raxHolds;

    // Taken: target and link settled, then the slot, then on to the target.
    if (b.target == Target::Register) readGpr(c, r15, d.rs);
    if (b.link) {
        const uint32_t linkReg = b.target == Target::Register ? d.rd : 31;
        if (linkReg != 0) {
            g.mov(rax, here + 8);
            g.mov(gpr(c, linkReg), rax);
            c.raxHolds = int32_t(linkReg);
            setKnown(c, linkReg, false);
        }
    }
    c.path.instrs += 1;
    const Where inSlot{here, here + 8, true, b.target == Target::Register, target};
    emitSlot(c, slot, inSlot);
    if (b.target == Target::Register) emitJumpIndirectR15(c, c.path, slot);
    else emitExitLink(c, c.path, slot, target);

    if (b.cond == Cond::Always) return;
    g.L(notTaken);
    c.path = atDecision;
    c.known = knownAtDecision;
    c.raxHolds = raxAtDecision;
    c.path.instrs += 1;
    if (b.likely) {
        emitExitLink(c, c.path, branch, here + 8);
        return;
    }
    c.path.steps += 1;   // the slot runs as the next step
    const Where asStep{here + 4, here + 8, false, false, 0};
    emitSlot(c, slot, asStep);
    emitExitLink(c, c.path, slot, here + 8);
}

}  // namespace jit
