// Running a batch of steps on either engine with standard output caught, for
// the tests that compare the recompiler with the interpreter.
#pragma once
#include <unistd.h>
#include <cstdint>
#include <cstdio>
#include <string>
#include "cpu/jit/jit.h"
#include "cpu/r5900.h"
#include "support/capture.h"

// `steps` steps from the CPU record as it is, through the recompiler's
// dispatcher or one interpreter step at a time (ending at a pause, as the run
// procedure's batch does); what they printed.
inline std::string StepsPrinting(bool recompiler, uint32_t steps) {
    std::fflush(stdout);
    FILE* caught = std::tmpfile();
    const int saved = dup(1);
    dup2(fileno(caught), 1);
    if (recompiler) JitRunSteps(steps, MipsUpdateCpu);
    else
        for (uint32_t i = 0; i < steps && MipsCpu.runMode == 0; ++i) MipsUpdateCpu();
    std::fflush(stdout);
    dup2(saved, 1);
    close(saved);
    return ReadAndCloseStream(caught);
}
