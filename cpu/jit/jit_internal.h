// What the recompiler's files share: the runtime record translated code
// talks to the dispatcher through, the code cache, the block records and
// the emitter's context. Only cpu/jit/ includes this.
#pragma once
#define XBYAK_NO_EXCEPTION
#include <xbyak/xbyak.h>
#include <array>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <list>
#include <vector>
#include "cpu/jit/jit.h"
#include "cpu/opcode_tables.h"
#include "cpu/r5900.h"

namespace jit {

// Why translated code went back to the dispatcher.
enum ExitReason : uint32_t {
    EXIT_LINK = 0,     // to a known pc through a jump that may be linked
    EXIT_SHORT = 1,    // the block needs more steps than the batch has left (linkSite: its countdown gate)
    EXIT_PAUSED = 2,   // a step paused the CPU
    EXIT_OTHER = 3,    // pc set by the guest (indirect jump, kernel call ...)
    EXIT_REST = 4,     // a batch's last steps ran as far as they could: the stepper does the rest
    EXIT_UNGUESS = 5,  // a register jump misses its guess too often (linkSite: its guessed way)
};

// How many register jumps the cache may hold between two flushes: more than
// fit in its code (each takes a few hundred bytes of it), so that the cache
// is emptied for want of them only when a program is made of little else.
constexpr uint32_t kGuessSites = 1u << 18;
// The most a block may use: its branch in every loop version.
constexpr uint32_t kGuessSitesPerBlock = 8;
// A guessing jump's score starts here, gains 1 a hit and loses 4 a miss;
// below zero the jump stops guessing.
constexpr int32_t kGuessScoreStart = 64;
constexpr int32_t kGuessMissCost = 4;

// Shared between translated code and the dispatcher.
struct Runtime {
    uint8_t breakRequested;   // translations were dropped: leave after this step
    uint32_t reason;
    uint64_t linkSite;        // the patchable jump of an EXIT_LINK, or 0
    uint64_t stepsLeft;
    uint64_t pauseStepPc;
    uint64_t jumpTarget;      // a register jump's target, kept across its delay slot
    uint64_t executorCalls;   // counted by translated code (JitStats)
    uint32_t guessSitesUsed;  // of guessScore, since the cache was last emptied
    std::array<int32_t, kGuessSites> guessScore;
};
extern Runtime rt;
extern JitStats stats;

// Translated code reaches the runtime record and the watched-code page bytes
// through rbx, at their distance from the CPU record (all three live in the
// program's data, well within 2 GB of each other: cacheReady checks it).
extern int32_t rtDistance;
extern int32_t watchDistance;
inline Xbyak::RegExp rtAt(size_t field) { return Xbyak::util::rbx + (rtDistance + int32_t(field)); }

// Host registers while translated code runs.
//   rbx  the CPU record         r12  steps left in the batch
//   r13  main RAM
//   rsi, rdi, r8-r11, rbp, r14, r15  guest registers (see RegCache)
//   rax, rcx, rdx     scratch
// Only the fixed ones survive a call out. instructionCount stays in the
// record: a path adds its words there at once (emitCount).

// Offsets into the CPU record.
constexpr int32_t OFF_GPR = int32_t(offsetof(MipsCpuRecord, gpr));
constexpr int32_t OFF_PC = int32_t(offsetof(MipsCpuRecord, pc));
constexpr int32_t OFF_IC = int32_t(offsetof(MipsCpuRecord, instructionCount));
constexpr int32_t OFF_RUNMODE = int32_t(offsetof(MipsCpuRecord, runMode));
constexpr int32_t OFF_OPCODE = int32_t(offsetof(MipsCpuRecord, opcode));
constexpr int32_t OFF_CURRENT = int32_t(offsetof(MipsCpuRecord, currentDecoded));
constexpr int32_t gprOffset(uint32_t r, bool upper = false) { return OFF_GPR + int32_t(16 * r) + (upper ? 8 : 0); }
constexpr int32_t OFF_FPR = int32_t(offsetof(MipsCpuRecord, fpr));
constexpr int32_t fprOffset(uint32_t f) { return OFF_FPR + int32_t(16 * f); }

// ---- code cache (jit_cache.cpp) ----
// One block of memory in two views: the emitter writes the one it is handed
// (never executable) and the host runs the other (never writable). Every
// address the recompiler keeps (block entries, link sites, stubs, the exit
// routine's) is one of the written view, where the emitter and the patcher
// work; only what the host jumps to by address from outside a block (the
// enter routine's argument, the entries by word that indirect jumps load)
// is turned into the running view's, by cacheRunAddress. Relative jumps
// between the two agree, since both views lay the code out alike. Its start
// holds the routine that enters translated code and the one that leaves it.
bool cacheReady();                  // maps the cache on first use
uint8_t* cacheCursor();             // where the next block goes (written view)
size_t cacheFree();
void cacheLimit(uint32_t bytes);    // see JitLimitCache
void cacheAdvance(uint8_t* newCursor);
void cacheDropBlocks();             // forgets every block, keeps the routines
// The running view's address of code emitted at `emitted`.
const uint8_t* cacheRunAddress(const uint8_t* emitted);
// Runs translated code from `entry` (a running-view address) with `steps`
// steps left in the batch, until it goes back to the dispatcher.
extern void (*cacheEnterRoutine)(const uint8_t* entry, uint64_t steps);
inline void cacheEnter(const uint8_t* entry, uint32_t steps) { cacheEnterRoutine(entry, steps); }
const uint8_t* cacheExitRoutine();

// ---- blocks (jit_blocks.cpp) ----
struct HandOver;
struct LinkSite {
    uint8_t* jump;    // a jump rel32 (jmp or jcc) at the end of a predecessor
    uint8_t* stub;    // where it went before it was linked
};
struct Block {
    uint64_t startPc;
    uint64_t endPc;            // just after the last word translated
    uint8_t* entry;
    bool valid;
    std::vector<LinkSite> incoming;
    // A translation for the state a linked predecessor hands over (see
    // HandOver): reached only through links from exits that leave exactly
    // that state, never through the table or the dispatcher.
    bool handed;
};

// The decoded table the translations belong to; refreshed by syncTable().
struct Table {
    MipsDecodedRange range;
    std::vector<int32_t> blockOfWord;     // block index by word, -1 when none
    std::vector<const uint8_t*> entryOfWord;    // entry by word (running view), null when none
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
// block built for a handed over state (`handed`) does not become the word's
// block.
int32_t addBlock(uint64_t startPc, uint64_t endPc, uint8_t* entry, const HandOver* handed = nullptr);
// Points the exit at `site` to the block `id`: to a translation of its pc
// built for the state the exit hands over when there is one (built here
// when needed), else through the exit's write-back to the block itself.
void link(uint8_t* site, int32_t id);
// Drops every block and all watching (the cache is reused from its start).
void dropAllBlocks();
void noteCodeWritten(uint32_t offset, uint32_t length);
// Whether the word at pc lies on a page stores keep rewriting, whose words
// the interpreter runs (until the cache is next emptied).
bool pageLeftToInterpreter(uint64_t pc);

// ---- emitting (jit_emit*.cpp) ----
struct Insn {
    uint64_t pc;
    const DecodedInstruction* d;
    uint32_t ramWord;   // the word in main RAM when the block was built
    const OpcodeRow* row;   // the row of its word
};

// Steps and instructions done along one path through the block, and how
// many of those instructions were already added to instructionCount.
// Inside a loop's later passes r12 holds the steps left minus `bias` (the
// steps a pass may need), so that one subtraction both counts a pass and
// says whether another fits.
struct PathState {
    uint32_t steps;
    uint32_t instrs;
    uint32_t flushed;
    uint32_t bias;
};

// Where an instruction stands: the step it belongs to and what follows it.
struct Where {
    uint64_t stepPc;        // pc at the start of its step (the branch, for a delay slot)
    uint64_t nextPc;        // pc once it is done, outside a taken delay slot
    bool takenSlot;         // delay slot of a taken branch: pc goes to the target after it
    bool targetSaved;       // the taken branch's target is in rt.jumpTarget, not `target`
    uint64_t target;
};

// Which guest registers (bits 0-63; r1-r31, HI 32, LO 33) live in which
// host registers of the pool at a point of the code. A register is loaded
// at its first use in the block and stays there; one the block wrote is
// dirty until it goes back into the CPU record, which happens before every
// call out and at every way out of the block. Code that branches away (cold
// paths, exits) takes a copy of the state at its branch.
//
// A 32-bit result is left as it comes out of a 32-bit host operation: the
// host register holds its low word, and bits 32-63 of the guest value are
// the copies of bit 31 that the host register's upper half does not hold
// (`narrow`). Whatever reads all 64 bits, and whatever stores the register
// into the CPU record, extends it first, in place; what reads only the low
// word (32-bit operations, addresses, narrow stores) takes it as it is.
// `sext` records guest registers whose value is known to be the sign
// extension of its low word (every narrow one is), cached or not: on those
// the 32-bit compare gives what the 64-bit one would.
constexpr int kPoolSize = 9;
constexpr int kGuestRegs = 34;
struct RegCache {
    std::array<int8_t, kGuestRegs> slotOf;   // pool slot of guest r, -1 none
    std::array<int8_t, kPoolSize> guestIn;   // guest register in a slot, -1 none
    std::array<uint32_t, kPoolSize> lastUse;
    uint64_t dirty;
    uint64_t narrow;   // cached and dirty, the host register's upper half stale
    uint64_t sext;     // value == sign extension of its low word
    uint32_t clock;
};
void regsReset(RegCache& r);

// What a linked exit hands to its successor: the guest registers it leaves
// in host registers (dirty ones not yet in the CPU record, narrow ones not
// yet extended), the registers whose upper words are known uniform and those
// known sign-extended. The use order is kept as ranks, so that equal states
// compare equal.
struct HandOver {
    RegCache regs;
    uint64_t known;
};
void handOverNormalize(HandOver& h);
bool handOverSame(const HandOver& a, const HandOver& b);
// Nothing cached and nothing known: the successor's ordinary entry serves.
bool handOverEmpty(const HandOver& h);

// An exit that may be linked (see emitExitLink): the patchable jump taken
// when the successor runs in the handed-over state, the out-of-line code it
// goes to until then (the write-back, then `spillJump`), and the patchable
// jump after the write-back, for a successor entered in the ordinary way.
struct ExitSite {
    uint8_t* site;
    uint8_t* stub;
    uint8_t* spillJump;
    HandOver state;
    // Linked through the write-back only (see buildBlock): the exit hands
    // nothing over, so that no translation is built for its state.
    bool plain;
    // A register jump's guess (see emitJumpIndirect): where the code keeps
    // the one target pc it goes to through `site`, set when it is linked;
    // null for a jump to a known pc.
    uint8_t* guess = nullptr;
    // Its jump to the code for any other target, which goes to `stub` until
    // the guess is made (so that the first target is the one guessed), and
    // that code.
    uint8_t* guessMiss = nullptr;
    uint8_t* guessOther = nullptr;
    // The code for every target once the jump has stopped guessing.
    uint8_t* guessGivenUp = nullptr;
};
// What a register jump's guess holds until its first target, and once it
// has stopped guessing: no pc a jump can have (pcs are sign-extended 32-bit
// values).
constexpr uint64_t kNoGuess = 0x8000000000000001ull;
constexpr uint64_t kNoMoreGuesses = 0x8000000000000003ull;
// Makes the register jump whose guessed target goes through `site` go by
// the table alone.
void stopGuessing(uint8_t* site);
// Keeps the exits of a block just emitted (forgotten with every block at a
// flush).
void noteExitSite(const ExitSite& e);

// A word of the block that a branch before it jumps to, where the branch's
// taken way comes back into the straight line: the straight line arrives
// knowing only what every such way may know (`expectKnown`, `expectSext`,
// narrowed as the branches are emitted), and records its state there; each
// taken way turns its state into that one and jumps to `label` (or, when it
// knows less than expected, leaves the block as any taken way does).
struct JoinPoint {
    Xbyak::Label* label;
    uint64_t expectKnown;
    uint64_t expectSext;
    bool recorded;
    RegCache regs;
    uint64_t known;
    PathState path;
};

struct Ctx {
    Xbyak::CodeGenerator& g;
    RegCache regs;
    PathState path;
    // Registers (bit r, HI 32, LO 33) whose bits 32-63 are known to be all
    // zeros or all ones here, so that the word test of the 32-bit forms can
    // be left out: what the block itself wrote since its start.
    uint64_t known = 0;
    std::list<Xbyak::Label> labels;
    std::deque<std::function<void()>> cold;   // emitted after the block's straight line
    std::vector<ExitSite> exits;              // its linkable exits, kept once the block is done
    std::deque<JoinPoint> joins;              // of every straight line emitted (stable addresses)
    // The guest registers each word of the block may name (bit r), and the
    // word being emitted: a register to be given up for another is one
    // named again latest, or never.
    std::vector<uint64_t> names;
    // The same by register: bit k of namedAt[r] when word k names r (for
    // the first 64 words).
    std::array<uint64_t, kGuestRegs> namedAt{};
    size_t at = 0;
    uint32_t wordStart = 0;   // the cache's clock when that word began
    explicit Ctx(Xbyak::CodeGenerator& gen) : g(gen), path{0, 0, 0, 0} { regsReset(regs); }
    Xbyak::Label& label() {
        labels.emplace_back();
        return labels.back();
    }
};

// A native translation of one instruction; false when it declines (the
// instruction then calls its executor).
using EmitFn = bool (*)(Ctx&, const Insn&, const Where&);
// The emitter of the instruction's row (its translation column), or null.
EmitFn nativeEmitter(const Insn& insn);
// Emitters by the rows' translation column; each group fills in its own
// from a list of (translation, emitter) pairs.
using EmitterTable = std::array<EmitFn, size_t(Translation::Count)>;
struct EmitterRow {
    Translation row;
    EmitFn emit;
};
template <size_t N>
void addEmitterRows(EmitterTable& table, const EmitterRow (&rows)[N]) {
    for (const EmitterRow& r : rows) table[size_t(r.row)] = r.emit;
}
// The row of the instruction's word.
inline const OpcodeRow& rowOf(const Insn& insn) { return *insn.row; }
// The words each word of a plan names, into c.names and c.namedAt.
void noteNames(Ctx& c, const std::vector<Insn>& plan);

// ---- the register cache (jit_emit_regs.cpp) ----
// The word at `index` of the block's plan is emitted next.
inline void beginWord(Ctx& c, size_t index) {
    c.at = index;
    c.wordStart = c.regs.clock;
}
// The host register holding guest register r (not r0), loaded on first use.
Xbyak::Reg64 srcReg(Ctx& c, uint32_t r);
// The host register holding at least bits 0-31 of guest register r (not
// r0), loaded on first use but not extended: for what reads the low word only.
Xbyak::Reg64 lowReg(Ctx& c, uint32_t r);
// The host register that is to receive all of bits 0-63 of guest register r
// (not r0), marked dirty; it holds r's old value only if it was cached.
// Nothing is known of the new value until the emitter says so (setNarrow,
// setSext).
Xbyak::Reg64 dstReg(Ctx& c, uint32_t r);
// Bits 0-63 (bits 0-31) of guest register r into dst; zero for r0.
void readGpr(Ctx& c, const Xbyak::Reg64& dst, uint32_t r);
void readGpr32(Ctx& c, const Xbyak::Reg32& dst, uint32_t r);
// Guest register r as an operand: its host register, or `zero` cleared for r0
// (`lowOperand`: its low word only).
Xbyak::Reg64 operand(Ctx& c, uint32_t r, const Xbyak::Reg64& zero);
Xbyak::Reg64 lowOperand(Ctx& c, uint32_t r, const Xbyak::Reg64& zero);
// Guest register r = src (nothing for r0).
void writeGpr(Ctx& c, uint32_t r, const Xbyak::Reg64& src);
// Guest register rd = rs as rs is held (narrow or not); the knowledge of rs
// goes with it.
void copyGpr(Ctx& c, uint32_t rd, uint32_t rs);
inline void markDirty(Ctx& c, uint32_t r) {
    const uint64_t bit = uint64_t(1) << r;
    c.regs.dirty |= bit;
    c.regs.narrow &= ~bit;
    c.regs.sext &= ~bit;
}
inline bool isNarrow(const Ctx& c, uint32_t r) { return (c.regs.narrow >> r) & 1; }
inline bool isSext(const Ctx& c, uint32_t r) { return r == 0 || ((c.regs.sext >> r) & 1); }
// The host register of r (cached, just written) holds r's low word only.
inline void setNarrow(Ctx& c, uint32_t r) {
    c.regs.narrow |= uint64_t(1) << r;
    c.regs.sext |= uint64_t(1) << r;
}
inline void setSext(Ctx& c, uint32_t r, bool s) {
    if (s) c.regs.sext |= uint64_t(1) << r;
    else c.regs.sext &= ~(uint64_t(1) << r);
}
// Stores the registers of `state` that are dirty and in `mask`; the state
// itself stays as it is (for code that branches away from it).
void emitWriteBack(Ctx& c, const RegCache& state, uint64_t mask = ~uint64_t(0));
// Stores every dirty register; they stay cached, now clean.
void emitSpill(Ctx& c);
// Loads every register `state` holds from the CPU record.
void emitReload(Ctx& c, const RegCache& state);
// Turns the cache state `c.regs` into `to` (a loop's entry state, a join's,
// a linked successor's), moving between host registers what only changes
// host register.
void emitRehome(Ctx& c, const RegCache& to);
// Leaves known sign-extended only the registers in `keep`; a narrow one
// that is not is extended in place first.
void emitForgetSext(Ctx& c, uint64_t keep);
// Around a call out: the record made up to date, and afterwards nothing
// assumed of the pool (the callee may change any guest register).
void emitBeforeCall(Ctx& c);
void emitAfterCall(Ctx& c);

// Shared pieces (jit_emit_core.cpp).
// instructionCount += n, in the CPU record.
inline void emitCount(Ctx& c, int32_t n) { c.g.add(c.g.qword[Xbyak::util::rbx + OFF_IC], n); }
void emitFlushCount(Ctx& c, PathState& p);
void emitAccount(Ctx& c, const PathState& p);
// r12 = the steps left after the path's steps, flags set by the result.
void emitStepsTaken(Ctx& c, const PathState& p);
void emitLastExecuted(Ctx& c, const Insn& insn);
void emitCallExecutor(Ctx& c, const Insn& insn, PathState& p);
// r0 is always known: it reads as zero.
inline bool isKnown(const Ctx& c, uint32_t r) { return r == 0 || ((c.known >> r) & 1); }
inline void setKnown(Ctx& c, uint32_t r, bool k) {
    if (k) c.known |= uint64_t(1) << r;
    else c.known &= ~(uint64_t(1) << r);
}
void emitChecksAfterCall(Ctx& c, const Where& w, const PathState& after);
void emitSetPcToTarget(Ctx& c, const Where& w);
void emitExitLink(Ctx& c, const PathState& p, const Insn& last, uint64_t target);
void emitExitOther(Ctx& c, const PathState& p, uint32_t reason = EXIT_OTHER, uint64_t pauseStepPc = 0);
// `targetInRax`: the target is still in rax (nothing ran since it was read);
// `guessing`: see the definition.
void emitJumpIndirect(Ctx& c, const PathState& p, const Insn& last, bool targetInRax, bool guessing);
// The slow path of a native memory access: the executor does the whole
// instruction, then the code joins the fast path at `join`.
// `atBranch` is the cache state where the fast path jumps to `slow`; the
// slow path stores its dirty registers in `dirtyMask`, and reloads those of
// the state at the join (c.regs when this is called) before it joins.
void emitSlowPath(Ctx& c, const Insn& insn, const Where& w, Xbyak::Label& slow, Xbyak::Label& join,
                  const RegCache& atBranch, uint64_t dirtyMask);

// The ALU, memory, trap and branch groups.
void addAluEmitters(EmitterTable& table);
void addMemoryEmitters(EmitterTable& table);
void addTrapEmitters(EmitterTable& table);
struct BranchInfo;
// How the recompiler takes the instruction's branch, or null when it is none it translates.
const BranchInfo* branchInfo(const Insn& insn);
// A block whose branch goes back to its own start: where the loop's passes
// start, and what holds there. The first pass records its state at the
// taken branch; later passes turn their state into it before they jump.
// A short loop's later passes are emitted two to a round: the first copy's
// taken branch goes straight on into the second (`fallThrough`), its way
// out when not taken lies out of line.
struct LoopEntry {
    Xbyak::Label* entry;   // where the first pass goes: the budget test
    Xbyak::Label* body;    // where later rounds go, r12 biased (PathState)
    bool fallThrough;
    bool recorded;
    RegCache regs;
    uint64_t known;
    // Where a round that no longer fits goes, in the recorded state (null:
    // back to the dispatcher).
    Xbyak::Label* exhausted;
    // The block's countdown gate, where a pass that found no room for
    // another goes with its registers stored; null: back to the dispatcher.
    Xbyak::Label* countdown;
};
// Emits the branch and its delay slot, the end of every block that has one.
// With `loop`, a taken branch back to the block's own start goes there
// instead of a link.
// `index` is the branch's place in the block's plan, its slot's the next.
void emitBranch(Ctx& c, const BranchInfo& b, const Insn& branch, const Insn& slot, size_t index,
                LoopEntry* loop = nullptr);
// The branch and its delay slot as the batch's last step: taken, both run;
// not taken, the branch alone. Either way back to the dispatcher after it.
void emitBranchLastStep(Ctx& c, const BranchInfo& b, const Insn& branch, const Insn& slot, size_t index);
// Whether a block goes on past the branch when it is not taken: the
// conditional branches forward, with a target in the word, that may be not
// taken.
bool continuesPast(const BranchInfo& b, const Insn& branch);
// A branch inside a block: taken, its slot and the way to its target lie
// out of line; not taken, the block goes on in line, after the slot (which
// a likely branch skips).
// With `join`, the taken way goes back into the straight line there when it can.
void emitSideBranch(Ctx& c, const BranchInfo& b, const Insn& branch, const Insn& slot, size_t index,
                    JoinPoint* join);
// The static target of a taken branch, or ~0 when it is in a register.
uint64_t branchTarget(const BranchInfo& b, const Insn& branch);

// Builds and emits the block starting at pc; the block's index, or -1 when
// pc starts nothing the recompiler can run (the step is then interpreted).
// `batchStart`: the dispatcher is to enter it where a batch starts (see
// buildBlock), not at the end of a link.
int32_t compileBlock(uint64_t pc, bool batchStart = false);
// The same for a block entered from a linked exit that hands over `state`.
int32_t compileHanded(uint64_t pc, const HandOver& state);
// The countdown of the block at pc (see emitCountdown), built apart and
// entered with nothing cached; null when the block has none or the cache no
// room (it may have been flushed to make room).
const uint8_t* compileCountdown(uint64_t pc);
// Points a block's countdown gate at its countdown.
void linkCountdown(uint8_t* site, const uint8_t* countdown);
// Code that turns the state `from` into `to` and jumps to `target`; null
// when the cache has no room for it.
uint8_t* buildRehome(const HandOver& from, const HandOver& to, const uint8_t* target);

}  // namespace jit
