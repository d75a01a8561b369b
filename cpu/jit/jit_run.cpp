// The dispatcher: finds or builds the block at pc, runs it, links it to its
// successor, and leaves to the interpreter what no block can run.
#include <unordered_map>
#include "cpu/jit/jit.h"
#include "cpu/jit/jit_internal.h"
#include "cpu/pause.h"
#include "kernel/syscall.h"
#include "memory/code_watch.h"
#include "memory/r5900_memory.h"

namespace {

jit::Runtime& rt = jit::rt;
bool leaveBatch = false;

// How often each countdown gate not yet pointed at its countdown has led
// back here. A block the batch's end cuts once or twice (code run while a
// program starts) leaves its steps to the stepper; one it keeps cutting, as
// a loop does, gets its countdown. Forgotten at a flush and with a new
// table, which take the gates with them.
std::unordered_map<const uint8_t*, uint32_t> gateSightings;
uint64_t gateFlushes = 0;

bool countdownWanted(const uint8_t* gate) {
    if (gateFlushes != jit::stats.flushes) {
        gateSightings.clear();
        gateFlushes = jit::stats.flushes;
    }
    return ++gateSightings[gate] >= JIT_COUNTDOWN_SIGHTINGS;
}

// Stops at the step that pauses the CPU: nothing after it runs.
void interpret(uint32_t& steps, void (*step)()) {
    for (; steps > 0 && MipsCpu.runMode == 0; --steps) {
        ++jit::stats.interpretedSteps;
        step();
    }
}

}  // namespace

bool JitBuilt() { return true; }

void JitLeaveBatch() { leaveBatch = true; }

JitStats JitGetStats() {
    JitStats s = jit::stats;
    s.executorCalls = rt.executorCalls;
    return s;
}

void JitLimitCache(uint32_t bytes) {
    JitFlush();
    jit::cacheLimit(bytes);
}

void JitFlush() {
    if (!jit::cacheReady()) return;
    jit::dropAllBlocks();
    ++jit::stats.flushes;
}

namespace {

// Once the cache is mapped it stays so; the check is kept off the turn.
bool mapped = false;

// What the dispatcher does once translated code has come back: links the
// exit to its successor, builds a countdown a batch keeps needing, or hands
// the rest of the batch to the stepper. False when the batch is done.
bool afterExit(uint32_t& steps, void (*interpreterStep)()) {
    // Translated code never empties the cache (only building here does):
    // the count is the one the exit left.
    const uint64_t flushesBefore = jit::stats.flushes;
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
        // The block at pc needs more steps than are left. Its countdown
        // runs them once it is built; until then, and when building it
        // flushed the cache, the stepper runs them.
        uint8_t* gate = reinterpret_cast<uint8_t*>(rt.linkSite);
        if (!gate || rt.breakRequested || !countdownWanted(gate)) {
            interpret(steps, interpreterStep);
            return false;
        }
        const uint8_t* countdown = jit::compileCountdown(MipsCpu.pc);
        if (!countdown || jit::stats.flushes != flushesBefore) {
            interpret(steps, interpreterStep);
            return false;
        }
        gateSightings.erase(gate);
        jit::linkCountdown(gate, countdown);
        break;
    }
    case jit::EXIT_PAUSED:
        // The step that paused is done; one that faulted leaves pc on its
        // instruction (on the branch, for a delay slot), as the stepper does.
        if (MipsPauseIsFault()) MipsCpu.pc = rt.pauseStepPc;
        return false;
    case jit::EXIT_REST: interpret(steps, interpreterStep); return false;
    case jit::EXIT_UNGUESS: jit::stopGuessing(reinterpret_cast<uint8_t*>(rt.linkSite)); break;
    default: break;
    }
    return steps > 0;
}

// The whole dispatcher: every case a batch may meet, step after step.
__attribute__((noinline)) void runBatch(uint32_t steps, void (*interpreterStep)()) {
    if (!mapped) {
        if (!jit::cacheReady()) return interpret(steps, interpreterStep);
        mapped = true;
    }
    if (!MipsMemory) return interpret(steps, interpreterStep);
    MipsCodeWritten = jit::noteCodeWritten;
    // The table is rebuilt only when a program is loaded, and its generation
    // moves each time: the full comparison waits for that.
    if (MipsDecodedTableGeneration != jit::table.range.generation) {
        jit::syncTable();
        gateSightings.clear();
    }
    while (steps > 0) {
        // The batch ends at the step that paused.
        if (MipsCpu.runMode != 0) return;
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
            const int32_t id = jit::compileBlock(MipsCpu.pc, true);
            if (id < 0) {
                ++jit::stats.interpretedSteps;
                interpreterStep();
                --steps;
                continue;
            }
            entry = jit::cacheRunAddress(jit::block(id).entry);
        }
        rt.breakRequested = 0;
        jit::cacheEnter(entry, steps);
        if (!afterExit(steps, interpreterStep)) return;
    }
}

}  // namespace

// A batch starts, as a rule, where the one before ended: in a running
// program, at a word with a translation, the same table, no handler. That
// case goes straight in, and a batch that ends in translated code with all
// its steps done comes straight back; everything else, then and after, is
// runBatch's.
void JitRunSteps(uint32_t steps, void (*interpreterStep)()) {
    leaveBatch = false;   // a request made outside a batch is not for this one
    // The table holds no words until runBatch, having mapped the cache,
    // follows the stepper's.
    const jit::Table& t = jit::table;
    const uint64_t offset = MipsCpu.pc - t.range.start;
    const bool usual = steps > 0 && MipsMemory && MipsCpu.runMode == 0 && !SyscallHandlerRunning() &&
                       MipsDecodedTableGeneration == t.range.generation && (offset & 3) == 0 &&
                       (offset >> 2) < t.range.count;
    const uint8_t* entry = usual ? t.entryOfWord[size_t(offset >> 2)] : nullptr;
    if (__builtin_expect(!entry, 0)) return runBatch(steps, interpreterStep);
    rt.breakRequested = 0;
    jit::cacheEnter(entry, steps);
    if (__builtin_expect(rt.reason == jit::EXIT_REST && rt.stepsLeft == 0, 1)) return;
    if (afterExit(steps, interpreterStep)) runBatch(steps, interpreterStep);
}
