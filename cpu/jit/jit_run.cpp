// The dispatcher: finds or builds the block at pc, runs it, links it to its
// successor, and leaves to the interpreter what no block can run.
#include <array>
#include "cpu/jit/jit.h"
#include "cpu/jit/jit_internal.h"
#include "kernel/syscall.h"
#include "memory/code_watch.h"
#include "memory/r5900_memory.h"

namespace {

jit::Runtime& rt = jit::rt;
bool leaveBatch = false;

void interpret(uint32_t& steps, void (*step)()) {
    jit::stats.interpretedSteps += steps;
    for (; steps > 0; --steps) step();
}

// Translations of batch tails, by start and steps. A batch ends once per
// turn, mostly inside a block too long for what is left of it; in a loop
// the same few (pc, steps) pairs come back again and again, so each gets its
// own translation once it has been seen often enough to pay for it (building
// one costs as much as interpreting a few hundred tails). Pairs that come
// back rarely stay with the interpreter. The table is direct-mapped: a pair
// that loses its entry to another starts counting again, so pairs that keep
// evicting each other are never translated (and never fill the code cache).
// An entry's block is checked before use, since blocks are dropped when
// their code is written, and all of them at a flush; the entry found is kept
// until any block may have gone.
constexpr uint32_t kTailSlots = 1024;   // the hash below keeps its top 10 bits

struct TailSlot {
    uint64_t pc;
    uint32_t steps;   // 0: the slot is free
    int32_t id;       // -1: no translation yet
    uint32_t seen;
    const uint8_t* entry;   // the translation's entry, good while `drops` is current
    uint64_t drops;
};
std::array<TailSlot, kTailSlots> tails{};

// Moves whenever blocks may have been dropped: a block's words written, the
// cache flushed, the decoded table rebuilt (which drops them all). None of
// the three counts ever goes back.
uint64_t dropsSoFar() { return jit::stats.blocksInvalidated + jit::stats.flushes + MipsDecodedTableGeneration; }

bool isTail(int32_t id, uint64_t pc, uint32_t steps) {
    if (id < 0 || size_t(id) >= jit::blockCount()) return false;
    const jit::Block& b = jit::block(id);
    return b.valid && b.startPc == pc && b.tailSteps == steps;
}

// The entry of the tail translation for `steps` steps from pc, or null:
// interpret them.
const uint8_t* tailAt(uint64_t pc, uint32_t steps) {
    const uint32_t h = (uint32_t(pc >> 2) ^ (steps << 24)) * 0x9E3779B1u;
    TailSlot& t = tails[h >> 22];
    if (t.pc != pc || t.steps != steps) {
        t = TailSlot{pc, steps, -1, 1, nullptr, 0};
        return nullptr;
    }
    if (t.entry && t.drops == dropsSoFar()) return t.entry;
    t.entry = nullptr;
    if (!isTail(t.id, pc, steps)) {
        if (++t.seen < JIT_TAIL_SIGHTINGS) return nullptr;
        t.id = jit::compileTail(pc, steps);
        if (t.id < 0) {
            t.seen = 0;   // nothing to translate here: ask again much later
            return nullptr;
        }
        ++jit::stats.tailsCompiled;
    }
    // Read after the build, which may have flushed the cache to make room.
    t.drops = dropsSoFar();
    t.entry = jit::block(t.id).entry;
    return t.entry;
}

}  // namespace

bool JitBuilt() { return true; }

void JitLeaveBatch() { leaveBatch = true; }

JitStats JitGetStats() { return jit::stats; }

void JitLimitCache(uint32_t bytes) {
    JitFlush();
    jit::cacheLimit(bytes);
}

void JitFlush() {
    if (!jit::cacheReady()) return;
    jit::cacheWritable(true);
    jit::dropAllBlocks();
    jit::cacheWritable(false);
    ++jit::stats.flushes;
}

void JitRunSteps(uint32_t steps, void (*interpreterStep)()) {
    leaveBatch = false;   // a request made outside a batch is not for this one
    // Once the cache is mapped it stays so; the check is kept off the turn.
    static bool mapped = false;
    if (__builtin_expect(!mapped, 0)) {
        if (!jit::cacheReady()) return interpret(steps, interpreterStep);
        mapped = true;
    }
    if (!MipsMemory) return interpret(steps, interpreterStep);
    MipsCodeWritten = jit::noteCodeWritten;
    // The table is rebuilt only when a program is loaded, and its generation
    // moves each time: the full comparison waits for that.
    if (__builtin_expect(MipsDecodedTableGeneration != jit::table.range.generation, 0)) jit::syncTable();
    while (steps > 0) {
        // Once paused, the batch goes on in the stepper, as it would have.
        if (MipsCpu.runMode != 0) return interpret(steps, interpreterStep);
        // A DMA-completion handler ends at the step that returns from it,
        // which the run procedure's stepper watches for.
        if (SyscallHandlerRunning()) {
            ++jit::stats.interpretedSteps;
            interpreterStep();
            --steps;
            continue;
        }
        if (leaveBatch) {
            leaveBatch = false;
            return interpret(steps, interpreterStep);
        }
        const int64_t word = jit::wordIndex(MipsCpu.pc);
        const uint8_t* entry = word >= 0 ? jit::table.entryOfWord[size_t(word)] : nullptr;
        if (!entry) {
            const int32_t id = jit::compileBlock(MipsCpu.pc);
            if (id < 0) {
                ++jit::stats.interpretedSteps;
                interpreterStep();
                --steps;
                continue;
            }
            entry = jit::block(id).entry;
        }
        rt.breakRequested = 0;
        const uint64_t flushesBefore = jit::stats.flushes;
        jit::cacheEnter(entry, steps);
        steps = uint32_t(rt.stepsLeft);
        switch (rt.reason) {
        case jit::EXIT_LINK: {
            if (rt.linkSite == 0 || rt.breakRequested) break;
            int32_t next = jit::blockAt(MipsCpu.pc);
            if (next < 0) next = jit::compileBlock(MipsCpu.pc);
            // A flush while building the successor took the site with it.
            if (next >= 0 && jit::stats.flushes == flushesBefore)
                jit::link(reinterpret_cast<uint8_t*>(rt.linkSite), next);
            break;
        }
        case jit::EXIT_SHORT: {
            // The block at pc needs more steps than are left: its first
            // ones run translated when they are worth it, the rest (a
            // branch that did not fit, a pause, a handler) in the stepper.
            if (const uint8_t* tail = tailAt(MipsCpu.pc, steps)) {
                rt.breakRequested = 0;
                jit::cacheEnter(tail, steps);
                steps = uint32_t(rt.stepsLeft);
            }
            return interpret(steps, interpreterStep);
        }
        case jit::EXIT_PAUSED: return interpret(steps, interpreterStep);
        default: break;
        }
    }
}
