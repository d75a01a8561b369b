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
    Translation row;
    Cond cond;
    bool likely;
    Target target;
    bool link;          // JAL links r31, JALR its rd
};

namespace {

constexpr BranchInfo kBranches[] = {
    {Translation::BEQ, Cond::Eq, false, Target::Relative, false},   {Translation::BNE, Cond::Ne, false, Target::Relative, false},
    {Translation::BLEZ, Cond::Lez, false, Target::Relative, false}, {Translation::BGTZ, Cond::Gtz, false, Target::Relative, false},
    {Translation::BLTZ, Cond::Ltz, false, Target::Relative, false}, {Translation::BGEZ, Cond::Gez, false, Target::Relative, false},
    {Translation::BEQL, Cond::Eq, true, Target::Relative, false},   {Translation::BNEL, Cond::Ne, true, Target::Relative, false},
    {Translation::BLEZL, Cond::Lez, true, Target::Relative, false}, {Translation::BGTZL, Cond::Gtz, true, Target::Relative, false},
    {Translation::BLTZL, Cond::Ltz, true, Target::Relative, false},
    {Translation::BGEZL, Cond::Gez, true, Target::Relative, false}, {Translation::J, Cond::Always, false, Target::Absolute, false},
    {Translation::JAL, Cond::Always, false, Target::Absolute, true}, {Translation::JR, Cond::Always, false, Target::Register, false},
    {Translation::JALR, Cond::Always, false, Target::Register, true},
};

// Jumps to `to` unless the condition holds; with `whenHolds`, when it holds.
void emitCondition(Ctx& c, Cond cond, const DecodedInstruction& d, Xbyak::Label& to, bool whenHolds = false) {
    auto& g = c.g;
    constexpr auto N = Xbyak::CodeGenerator::T_NEAR;
    switch (cond) {
    case Cond::Always:
        if (whenHolds) g.jmp(to, N);
        return;
    case Cond::Eq:
    case Cond::Ne: {
        // Against r0 a test does; otherwise both operands as they are cached.
        // Sign-extended values are equal when their low words are.
        const uint32_t x = d.rs != 0 ? d.rs : d.rt, y = d.rs != 0 ? d.rt : 0;
        if (x == 0) {
            // r0 == r0
            if ((cond == Cond::Eq) == whenHolds) g.jmp(to, N);
            return;
        }
        if (cond == Cond::Ne && isSext(c, x) != isSext(c, y) && (isNarrow(c, x) || isNarrow(c, y))) {
            // A narrow value against one not known to be sign-extended: low
            // words that differ settle it, and only where they agree is the
            // other one's upper word looked at, so the narrow one stays as
            // it is.
            const uint32_t s = isSext(c, x) ? x : y, u = isSext(c, x) ? y : x;
            const Xbyak::Reg64 a = lowReg(c, s), b = srcReg(c, u);
            if (whenHolds) {
                g.cmp(a.cvt32(), b.cvt32());
                g.jne(to, N);
                g.movsxd(rax, b.cvt32());
                g.cmp(rax, b);
                g.jne(to, N);
                return;
            }
            // Out of line, as a loop's last pass does it.
            Xbyak::Label& lowEqual = c.label();
            Xbyak::Label& differ = c.label();
            g.cmp(a.cvt32(), b.cvt32());
            g.je(lowEqual, N);
            g.L(differ);
            c.cold.push_back([&c, &lowEqual, &differ, &to, b] {
                c.g.L(lowEqual);
                c.g.movsxd(rax, b.cvt32());
                c.g.cmp(rax, b);
                c.g.je(to, N);
                c.g.jmp(differ, N);
            });
            return;
        }
        if (isSext(c, x) && isSext(c, y)) {
            const Xbyak::Reg64 a = lowReg(c, x);
            if (y == 0) g.test(a.cvt32(), a.cvt32());
            else g.cmp(a.cvt32(), lowReg(c, y).cvt32());
        } else {
            const Xbyak::Reg64 a = srcReg(c, x);
            if (y == 0) g.test(a, a);
            else g.cmp(a, srcReg(c, y));
        }
        if ((cond == Cond::Eq) != whenHolds) g.jne(to, N);
        else g.je(to, N);
        return;
    }
    default: break;
    }
    // The sign of a sign-extended value is bit 31's.
    if (isSext(c, d.rs)) {
        const Xbyak::Reg64 a = lowOperand(c, d.rs, rax);
        g.test(a.cvt32(), a.cvt32());
    } else {
        const Xbyak::Reg64 a = operand(c, d.rs, rax);
        g.test(a, a);
    }
    switch (cond) {
    case Cond::Lez: whenHolds ? g.jle(to, N) : g.jg(to, N); break;
    case Cond::Gtz: whenHolds ? g.jg(to, N) : g.jle(to, N); break;
    case Cond::Ltz: whenHolds ? g.jl(to, N) : g.jge(to, N); break;
    case Cond::Gez: whenHolds ? g.jge(to, N) : g.jl(to, N); break;
    default: break;
    }
}

// One instruction of a delay slot (word `index` of the plan), native when it can be.
void emitSlot(Ctx& c, const Insn& slot, const Where& w, size_t index) {
    beginWord(c, index);
    const EmitFn f = nativeEmitter(slot);
    if (f && f(c, slot, w)) {
        c.path.instrs += 1;
        return;
    }
    emitCallExecutor(c, slot, c.path);
    emitChecksAfterCall(c, w, c.path);
    c.known = 1;   // the executor may have written any register but r0
}

}  // namespace

