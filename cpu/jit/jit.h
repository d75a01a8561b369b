// The block recompiler: guest code translated into host code a block at a
// time and run in place of the interpreter's steps. It keeps the
// interpreter's semantics exactly: every instruction it does not translate
// runs through its decoded record's executor, and whatever it cannot run as a
// block (a branch in a delay slot, a paused CPU, what a batch leaves after
// a word that branches through its executor) runs through the stepper itself.
#pragma once
#include <cstdint>

// True when this build carries the recompiler (an x86-64 host with xbyak).
bool JitBuilt();

// Runs `steps` steps, with the same result as calling MipsUpdateCpu that many
// times. `interpreterStep` is what runs a step the recompiler leaves to the
// interpreter: the run procedure passes its own stepper, which also ends a
// DMA-completion handler at the step that returns from it; while a handler
// runs, every step goes there. Without the recompiler every step goes there.
void JitRunSteps(uint32_t steps, void (*interpreterStep)());

// The rest of the current batch goes through `interpreterStep`, from the
// step after the one running now (a DMA-completion handler has started, and
// its return must be seen at the instruction that makes it).
void JitLeaveBatch();

// Drops every translation (the next steps translate afresh).
void JitFlush();

// A batch that ends inside a block leaves its last steps to the stepper
// until that block has been cut this often; from then on they run
// translated, in the block's countdown.
constexpr uint32_t JIT_COUNTDOWN_SIGHTINGS = 4;

// Told of every block as it is added: the guest pc it starts at and where
// its host code lies (the block's cold paths included), so that a tool can
// name translated code; the shell's perf map fills it in. Null: nobody is
// told. It runs while the recompiler builds, so it must not step the guest
// nor call into the recompiler.
using JitBlockListener = void (*)(uint64_t guestPc, const uint8_t* host, uint64_t length);
extern JitBlockListener JitBlockAdded;

// Counters since the process started, for the benchmarks and tests.
struct JitStats {
    uint64_t blocksCompiled;
    uint64_t blocksInvalidated;
    uint64_t flushes;
    uint64_t links;
    uint64_t interpretedSteps;   // steps handed to the interpreter
    uint64_t executorCalls;      // executors called from translated code
};
JitStats JitGetStats();

// The size of the code cache; a full cache is flushed whole.
constexpr uint32_t JIT_CACHE_SIZE = 32u << 20;

// Lets blocks use only `bytes` of the cache (0: all of it), so that a test
// can fill it with a small program; everything is flushed first.
void JitLimitCache(uint32_t bytes);
