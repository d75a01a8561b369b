// Running the loaded guest until it pauses, in batches of 1000 steps as the
// run procedure runs them, on either engine: the loop every CPU benchmark
// times.
#pragma once
#include "cpu/jit/jit.h"
#include "cpu/r5900.h"

inline void RunBatchesUntilPaused(bool recompiler) {
    while (MipsCpu.runMode == 0) {
        if (recompiler)
            JitRunSteps(1000, MipsUpdateCpu);
        else
            for (int i = 0; i < 1000 && MipsCpu.runMode == 0; i++) MipsUpdateCpu();
    }
}