const BranchInfo* branchInfo(const Insn& insn) {
    static const auto byRow = [] {
        std::array<const BranchInfo*, size_t(Translation::Count)> t{};
        for (const BranchInfo& b : kBranches) t[size_t(b.row)] = &b;
        return t;
    }();
    return byRow[size_t(rowOf(insn).translation)];
}

uint64_t branchTarget(const BranchInfo& b, const Insn& branch) {
    if (b.target == Target::Register) return ~uint64_t(0);
    return b.target == Target::Relative ? branch.pc + uint64_t(branch.d->disp) : branch.d->target;
}

// Straight back to the block's loop version, with the registers where the
// loop keeps them. The first pass goes to its budget test; later passes
// count their steps into the biased r12 and go on while another pass fits,
// else hand the rest of the batch to the dispatcher.
void emitLoopBack(Ctx& c, const PathState& p, const Insn& last, uint64_t target, LoopEntry& loop) {
    auto& g = c.g;
    const uint32_t pending = p.instrs - p.flushed;
    if (!loop.recorded) {
        loop.recorded = true;
        loop.regs = c.regs;
        loop.known = c.known;
        if (pending) emitCount(c, pending);
        emitStepsTaken(c, p);
        g.jmp(*loop.entry, Xbyak::CodeGenerator::T_NEAR);
        return;
    }
    // The later passes were emitted for what the first one left known; a
    // pass that leaves less known (its block entered knowing more than the
    // loop keeps) cannot start another of them.
    if ((loop.known & ~c.known) != 0 || (loop.regs.sext & ~c.regs.sext) != 0) {
        emitExitLink(c, p, last, target);
        return;
    }
    emitRehome(c, loop.regs);
    if (pending) emitCount(c, pending);
    g.sub(r12d, p.steps);
    g.jae(*loop.body, Xbyak::CodeGenerator::T_NEAR);
    g.add(r12d, p.bias);
    // The pass is done: whatever runs next, and when nothing does, the
    // record names its last instruction.
    emitLastExecuted(c, last);
    if (loop.exhausted) {
        g.jmp(*loop.exhausted, Xbyak::CodeGenerator::T_NEAR);
        return;
    }
    emitWriteBack(c, c.regs);
    if (loop.countdown) {
        g.jmp(*loop.countdown, Xbyak::CodeGenerator::T_NEAR);
        return;
    }
    g.mov(rax, target);
    g.mov(g.qword[rbx + OFF_PC], rax);
    g.mov(g.dword[rtAt(offsetof(Runtime, reason))], EXIT_SHORT);
    g.mov(g.qword[rtAt(offsetof(Runtime, linkSite))], 0);
    g.jmp(reinterpret_cast<const void*>(cacheExitRoutine()), Xbyak::CodeGenerator::T_NEAR);
}

