// Running the loaded guest on both engines at once: every turn of 1000 steps
// runs first in the interpreter, then from the same state in the recompiler,
// and the whole CPU record and main RAM must agree after it.
#pragma once
#include <cstdint>
#include <string>

struct LockstepResult {
    bool same;             // no turn ended differently
    uint64_t turns;        // turns compared
    std::string difference;   // the first difference, named, when !same
    // Steps the recompiler's passes ran while a DMA-completion handler ran,
    // which it leaves to the interpreter by design.
    uint64_t handlerSteps;
};

// Starts from the state GuestLoad (or a test) left; runs until the CPU is
// paused at a turn's start or `maxTurns` turns have run. The turn's end
// (DMA, frame pacing, handler return) runs once, on the recompiler's state.
LockstepResult LockstepRun(uint64_t maxTurns);
