// The dispatcher: finds or builds the block at pc, runs it, links it to its
// successor, and leaves to the interpreter what no block can run.
#include <unordered_map>
#include "cpu/jit/jit.h"
#include "cpu/jit/jit_internal.h"
#include "kernel/syscall.h"
#include "memory/code_watch.h"
#include "memory/r5900_memory.h"

namespace {

jit::Runtime& rt = jit::rt;
bool leaveBatch = false;

// How often each countdown gate not yet pointed at its countdown has led
// back here. A block the batch's end cuts once or twice (code run while a
// program starts) leaves its steps to the stepper; one it keeps cutting, as
// a loop does, gets its countdown. Forgotten at a flush, which takes the
// gates with it.
std::unordered_map<const uint8_t*, uint32_t> gateSightings;
uint64_t gateFlushes = 0;

bool countdownWanted(const uint8_t* gate) {
    if (gateFlushes != jit::stats.flushes) {
        gateSightings.clear();
        gateFlushes = jit::stats.flushes;
    }
    return ++gateSightings[gate] >= JIT_COUNTDOWN_SIGHTINGS;
}

void interpret(uint32_t& steps, void (*step)()) {
    jit::stats.interpretedSteps += steps;
    for (; steps > 0; --steps) step();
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
            // The block at pc needs more steps than are left. Its countdown
            // runs them once it is built; until then, and when building it
            // flushed the cache, the stepper runs them.
            uint8_t* gate = reinterpret_cast<uint8_t*>(rt.linkSite);
            if (!gate || rt.breakRequested || !countdownWanted(gate)) return interpret(steps, interpreterStep);
            const uint8_t* countdown = jit::compileCountdown(MipsCpu.pc);
            if (!countdown || jit::stats.flushes != flushesBefore) return interpret(steps, interpreterStep);
            gateSightings.erase(gate);
            jit::linkCountdown(gate, countdown);
            break;
        }
        case jit::EXIT_PAUSED:
        case jit::EXIT_REST: return interpret(steps, interpreterStep);
        default: break;
        }
    }
}