namespace {

// Back to the dispatcher with pc at `pc` (or at the saved register target):
// the path counted, the registers stored, `last` the last instruction run.
// The dispatcher goes on from there with whatever steps are left (the
// branch ends a countdown, but the block's other ways may still fit).
void emitLeaveWith(Ctx& c, const PathState& p, const Insn& last, uint64_t pc, bool savedTarget) {
    auto& g = c.g;
    emitAccount(c, p);
    emitWriteBack(c, c.regs);
    emitLastExecuted(c, last);
    if (savedTarget) g.mov(rax, g.qword[rtAt(offsetof(Runtime, jumpTarget))]);
    else g.mov(rax, pc);
    g.mov(g.qword[rbx + OFF_PC], rax);
    g.mov(g.dword[rtAt(offsetof(Runtime, reason))], EXIT_OTHER);
    g.mov(g.qword[rtAt(offsetof(Runtime, linkSite))], 0);
    g.jmp(reinterpret_cast<const void*>(cacheExitRoutine()), Xbyak::CodeGenerator::T_NEAR);
}

}  // namespace

namespace {

// Where a branch's two ways part: the state as the condition was tested,
// and the label the not-taken way starts at.
struct Decision {
    Xbyak::Label* notTaken;
    PathState path;
    RegCache regs;
    uint64_t known;
};

// A branch word's step begun and its condition tested; on the taken way
// that follows, the register target kept and the link written.
Decision emitDecisionAndLink(Ctx& c, const BranchInfo& b, const Insn& branch, size_t index) {
    const DecodedInstruction& d = *branch.d;
    beginWord(c, index);
    c.path.steps += 1;   // the branch's step, which a taken branch shares with its slot
    Xbyak::Label& notTaken = c.label();
    emitCondition(c, b.cond, d, notTaken);
    const Decision at{&notTaken, c.path, c.regs, c.known};
    if (b.target == Target::Register) {
        readGpr(c, rax, d.rs);
        c.g.mov(c.g.qword[rtAt(offsetof(Runtime, jumpTarget))], rax);
    }
    if (b.link) {
        const uint32_t linkReg = b.target == Target::Register ? d.rd : 31;
        if (linkReg != 0) {
            const uint64_t back = branch.pc + 8;
            c.g.mov(dstReg(c, linkReg), back);
            const bool sext = int64_t(back) == int64_t(int32_t(back));
            setKnown(c, linkReg, sext);
            setSext(c, linkReg, sext);
        }
    }
    c.path.instrs += 1;
    return at;
}

// The not-taken way begun: back to the state at the decision, with the
// branch word itself counted.
void beginNotTaken(Ctx& c, const Decision& at) {
    c.g.L(*at.notTaken);
    c.path = at.path;
    c.regs = at.regs;
    c.known = at.known;
    c.path.instrs += 1;
}

}  // namespace

void emitBranchLastStep(Ctx& c, const BranchInfo& b, const Insn& branch, const Insn& slot, size_t index) {
    const uint64_t here = branch.pc;
    const uint64_t target = branchTarget(b, branch);
    // Taken: the branch and its slot make the step.
    const Decision at = emitDecisionAndLink(c, b, branch, index);
    const bool saved = b.target == Target::Register;
    emitSlot(c, slot, Where{here, here + 8, true, saved, target}, index + 1);
    emitLeaveWith(c, c.path, slot, target, saved);
    if (b.cond == Cond::Always) return;

    // Not taken: the branch alone is the step; the slot is the next one,
    // which a likely branch skips.
    beginNotTaken(c, at);
    emitLeaveWith(c, c.path, branch, b.likely ? here + 8 : here + 4, false);
}

void emitBranch(Ctx& c, const BranchInfo& b, const Insn& branch, const Insn& slot, size_t index, LoopEntry* loop) {
    const uint64_t here = branch.pc;
    const uint64_t target = branchTarget(b, branch);
    // Taken: target and link settled, then the slot, then on to the target.
    const Decision at = emitDecisionAndLink(c, b, branch, index);
    const Where inSlot{here, here + 8, true, b.target == Target::Register, target};
    emitSlot(c, slot, inSlot, index + 1);
    const bool goOn = loop && loop->fallThrough && b.target != Target::Register;
    // An empty slot (the word 0) leaves rax as the branch left it. A return
    // (jr ra) guesses its target; the other register jumps (switches, calls
    // through pointers) have too many.
    const bool isReturn = b.target == Target::Register && !b.link && branch.d->rs == 31;
    if (b.target == Target::Register) emitJumpIndirect(c, c.path, slot, slot.d->word == 0, isReturn);
    else if (goOn) {
        // The next pass follows in line, in the state the slot left.
    } else if (loop) emitLoopBack(c, c.path, slot, target, *loop);
    else emitExitLink(c, c.path, slot, target);

    if (b.cond == Cond::Always) return;
    const BranchInfo* info = &b;
    auto notTakenPath = [&c, info, branch, slot, here, at, index] {
        beginNotTaken(c, at);
        if (info->likely) {
            emitExitLink(c, c.path, branch, here + 8);
            return;
        }
        c.path.steps += 1;   // the slot runs as the next step
        const Where asStep{here + 4, here + 8, false, false, 0};
        emitSlot(c, slot, asStep, index + 1);
        emitExitLink(c, c.path, slot, here + 8);
    };
    if (!goOn) {
        notTakenPath();
        return;
    }
    // Out of line; the straight line goes on with the taken pass's state.
    const PathState taken = c.path;
    const uint64_t knownTaken = c.known;
    const RegCache regsTaken = c.regs;
    c.cold.push_back(notTakenPath);
    c.path = taken;
    c.known = knownTaken;
    c.regs = regsTaken;
}

