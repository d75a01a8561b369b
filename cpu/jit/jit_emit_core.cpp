// The pieces every translation is made of (accounting for steps and
// instructions, calls to executors, the checks after them, the exits), and
// the block builder that strings instructions into a block.
#include <cstring>
#include "cpu/jit/jit_internal.h"
#include "cpu/opcode_tables.h"
#include "cpu/executors.h"
#include "kernel/ps2bios.h"
#include "memory/r5900_memory.h"

namespace jit {

using namespace Xbyak::util;

namespace {

constexpr uint32_t kMaxBlockWords = 64;
// Loops of at most this many words run several passes a round: the round's
// counting and its jump back are shared by its passes, which matters where a
// pass is a handful of words.
constexpr uint32_t kTwoPassWords = 16;
constexpr uint32_t kFourPassWords = 8;
// Room a block may need at most: 64 words, each with its cold paths, twice
// for a loop (a short loop up to six times, at most 48 words). The emitter must never run out of room in the middle of a
// block (it cannot finish the block's jumps then), so a cache with less left
// is emptied before the block is emitted.
constexpr size_t kBlockRoom = 256 * 1024;
constexpr int32_t OFF_RT_REASON = int32_t(offsetof(Runtime, reason));
constexpr int32_t OFF_RT_SITE = int32_t(offsetof(Runtime, linkSite));
constexpr int32_t OFF_RT_PAUSE = int32_t(offsetof(Runtime, pauseStepPc));
constexpr int32_t OFF_RT_BREAK = int32_t(offsetof(Runtime, breakRequested));
constexpr int32_t OFF_RT_TARGET = int32_t(offsetof(Runtime, jumpTarget));
constexpr int32_t OFF_RT_CALLS = int32_t(offsetof(Runtime, executorCalls));

void jumpToExit(Ctx& c) { c.g.jmp(reinterpret_cast<const void*>(cacheExitRoutine()), Xbyak::CodeGenerator::T_NEAR); }

void setReason(Ctx& c, uint32_t reason, uint64_t site) {
    c.g.mov(dword[rtAt(OFF_RT_REASON)], reason);
    if (site == 0) {
        c.g.mov(qword[rtAt(OFF_RT_SITE)], 0);
    } else {
        c.g.mov(rax, site);
        c.g.mov(qword[rtAt(OFF_RT_SITE)], rax);
    }
}

// Words whose executors branch (the rows' branch effect): a delay slot
// holding one would nest steps, which only the interpreter does.
bool isBranchWord(const Insn& in) { return (in.row->effects & Fx::Branch) != 0; }

// The instructions after which a block ends: the kernel call (it may move pc
// anywhere) and every word that pauses the CPU.
bool endsBlock(const Insn& in) {
    const OpcodeRow& row = *in.row;
    return (row.effects & Fx::KernelCall) || row.kind != OpcodeKind::Executed;
}

}  // namespace

// The words of the path not yet counted go into the record's count.
void emitFlushCount(Ctx& c, PathState& p) {
    const uint32_t pending = p.instrs - p.flushed;
    if (pending) emitCount(c, pending);
    p.flushed = p.instrs;
}

void emitStepsTaken(Ctx& c, const PathState& p) {
    const int32_t delta = int32_t(p.steps) - int32_t(p.bias);
    if (delta >= 0) c.g.sub(r12d, uint32_t(delta));
    else c.g.add(r12d, uint32_t(-delta));
}

void emitAccount(Ctx& c, const PathState& p) {
    if (p.steps != p.bias) emitStepsTaken(c, p);
    const uint32_t pending = p.instrs - p.flushed;
    if (pending) emitCount(c, pending);
}

void emitLastExecuted(Ctx& c, const Insn& insn) {
    c.g.mov(dword[rbx + OFF_OPCODE], insn.ramWord);
    c.g.mov(rax, reinterpret_cast<uintptr_t>(insn.d));
    c.g.mov(qword[rbx + OFF_CURRENT], rax);
}

// As the stepper runs a record: pc, current record and word set, the
// executor called, and the instruction counted after it.
void emitCallExecutor(Ctx& c, const Insn& insn, PathState& p) {
    emitFlushCount(c, p);
    emitBeforeCall(c);
    c.g.mov(rax, insn.pc);
    c.g.mov(qword[rbx + OFF_PC], rax);
    emitLastExecuted(c, insn);
    c.g.inc(qword[rtAt(OFF_RT_CALLS)]);
    c.g.mov(rax, reinterpret_cast<uintptr_t>(insn.d->handler));
    c.g.call(rax);
    emitAfterCall(c);
    p.instrs += 1;
}

void emitSetPcToTarget(Ctx& c, const Where& w) {
    if (w.targetSaved) {
        c.g.mov(rax, qword[rtAt(OFF_RT_TARGET)]);
        c.g.mov(qword[rbx + OFF_PC], rax);
    } else {
        c.g.mov(rax, w.target);
        c.g.mov(qword[rbx + OFF_PC], rax);
    }
}

void emitExitOther(Ctx& c, const PathState& p, uint32_t reason, uint64_t pauseStepPc) {
    emitAccount(c, p);
    if (reason == EXIT_PAUSED) {
        c.g.mov(rax, pauseStepPc);
        c.g.mov(qword[rtAt(OFF_RT_PAUSE)], rax);
    }
    setReason(c, reason, 0);
    jumpToExit(c);
}

// After an executor: a pause or dropped translations leave the block once
// the step is complete; so does a pc the executor moved elsewhere.
void emitChecksAfterCall(Ctx& c, const Where& w, const PathState& after) {
    if (w.takenSlot) emitSetPcToTarget(c, w);
    Xbyak::Label& paused = c.label();
    Xbyak::Label& other = c.label();
    c.g.cmp(byte[rbx + OFF_RUNMODE], 0);
    c.g.jne(paused, Xbyak::CodeGenerator::T_NEAR);
    c.g.cmp(byte[rtAt(OFF_RT_BREAK)], 0);
    c.g.jne(other, Xbyak::CodeGenerator::T_NEAR);
    // A kernel call or a DMA transfer may have started a completion handler,
    // whose steps the dispatcher leaves to the run procedure's stepper.
    c.g.mov(rax, reinterpret_cast<uintptr_t>(&Ps2Bios.runningHandler));
    c.g.cmp(word[rax], 5);
    c.g.je(other, Xbyak::CodeGenerator::T_NEAR);
    if (!w.takenSlot) {
        c.g.mov(rax, w.nextPc);
        c.g.cmp(qword[rbx + OFF_PC], rax);
        c.g.jne(other, Xbyak::CodeGenerator::T_NEAR);
    }
    const uint64_t stepPc = w.stepPc;
    c.cold.push_back([&c, &paused, &other, after, stepPc] {
        c.g.L(paused);
        emitExitOther(c, after, EXIT_PAUSED, stepPc);
        c.g.L(other);
        emitExitOther(c, after, EXIT_OTHER);
    });
}

namespace {

// Where a register jump's target is kept rather than known.
constexpr uint64_t kTargetSaved = ~uint64_t(0);

// Back to the dispatcher for `reason` (and `site`), with `last` the last
// instruction run and pc the target: `target`, or the register jump's.
void emitLeaveFor(Ctx& c, const Insn& last, uint64_t target, uint32_t reason, uint64_t site) {
    emitLastExecuted(c, last);
    if (target == kTargetSaved) c.g.mov(rax, qword[rtAt(OFF_RT_TARGET)]);
    else c.g.mov(rax, target);
    c.g.mov(qword[rbx + OFF_PC], rax);
    setReason(c, reason, site);
    jumpToExit(c);
}

// A linkable exit's out-of-line code from `stub` on: the registers of
// `state` stored, the patchable jump a link may point at the successor's
// ordinary entry, and `toDispatcher`, the way to the dispatcher, which links
// the exit at `site`. Its record, the state made comparable.
ExitSite emitLinkableTail(Ctx& c, Xbyak::Label& stub, Xbyak::Label& toDispatcher, uint8_t* site, const Insn& last,
                          HandOver state, uint64_t target) {
    c.g.L(stub);
    uint8_t* stubAt = const_cast<uint8_t*>(c.g.getCurr());
    emitWriteBack(c, state.regs);
    uint8_t* spillJump = const_cast<uint8_t*>(c.g.getCurr());
    c.g.jmp(toDispatcher, Xbyak::CodeGenerator::T_NEAR);
    c.g.L(toDispatcher);
    emitLeaveFor(c, last, target, EXIT_LINK, reinterpret_cast<uintptr_t>(site));
    handOverNormalize(state);
    return ExitSite{site, stubAt, spillJump, state, false};
}

}  // namespace

// A jump the dispatcher may later point at the successor. Until then, and at
// the batch's end, it goes out of line, where the dirty registers go back
// into the record before the way to the dispatcher. Linked, it goes either
// straight to a translation of the successor built for the state here (the
// registers stay where they are), or through the write-back to the
// successor's ordinary entry, which starts with nothing cached.
// The record of the last instruction (opcode, currentDecoded) is written only
// where the code goes back to the dispatcher: a linked successor block writes
// it itself, or, when the batch is too short for it, the stepper does.
void emitExitLink(Ctx& c, const PathState& p, const Insn& last, uint64_t target) {
    const uint32_t pending = p.instrs - p.flushed;
    if (pending) emitCount(c, pending);
    emitStepsTaken(c, p);
    // Steps left: on through the patchable jump; none: the batch is done.
    uint8_t* site = const_cast<uint8_t*>(c.g.getCurr());
    Xbyak::Label& stub = c.label();
    c.g.jnz(stub, Xbyak::CodeGenerator::T_NEAR);
    Xbyak::Label& batchDone = c.label();
    c.g.jmp(batchDone, Xbyak::CodeGenerator::T_NEAR);
    const Insn lastInsn = last;
    HandOver state{c.regs, c.known};
    c.cold.push_back([&c, &stub, &batchDone, target, site, lastInsn, state] {
        // Back to the dispatcher, which may hand the next step to the
        // stepper, and a step outside the program records nothing. The
        // batch's end never takes the jump after the write-back, which may
        // lead to the successor.
        Xbyak::Label& toDispatcher = c.label();
        c.g.L(batchDone);
        emitWriteBack(c, state.regs);
        c.g.jmp(toDispatcher, Xbyak::CodeGenerator::T_NEAR);
        c.exits.push_back(emitLinkableTail(c, stub, toDispatcher, site, lastInsn, state, target));
    });
}

namespace {

// The jump to the table's entry for the target in rax, or to `dynamic` when
// the target has none; the registers are in the record.
void emitTableJump(Ctx& c, Xbyak::Label& dynamic) {
    c.g.mov(rcx, table.range.start);
    c.g.sub(rax, rcx);
    c.g.mov(rcx, table.range.count * 4);
    c.g.cmp(rax, rcx);
    c.g.jae(dynamic, Xbyak::CodeGenerator::T_NEAR);
    c.g.test(al, 3);
    c.g.jnz(dynamic, Xbyak::CodeGenerator::T_NEAR);
    c.g.mov(rcx, reinterpret_cast<uintptr_t>(table.entryOfWord.data()));
    c.g.mov(rax, qword[rcx + rax * 2]);
    c.g.test(rax, rax);
    c.g.jz(dynamic, Xbyak::CodeGenerator::T_NEAR);
    c.g.jmp(rax);
}

}  // namespace

// To the pc saved in rt.jumpTarget: straight into its block's ordinary entry
// when there is one, its registers stored. A `guessing` jump (a function's
// return) first compares the target with the first one it met, its guess:
// the dispatcher links the jump to a translation of that pc for the state
// here, so that a return to the one caller keeps its registers in host
// registers, as a jump to a known pc does.
// A jump that misses its guess more than one time in five stops guessing
// (a switch's jump, a return to many callers): its miss would otherwise
// cost a branch the host cannot predict. It then goes by the table alone,
// through code that no longer counts. (Only speed depends on the score: one
// that wraps after 2^31 hits gives up at its next miss.)
void emitJumpIndirect(Ctx& c, const PathState& p, const Insn& last, bool targetInRax, bool guessing) {
    const uint32_t pending = p.instrs - p.flushed;
    if (pending) emitCount(c, pending);
    emitStepsTaken(c, p);
    Xbyak::Label& batchDone = c.label();
    Xbyak::Label& dynamic = c.label();
    const Insn lastInsn = last;
    c.g.jz(batchDone, Xbyak::CodeGenerator::T_NEAR);
    if (!guessing) {
        const RegCache before = c.regs;
        emitSpill(c);
        if (!targetInRax) c.g.mov(rax, qword[rtAt(OFF_RT_TARGET)]);
        emitTableJump(c, dynamic);
        c.cold.push_back([&c, &batchDone, &dynamic, lastInsn, before] {
            c.g.L(batchDone);
            emitWriteBack(c, before);
            c.g.L(dynamic);
            emitLeaveFor(c, lastInsn, kTargetSaved, EXIT_OTHER, 0);
        });
        return;
    }
    // (roomForBlock keeps a block's worth of them)
    const uint32_t slot = rt.guessSitesUsed < kGuessSites ? rt.guessSitesUsed++ : kGuessSites - 1;
    rt.guessScore[slot] = kGuessScoreStart;
    const int32_t score = int32_t(offsetof(Runtime, guessScore) + sizeof(int32_t) * slot);
    Xbyak::Label& fill = c.label();
    if (!targetInRax) c.g.mov(rax, qword[rtAt(OFF_RT_TARGET)]);
    // mov rcx, imm64 written out, so that the guess has its eight bytes.
    c.g.db(0x48);
    c.g.db(0xB9);
    uint8_t* guess = const_cast<uint8_t*>(c.g.getCurr());
    c.g.dq(kNoGuess);
    c.g.cmp(rax, rcx);
    uint8_t* miss = const_cast<uint8_t*>(c.g.getCurr());
    c.g.jne(fill, Xbyak::CodeGenerator::T_NEAR);
    c.g.add(dword[rtAt(size_t(score))], 1);
    uint8_t* site = const_cast<uint8_t*>(c.g.getCurr());
    c.g.jmp(fill, Xbyak::CodeGenerator::T_NEAR);
    HandOver state{c.regs, c.known};
    c.cold.push_back([&c, &batchDone, &dynamic, &fill, lastInsn, state, site, guess, miss, score] {
        Xbyak::Label& toDispatcher = c.label();
        Xbyak::Label& unguess = c.label();
        // Another target than the guess (reached once there is one).
        uint8_t* other = const_cast<uint8_t*>(c.g.getCurr());
        emitWriteBack(c, state.regs);
        c.g.sub(dword[rtAt(size_t(score))], kGuessMissCost);
        c.g.js(unguess, Xbyak::CodeGenerator::T_NEAR);
        emitTableJump(c, dynamic);
        // The same once the jump has stopped guessing, its score left alone.
        uint8_t* unguessed = const_cast<uint8_t*>(c.g.getCurr());
        emitWriteBack(c, state.regs);
        emitTableJump(c, dynamic);
        c.g.L(batchDone);
        emitWriteBack(c, state.regs);
        c.g.L(dynamic);
        emitLeaveFor(c, lastInsn, kTargetSaved, EXIT_OTHER, 0);
        // Too many misses: the dispatcher is told.
        c.g.L(unguess);
        emitLeaveFor(c, lastInsn, kTargetSaved, EXIT_UNGUESS, reinterpret_cast<uintptr_t>(site));
        // The guessed target, until the jump is linked: the registers
        // stored, then to the dispatcher, which links the jump.
        ExitSite e = emitLinkableTail(c, fill, toDispatcher, site, lastInsn, state, kTargetSaved);
        e.guess = guess;
        e.guessMiss = miss;
        e.guessOther = other;
        e.guessGivenUp = unguessed;
        c.exits.push_back(e);
    });
}

void emitSlowPath(Ctx& c, const Insn& insn, const Where& w, Xbyak::Label& slow, Xbyak::Label& join,
                  const RegCache& atBranch, uint64_t dirtyMask) {
    const PathState before = c.path;
    const RegCache atJoin = c.regs;
    RegCache branchState = atBranch;
    branchState.dirty &= dirtyMask;
    c.cold.push_back([&c, &slow, &join, insn, w, before, branchState, atJoin] {
        c.g.L(slow);
        c.regs = branchState;
        PathState p = before;
        const uint32_t flushed = p.instrs - p.flushed;
        emitCallExecutor(c, insn, p);
        emitChecksAfterCall(c, w, p);
        // The straight line still holds these as not yet counted.
        if (flushed) emitCount(c, -int32_t(flushed));
        emitReload(c, atJoin);
        c.g.jmp(join, Xbyak::CodeGenerator::T_NEAR);
    });
}

void noteNames(Ctx& c, const std::vector<Insn>& plan) {
    for (const Insn& in : plan) {
        const DecodedInstruction& d = *in.d;
        // The registers the row's format names: the fields it leaves unset are r0.
        const uint8_t named = registersNamedBy(in.row->format);
        uint64_t regs = 0;
        if (named & kNamesRs) regs |= uint64_t(1) << d.rs;
        if (named & kNamesRt) regs |= uint64_t(1) << d.rt;
        if (named & kNamesRd) regs |= uint64_t(1) << d.rd;
        if (named & kNamesBase) regs |= uint64_t(1) << d.base;
        regs &= ~uint64_t(1);
        const size_t k = c.names.size();
        c.names.push_back(regs);
        if (k < 64)
            for (uint64_t m = regs; m; m &= m - 1) c.namedAt[size_t(__builtin_ctzll(m))] |= uint64_t(1) << k;
    }
}

EmitFn nativeEmitter(const Insn& insn) {
    static const EmitterTable byRow = [] {
        EmitterTable t{};
        addAluEmitters(t);
        addMemoryEmitters(t);
        addTrapEmitters(t);
        return t;
    }();
    return byRow[size_t(rowOf(insn).translation)];
}

namespace {

// Word `k` of the plan, not a branch's, as one step: emitted in line where
// an emitter takes it, through its executor otherwise.
void emitWord(Ctx& c, const Insn& in, size_t k) {
    const Where w{in.pc, in.pc + 4, false, false, 0};
    c.path.steps += 1;
    beginWord(c, k);
    const EmitFn f = nativeEmitter(in);
    if (f && f(c, in, w)) {
        c.path.instrs += 1;
    } else {
        emitCallExecutor(c, in, c.path);
        emitChecksAfterCall(c, w, c.path);
        c.known = 1;   // the executor may have written any register but r0
    }
}

}  // namespace

namespace {

// The join points of one straight line: `at` by word, the words past a
// branch's slot that a branch before them goes to (none of them a delay
// slot); `of` by branch word, the join its taken way goes back in at.
struct Joins {
    std::vector<JoinPoint*> at;
    std::vector<JoinPoint*> of;
};

Joins planJoins(Ctx& c, const std::vector<Insn>& plan, size_t straight) {
    Joins joins{std::vector<JoinPoint*>(plan.size(), nullptr), std::vector<JoinPoint*>(plan.size(), nullptr)};
    std::vector<bool> slot(plan.size(), false);
    for (size_t k = 0; k + 1 < plan.size(); ++k)
        if (branchInfo(plan[k])) slot[++k] = true;
    const uint64_t first = plan[0].pc;
    for (size_t k = 0; k < straight; ++k) {
        const BranchInfo* b = branchInfo(plan[k]);
        if (!b) continue;
        const size_t branchAt = k++;
        const uint64_t target = branchTarget(*b, plan[branchAt]);
        const uint64_t j = (target - first) / 4;
        if (target < first || (target - first) % 4 != 0 || j <= k || j >= plan.size() || slot[j]) continue;
        if (!joins.at[j])
            joins.at[j] = &c.joins.emplace_back(JoinPoint{&c.label(), ~uint64_t(0), ~uint64_t(0), false, {}, 0, {}});
        joins.of[branchAt] = joins.at[j];
    }
    return joins;
}

// The straight line arrives at a join knowing no more than every way into it.
void arriveAtJoin(Ctx& c, JoinPoint& j) {
    c.known &= j.expectKnown;
    emitForgetSext(c, j.expectSext);
    j.recorded = true;
    j.regs = c.regs;
    j.known = c.known;
    j.path = c.path;
    c.g.L(*j.label);
}

}  // namespace

// The block's words in order, its branch last; `loop` as for emitBranch.
// A branch before the last is one the block goes on past; one whose target
// is a later word comes back into the straight line there when taken.
void emitStraightLine(Ctx& c, const std::vector<Insn>& plan, const BranchInfo* branch, LoopEntry* loop) {
    const size_t straight = branch ? plan.size() - 2 : plan.size();
    const Joins joins = planJoins(c, plan, straight);
    for (size_t k = 0; k < straight; ++k) {
        const Insn& in = plan[k];
        if (joins.at[k]) arriveAtJoin(c, *joins.at[k]);
        if (const BranchInfo* side = branchInfo(in)) {
            // (planBlock puts no other branch before the last)
            emitSideBranch(c, *side, in, plan[k + 1], k, joins.of[k]);
            ++k;
            continue;
        }
        const bool last = !branch && k + 1 == straight;
        emitWord(c, in, k);
        if (last) emitExitLink(c, c.path, in, in.pc + 4);
    }
    if (branch && joins.at[plan.size() - 2]) arriveAtJoin(c, *joins.at[plan.size() - 2]);
    if (branch) emitBranch(c, *branch, plan[plan.size() - 2], plan.back(), plan.size() - 2, loop);
}

namespace {

// How many of the plan's first words a batch's last steps may run
// translated: up to the first word that branches, whose steps depend on
// whether it is taken.
size_t countdownWords(const std::vector<Insn>& plan, const BranchInfo* branch) {
    const size_t straight = branch ? plan.size() - 2 : plan.size();
    size_t n = 0;
    while (n < straight && !isBranchWord(plan[n])) ++n;
    return n;
}

// Whether the countdown's `words` words are followed by a branch it runs
// as the batch's last step.
bool branchFollows(const std::vector<Insn>& plan, size_t words) {
    return words + 1 < plan.size() && branchInfo(plan[words]) != nullptr;
}

// The end of a batch that has fewer steps left than the block needs: its
// first `words` words again, each followed by a test of the steps left, and
// the block's branch when it follows them directly (one step is all that
// can be left for it). Entered with nothing cached and r12 the steps left;
// it goes back to the dispatcher once they are done, or with what is left
// for the stepper (a word that branches through its executor). Entered with
// no steps left, it leaves at once, as the block's own budget test did.
void emitCountdown(Ctx& c, const std::vector<Insn>& plan, size_t words) {
    auto& g = c.g;
    regsReset(c.regs);
    c.known = 1;
    c.path = PathState{0, 0, 0, 0};
    const uint64_t startPc = plan[0].pc;
    Xbyak::Label& none = c.label();
    g.test(r12d, r12d);
    g.jz(none, Xbyak::CodeGenerator::T_NEAR);
    c.cold.push_back([&c, &none, startPc] {
        c.g.L(none);
        c.g.mov(rax, startPc);
        c.g.mov(qword[rbx + OFF_PC], rax);
        setReason(c, EXIT_REST, 0);
        jumpToExit(c);
    });
    for (size_t k = 0; k < words; ++k) {
        const Insn& in = plan[k];
        emitWord(c, in, k);
        // The batch's last step done, or the last word this may run:
        // counted, the registers stored, and back to the dispatcher.
        const bool lastWord = k + 1 == words;
        const bool branchNext = lastWord && branchFollows(plan, words);
        Xbyak::Label& done = c.label();
        if (lastWord && !branchNext) {
            g.jmp(done, Xbyak::CodeGenerator::T_NEAR);
        } else {
            g.cmp(r12d, uint32_t(c.path.steps));
            g.je(done, Xbyak::CodeGenerator::T_NEAR);
        }
        const PathState at = c.path;
        const RegCache regs = c.regs;
        const Insn inCopy = in;
        c.cold.push_back([&c, &done, at, regs, inCopy] {
            c.g.L(done);
            emitAccount(c, at);
            emitWriteBack(c, regs);
            emitLastExecuted(c, inCopy);
            c.g.mov(rax, inCopy.pc + 4);
            c.g.mov(qword[rbx + OFF_PC], rax);
            setReason(c, EXIT_REST, 0);
            jumpToExit(c);
        });
    }
    if (branchFollows(plan, words)) emitBranchLastStep(c, *branchInfo(plan[words]), plan[words], plan[words + 1], words);
}

// The words of the block at pc, its branch and delay slot last when it has
// one (`branch`), none at or after `limit`; empty when pc starts nothing the
// recompiler can run.
void planBlock(uint64_t pc, std::vector<Insn>& plan, const BranchInfo*& branch, uint64_t limit = ~uint64_t(0)) {
    plan.clear();
    branch = nullptr;
    if (wordIndex(pc) < 0 || !MipsMemory || pageLeftToInterpreter(pc)) return;
    // A word the program rewrote since it was decoded is left to the
    // stepper, which decodes it again (and says so) before it runs: the
    // block ends before it.
    auto insnAt = [](uint64_t at, Insn& out) {
        const int64_t i = wordIndex(at);
        if (i < 0 || pageLeftToInterpreter(at)) return false;
        uint32_t word;
        std::memcpy(&word, MipsMemory + at, 4);
        out = Insn{at, &table.range.records[i], word, &FinalRowOfWord(table.range.records[i].word)};
        return word == out.d->word;
    };
    for (uint32_t k = 0; k < kMaxBlockWords && pc + 4 * k < limit; ++k) {
        Insn in;
        if (!insnAt(pc + 4 * k, in)) break;
        if (const BranchInfo* b = branchInfo(in)) {
            Insn slot;
            if (!insnAt(in.pc + 4, slot) || isBranchWord(slot) || branchInfo(slot)) break;
            plan.push_back(in);
            plan.push_back(slot);
            // A conditional branch with room after it: the block goes on
            // past it, the taken way leaving from the middle.
            if (continuesPast(*b, in) && k + 2 < kMaxBlockWords && pc + 4 * (k + 2) < limit) {
                ++k;
                continue;
            }
            branch = b;
            break;
        }
        if (isBranchWord(in) && k > 0) break;   // a branch left to its executor starts its own block
        plan.push_back(in);
        if (endsBlock(in) || isBranchWord(in)) break;
    }
    // A plan that stopped just after a branch it meant to go on past ends
    // with that branch.
    if (!branch && plan.size() >= 2) branch = branchInfo(plan[plan.size() - 2]);
}

// The end of the valid ordinary block that starts before pc and holds it,
// or 0 when none does.
uint64_t enclosingBlockEnd(uint64_t pc) {
    for (uint32_t k = 1; k <= kMaxBlockWords && pc >= 4 * k; ++k) {
        const int32_t id = blockAt(pc - 4 * k);
        if (id >= 0 && block(id).valid && block(id).endPc > pc) return block(id).endPc;
    }
    return 0;
}

// Makes room for a block: a cache with less left than a block may need (code,
// or guessing register jumps) is emptied whole. False when even an empty one
// has too little.
bool roomForBlock() {
    if (cacheFree() >= kBlockRoom && rt.guessSitesUsed + kGuessSitesPerBlock <= kGuessSites) return true;
    dropAllBlocks();
    ++stats.flushes;
    return cacheFree() >= kBlockRoom;
}

// A block; with `handed`, one entered in the state a linked predecessor
// hands over.
int32_t buildBlock(uint64_t pc, const HandOver* handed, bool batchStart) {
    std::vector<Insn> plan;
    const BranchInfo* branch = nullptr;
    // A block the dispatcher builds where a batch ended inside another ends
    // where that one ends, so that it leads into that one's successors: a
    // straight line longer than a batch would otherwise gain a chain of new
    // blocks for every place a batch can end in it.
    // (A pc the recompiler leaves to the stepper is refused before the look.)
    if (wordIndex(pc) < 0 || !MipsMemory || pageLeftToInterpreter(pc)) return -1;
    const uint64_t inside = batchStart ? enclosingBlockEnd(pc) : 0;
    planBlock(pc, plan, branch, inside ? inside : ~uint64_t(0));
    if (plan.empty()) return -1;

    if (!roomForBlock()) return -1;
    {
        Xbyak::ClearError();
        uint8_t* start = cacheCursor();
        // The generator writes no further than the room a block may take.
        const size_t room = cacheFree() < kBlockRoom ? cacheFree() : kBlockRoom;
        Xbyak::CodeGenerator g(room, start);
        std::vector<ExitSite> exits;
        {
            Ctx c(g);
            noteNames(c, plan);
            if (handed) {
                c.regs = handed->regs;
                c.known = handed->known;
            }
            const RegCache atEntry = c.regs;
            Xbyak::Label& tooShort = c.label();
            const uint32_t maxSteps = uint32_t(plan.size());
            // The countdown is built the first time a batch needs it: until
            // then the gate's jump leads back to the dispatcher, which builds
            // it and points the jump at it.
            const bool hasCountdown = countdownWords(plan, branch) != 0 || branchFollows(plan, 0);
            Xbyak::Label* gate = hasCountdown ? &c.label() : nullptr;
            // Leaves in the record whatever `state` holds, then runs what
            // steps are left in the countdown, or has the dispatcher do so.
            auto batchShort = [&c, gate, pc](const RegCache& state) {
                emitWriteBack(c, state);
                if (gate) {
                    c.g.jmp(*gate, Xbyak::CodeGenerator::T_NEAR);
                    return;
                }
                c.g.mov(rax, pc);
                c.g.mov(qword[rbx + OFF_PC], rax);
                setReason(c, EXIT_SHORT, 0);
                jumpToExit(c);
            };
            g.cmp(r12d, maxSteps);
            g.jb(tooShort, Xbyak::CodeGenerator::T_NEAR);
            c.cold.push_back([&c, &tooShort, atEntry, batchShort] {
                c.g.L(tooShort);
                batchShort(atEntry);
            });
            // A block whose branch goes back to its own start is a loop: it
            // is emitted twice, the second time for the passes after the
            // first, knowing what the first pass established (whatever one
            // pass makes known, the next pass makes known again) and with
            // the registers the first pass left cached, which stay in host
            // registers from pass to pass.
            const bool selfLoop = branch && branchTarget(*branch, plan[plan.size() - 2]) == pc;
            LoopEntry loop{&c.label(), &c.label(), false, false, {}, 0, nullptr, nullptr};
            emitStraightLine(c, plan, branch, selfLoop ? &loop : nullptr);
            if (selfLoop && loop.recorded) {
                const LoopEntry first = loop;   // the state every later pass starts in
                Xbyak::Label& loopShort = c.label();
                c.cold.push_back([&c, &loopShort, first, batchShort] {
                    c.g.L(loopShort);
                    batchShort(first.regs);
                });
                // Emits a loop version at `entry`: its budget test (too few
                // steps go to `tooFew`), then rounds of `passes` passes.
                auto version = [&](Xbyak::Label& entry, Xbyak::Label& body, Xbyak::Label& tooFew, uint32_t passes,
                                   Xbyak::Label* exhausted) {
                    // A round may take taken passes (one step less than the
                    // words each) and then every word of its last pass.
                    const uint32_t roundSteps = passes * maxSteps - (passes - 1);
                    g.L(entry);
                    c.path = PathState{0, 0, 0, roundSteps};
                    c.known = first.known;
                    c.regs = first.regs;
                    g.cmp(r12d, roundSteps);
                    g.jb(tooFew, Xbyak::CodeGenerator::T_NEAR);
                    g.sub(r12d, roundSteps);
                    g.L(body);
                    LoopEntry v{&entry, &body, false, true, first.regs, first.known, exhausted, gate};
                    for (uint32_t k = 1; k < passes; ++k) {
                        v.fallThrough = true;
                        emitStraightLine(c, plan, branch, &v);
                    }
                    v.fallThrough = false;
                    emitStraightLine(c, plan, branch, &v);
                };
                // A short loop runs rounds of several passes while they fit,
                // then single passes, so that a batch's end finds the same
                // steps left as with single passes alone.
                if (plan.size() <= kTwoPassWords) {
                    Xbyak::Label& singleEntry = c.label();
                    Xbyak::Label& singleBody = c.label();
                    const uint32_t passes = plan.size() <= kFourPassWords ? 4 : 2;
                    version(*loop.entry, *loop.body, singleEntry, passes, &singleEntry);
                    version(singleEntry, singleBody, loopShort, 1, nullptr);
                } else {
                    version(*loop.entry, *loop.body, loopShort, 1, nullptr);
                }
            }
            if (gate)
                c.cold.push_back([&c, gate, pc] {
                    c.g.L(*gate);
                    uint8_t* site = const_cast<uint8_t*>(c.g.getCurr());
                    Xbyak::Label& notYet = c.label();
                    c.g.jmp(notYet, Xbyak::CodeGenerator::T_NEAR);
                    c.g.L(notYet);
                    c.g.mov(rax, pc);
                    c.g.mov(qword[rbx + OFF_PC], rax);
                    setReason(c, EXIT_SHORT, reinterpret_cast<uintptr_t>(site));
                    jumpToExit(c);
                });
            for (size_t k = 0; k < c.cold.size(); ++k) c.cold[k]();
            if (Xbyak::GetError() == 0) exits.swap(c.exits);
        }
        const bool ok = Xbyak::GetError() == 0;
        if (ok) cacheAdvance(start + g.getSize());
        if (ok) {
            // A block the dispatcher enters among the words of another (where
            // a batch ended inside that one) leads on into its successors'
            // ordinary translations rather than into new ones for the states
            // it leaves, one set for every place a batch can end. A loop head
            // inside a block, reached by the loop's branch, is not one.
            const bool plain = inside != 0;
            for (ExitSite& e : exits) {
                e.plain = e.plain || plain;
                noteExitSite(e);
            }
            return addBlock(pc, plan.back().pc + 4, start, handed);
        }
        Xbyak::ClearError();
    }
    return -1;
}

}  // namespace

int32_t compileBlock(uint64_t pc, bool batchStart) { return buildBlock(pc, nullptr, batchStart); }

const uint8_t* compileCountdown(uint64_t pc) {
    std::vector<Insn> plan;
    const BranchInfo* branch = nullptr;
    planBlock(pc, plan, branch);
    if (plan.empty()) return nullptr;
    const size_t words = countdownWords(plan, branch);
    if (words == 0 && !branchFollows(plan, 0)) return nullptr;
    if (!roomForBlock()) return nullptr;
    Xbyak::ClearError();
    uint8_t* start = cacheCursor();
    Xbyak::CodeGenerator g(kBlockRoom, start);
    {
        Ctx c(g);
        noteNames(c, plan);
        emitCountdown(c, plan, words);
        for (size_t k = 0; k < c.cold.size(); ++k) c.cold[k]();
    }
    const bool ok = Xbyak::GetError() == 0;
    if (ok) cacheAdvance(start + g.getSize());
    Xbyak::ClearError();
    return ok ? start : nullptr;
}

int32_t compileHanded(uint64_t pc, const HandOver& state) { return buildBlock(pc, &state, false); }

uint8_t* buildRehome(const HandOver& from, const HandOver& to, const uint8_t* target) {
    constexpr size_t kRoom = 1024;
    if (cacheFree() < kRoom) return nullptr;
    Xbyak::ClearError();
    uint8_t* start = cacheCursor();
    Xbyak::CodeGenerator g(kRoom, start);
    {
        Ctx c(g);
        c.regs = from.regs;
        emitRehome(c, to.regs);
        g.jmp(reinterpret_cast<const void*>(target), Xbyak::CodeGenerator::T_NEAR);
    }
    const bool ok = Xbyak::GetError() == 0;
    if (ok) cacheAdvance(start + g.getSize());
    Xbyak::ClearError();
    return ok ? start : nullptr;
}

}  // namespace jit
