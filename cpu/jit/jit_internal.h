// What the recompiler's files share: the runtime record translated code
// talks to the dispatcher through, the code cache, the block records and
// the emitter's context. Only cpu/jit/ includes this.
#pragma once
#define XBYAK_NO_EXCEPTION
#include <xbyak/xbyak.h>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <vector>
#include "cpu/jit/jit.h"
#include "cpu/r5900.h"

namespace jit {

// Why translated code went back to the dispatcher.
enum ExitReason : uint32_t {
    EXIT_LINK = 0,     // to a known pc through a jump that may be linked
    EXIT_SHORT = 1,    // the block needs more steps than the batch has left
    EXIT_PAUSED = 2,   // a step paused the CPU
    EXIT_OTHER = 3,    // pc set by the guest (indirect jump, kernel call ...)
};

// Shared between translated code (rbp points at it) and the dispatcher.
struct Runtime {
    uint8_t breakRequested;   // translations were dropped: leave after this step
    uint32_t reason;
    uint64_t linkSite;        // the patchable jump of an EXIT_LINK, or 0
    uint64_t stepsLeft;
    uint64_t pauseStepPc;
};
extern Runtime rt;
extern JitStats stats;

// Host registers while translated code runs.
//   rbx  the CPU record         r12  steps left in the batch
//   r13  main RAM               r14  the watched-code page bytes
//   rbp  the runtime record     r15  a branch target kept across a delay slot
// Every other register is scratch and does not survive a call out.

// Offsets into the CPU record.
constexpr int32_t OFF_GPR = int32_t(offsetof(MipsCpuRecord, gpr));
constexpr int32_t OFF_PC = int32_t(offsetof(MipsCpuRecord, pc));
constexpr int32_t OFF_IC = int32_t(offsetof(MipsCpuRecord, instructionCount));
constexpr int32_t OFF_RUNMODE = int32_t(offsetof(MipsCpuRecord, runMode));
constexpr int32_t OFF_OPCODE = int32_t(offsetof(MipsCpuRecord, opcode));
constexpr int32_t OFF_CURRENT = int32_t(offsetof(MipsCpuRecord, currentDecoded));
constexpr int32_t gprOffset(uint32_t r, bool upper = false) { return OFF_GPR + int32_t(16 * r) + (upper ? 8 : 0); }

// ---- code cache (jit_cache.cpp) ----
// One fixed mapping, never writable and executable at once. Its start holds
// the routine that enters translated code and the one that leaves it.
bool cacheReady();                  // maps the cache on first use
uint8_t* cacheCursor();             // where the next block goes
size_t cacheFree();
void cacheLimit(uint32_t bytes);    // see JitLimitCache
void cacheAdvance(uint8_t* newCursor);
void cacheDropBlocks();             // forgets every block, keeps the routines
void cacheWritable(bool writable);  // the W^X switch around emitting and patching
// The same for the pages holding [from, from + length) alone: what one block
// or one link writes. Changing the protection costs in proportion to the
// pages changed, and the cache holds thousands once a large program runs.
void cacheWritableRange(uint8_t* from, size_t length, bool writable);
void cacheEnter(const uint8_t* entry, uint32_t steps);
const uint8_t* cacheExitRoutine();

// ---- blocks (jit_blocks.cpp) ----
struct LinkSite {
    uint8_t* jump;    // a jmp rel32 at the end of a predecessor
    uint8_t* stub;    // where it went before it was linked
};
struct Block {
    uint64_t startPc;
    uint64_t endPc;            // just after the last word translated
    uint8_t* entry;
    bool valid;
    std::vector<LinkSite> incoming;
    // 0 for a block. A batch tail's translation (see compileTail) gives the
    // steps it was built for; it is found by the dispatcher alone, never
    // through the table or a link.
    uint32_t tailSteps;
};

// The decoded table the translations belong to; refreshed by syncTable().
struct Table {
    MipsDecodedRange range;
    std::vector<int32_t> blockOfWord;     // block index by word, -1 when none
    std::vector<uint8_t*> entryOfWord;    // entry by word, null when none
};
extern Table table;

// Follows the stepper's table: drops everything when it was rebuilt.
void syncTable();
// Index of the word at pc, or -1 when pc is not a word of the table.
int64_t wordIndex(uint64_t pc);
int32_t blockAt(uint64_t pc);          // valid block starting at pc, or -1
Block& block(int32_t id);
size_t blockCount();                   // ids below it name a record, valid or not
// Records a new block (its code already emitted) and watches its pages; a
// batch tail's translation (tailSteps not 0) does not become the word's block.
int32_t addBlock(uint64_t startPc, uint64_t endPc, uint8_t* entry, uint32_t tailSteps = 0);
// Points the jump at `site` to the block `id`.
void link(uint8_t* site, int32_t id);
// Drops every block and all watching (the cache is reused from its start).
void dropAllBlocks();
void noteCodeWritten(uint32_t offset, uint32_t length);

// ---- emitting (jit_emit*.cpp) ----
struct Insn {
    uint64_t pc;
    const DecodedInstruction* d;
    uint32_t ramWord;   // the word in main RAM when the block was built
};

// Steps and instructions done along one path through the block, and how
// many of those instructions were already added to instructionCount.
struct PathState {
    uint32_t steps;
    uint32_t instrs;
    uint32_t flushed;
};

// Where an instruction stands: the step it belongs to and what follows it.
struct Where {
    uint64_t stepPc;        // pc at the start of its step (the branch, for a delay slot)
    uint64_t nextPc;        // pc once it is done, outside a taken delay slot
    bool takenSlot;         // delay slot of a taken branch: pc goes to the target after it
    bool targetInR15;       // the taken branch's target is in r15, not `target`
    uint64_t target;
};

struct Ctx {
    Xbyak::CodeGenerator& g;
    PathState path;
    // Registers (bit r, HI 32, LO 33) whose bits 32-63 are known to be all
    // zeros or all ones here, so that the word test of the 32-bit forms can
    // be left out: what the block itself wrote since its start.
    uint64_t known = 0;
    // The guest register whose bits 0-63 rax holds (-1: none), so that the
    // next instruction reads it from there instead of reloading what was
    // just stored. Registers are still written through to the CPU record.
    int32_t raxHolds = -1;
    bool raxSet = false;   // the emitter said what rax holds when it ends
    std::list<Xbyak::Label> labels;
    std::deque<std::function<void()>> cold;   // emitted after the block's straight line
    explicit Ctx(Xbyak::CodeGenerator& gen) : g(gen), path{0, 0, 0} {}
    Xbyak::Label& label() {
        labels.emplace_back();
        return labels.back();
    }
};

// A native translation of one instruction; false when it declines (the
// instruction then calls its executor).
using EmitFn = bool (*)(Ctx&, const Insn&, const Where&);
EmitFn nativeEmitter(Executor e);

// Shared pieces (jit_emit_core.cpp).
Xbyak::Address gpr(Ctx& c, uint32_t r);
void emitFlushCount(Ctx& c, PathState& p);
void emitAccount(Ctx& c, const PathState& p);
void emitLastExecuted(Ctx& c, const Insn& insn);
void emitCallExecutor(Ctx& c, const Insn& insn, PathState& p);
// Loads bits 0-63 of guest register r into dst (from rax when it holds r).
void readGpr(Ctx& c, const Xbyak::Reg64& dst, uint32_t r);
// Loads bits 0-31 of guest register r into dst.
void readGpr32(Ctx& c, const Xbyak::Reg32& dst, uint32_t r);
// What rax holds once the emitter's code has run: guest register r, or -1.
inline void raxNowHolds(Ctx& c, int32_t r) {
    c.raxHolds = r;
    c.raxSet = true;
}
inline bool isKnown(const Ctx& c, uint32_t r) { return (c.known >> r) & 1; }
inline void setKnown(Ctx& c, uint32_t r, bool k) {
    if (k) c.known |= uint64_t(1) << r;
    else c.known &= ~(uint64_t(1) << r);
}
void emitChecksAfterCall(Ctx& c, const Where& w, const PathState& after);
void emitSetPcToTarget(Ctx& c, const Where& w);
void emitExitLink(Ctx& c, const PathState& p, const Insn& last, uint64_t target);
void emitExitOther(Ctx& c, const PathState& p, uint32_t reason = EXIT_OTHER, uint64_t pauseStepPc = 0);
void emitJumpIndirectR15(Ctx& c, const PathState& p, const Insn& last);
// The slow path of a native memory access: the executor does the whole
// instruction, then the code joins the fast path at `join`.
// `raxAtJoin` is the guest register the fast path leaves in rax at the join
// (-1: none), which the slow path reloads before it joins.
void emitSlowPath(Ctx& c, const Insn& insn, const Where& w, Xbyak::Label& slow, Xbyak::Label& join,
                  int32_t raxAtJoin);
// The stale-record message before a word whose record no longer matches
// main RAM; true when there was one (the call clobbered rax).
bool emitStaleMessageIfAny(Ctx& c, const Insn& insn);

// The ALU, memory and branch groups.
EmitFn aluEmitter(Executor e);
EmitFn memoryEmitter(Executor e);
struct BranchInfo;
const BranchInfo* branchInfo(Executor e);
// Emits the branch and its delay slot, the end of every block that has one.
// `loop`, when given, is where a taken branch back to the block's own start
// goes instead of a link; `knownWhenTaken` receives what the block knows
// there.
void emitBranch(Ctx& c, const BranchInfo& b, const Insn& branch, const Insn& slot,
                Xbyak::Label* loop = nullptr, uint64_t* knownWhenTaken = nullptr);
// The static target of a taken branch, or ~0 when it is in a register.
uint64_t branchTarget(const BranchInfo& b, const Insn& branch);

// Builds and emits the block starting at pc; the block's index, or -1 when
// pc starts nothing the recompiler can run (the step is then interpreted).
int32_t compileBlock(uint64_t pc);
// The end of a batch that has fewer steps left than the block at pc needs:
// the block's words up to `steps` of them, stopping before any branch, so
// that it never asks for more steps than it is given. -1 when there is no
// such word (pc starts with a branch).
int32_t compileTail(uint64_t pc, uint32_t steps);

}  // namespace jit