bool continuesPast(const BranchInfo& b, const Insn& branch) {
    if (b.cond == Cond::Always || b.target != Target::Relative) return false;
    // A branch back closes a loop: the block ends there, and the loop's head
    // is a block of its own, run as a loop when the branch goes to it. (A
    // block that went on past a loop's branch back would make the loop's
    // way back a side exit, and its block the code after the loop.)
    const DecodedInstruction& d = *branch.d;
    if (d.disp <= 0) return false;
    // The forms that are always taken (`b` is beq r0, r0) go nowhere else.
    if (b.cond == Cond::Eq && d.rs == d.rt) return false;
    return !((b.cond == Cond::Lez || b.cond == Cond::Gez) && d.rs == 0);
}

void emitSideBranch(Ctx& c, const BranchInfo& b, const Insn& branch, const Insn& slot, size_t index,
                    JoinPoint* join) {
    const uint64_t here = branch.pc;
    const uint64_t target = branchTarget(b, branch);
    beginWord(c, index);
    c.path.steps += 1;   // the branch's step, which a taken branch shares with its slot
    Xbyak::Label& taken = c.label();
    emitCondition(c, b.cond, *branch.d, taken, true);
    c.path.instrs += 1;
    const Decision at{&taken, c.path, c.regs, c.known};
    if (join) {
        // What the taken way may still know once its slot has run: nothing
        // of what the slot names, nor of HI and LO, and nothing at all after
        // an executor.
        constexpr uint64_t kHiLo = (uint64_t(1) << 32) | (uint64_t(1) << 33);
        const uint64_t named = (index + 1 < c.names.size() ? c.names[index + 1] : ~uint64_t(0)) | kHiLo;
        const bool native = nativeEmitter(slot) != nullptr;
        join->expectKnown &= native ? (at.known & ~named) | 1 : 1;
        join->expectSext &= native ? at.regs.sext & ~named : 0;
    }
    // Taken, out of line: the slot in the branch's step, then back into the
    // straight line at the target, or on to it through an exit.
    c.cold.push_back([&c, at, slot, here, target, index, join] {
        c.g.L(*at.notTaken);
        c.path = at.path;
        c.regs = at.regs;
        c.known = at.known;
        emitSlot(c, slot, Where{here, here + 8, true, false, target}, index + 1);
        const bool joins = join && join->recorded && (join->known & ~c.known) == 0 &&
                           (join->regs.sext & ~c.regs.sext) == 0;
        if (!joins) {
            emitExitLink(c, c.path, slot, target);
            return;
        }
        // The straight line counts its own way's steps and instructions
        // from the join on: the difference is made up here.
        const PathState& s = join->path;
        const int32_t steps = int32_t(c.path.steps) - int32_t(s.steps);
        const int32_t pending = int32_t(c.path.instrs - c.path.flushed) - int32_t(s.instrs - s.flushed);
        if (steps > 0) c.g.sub(r12d, uint32_t(steps));
        else if (steps < 0) c.g.add(r12d, uint32_t(-steps));
        if (pending) emitCount(c, pending);
        emitRehome(c, join->regs);
        c.g.jmp(*join->label, Xbyak::CodeGenerator::T_NEAR);
    });
    // Not taken: the slot is a step of its own, which a likely branch skips.
    if (b.likely) return;
    c.path.steps += 1;
    emitSlot(c, slot, Where{here + 4, here + 8, false, false, 0}, index + 1);
}

}  // namespace jit
