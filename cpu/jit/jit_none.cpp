// The recompiler's interface where it is not built: every step is the
// interpreter's.
#include "cpu/jit/jit.h"

JitBlockListener JitBlockAdded = nullptr;

bool JitBuilt() { return false; }

void JitRunSteps(uint32_t steps, void (*interpreterStep)()) {
    for (; steps > 0; --steps) interpreterStep();
}

void JitLeaveBatch() {}

void JitFlush() {}

JitStats JitGetStats() { return {}; }

void JitLimitCache(uint32_t) {}
