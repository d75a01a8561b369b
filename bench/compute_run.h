// Running a guest program (samples/compute.elf as a rule) with a chosen loop
// count on either engine, in batches of 1000 steps as the run procedure runs
// them; shared by the CPU benchmarks.
#pragma once
#include <chrono>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <string>
#include "bench/batches.h"
#include "bench/cycle_counter.h"
#include "cpu/jit/jit.h"
#include "cpu/r5900.h"
#include "memory/r5900_memory.h"
// The loading the whole-program tests use; no test framework in it.
#include "tests/support/guest_runner.cpp"

struct ComputeRun {
    bool ok;
    uint64_t instructions;
    double seconds;      // wall time
    double cpuSeconds;   // this thread's processor time
    uint64_t cycles;     // this thread's processor cycles, 0 where not counted
};

inline double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

inline std::string ComputeElf() { return std::string(ZOLV_BINARY_DIR) + "/samples/compute.elf"; }

// Loads the guest program `elf` afresh, sets its loop count (its
// `iterations` word) and runs it to its Exit call. ok only when the program
// ended there with status 0: the suite's programs return 1 when their
// self-check fails.
inline ComputeRun RunProgram(const std::string& elf, uint32_t iterations, bool recompiler) {
    uint32_t address = 0, size = 0;
    if (!GuestSymbol(elf.c_str(), "iterations", &address, &size) || size != 4) return {false, 0, 0, 0, 0};
    if (!GuestLoad(elf.c_str()) || uint64_t(address) + 4 > MAIN_RAM_SIZE) return {false, 0, 0, 0, 0};
    std::memcpy(MipsMemory + address, &iterations, 4);
    const int cycles = CycleCounterOpen(0, false);
    if (cycles >= 0) CycleCounterStart(cycles);
    const auto start = std::chrono::steady_clock::now();
    const double cpuStart = ThreadCpuSeconds();
    RunBatchesUntilPaused(recompiler);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    const double cpuTook = ThreadCpuSeconds() - cpuStart;
    const uint64_t counted = cycles >= 0 ? CycleCounterRead(cycles) : 0;
    if (cycles >= 0) close(cycles);
    // Exit is kernel call 4 (v1), its status main's result (a0).
    const bool exited = (MipsCpu.gpr[3].lo & 0xFF) == 4 && (MipsCpu.gpr[4].lo & 0xFF) == 0;
    const ComputeRun r{exited, MipsCpu.instructionCount, took.count(), cpuTook, counted};
    GuestUnload();
    return r;
}

// compute.elf, the CPU benchmarks' usual workload.
inline ComputeRun RunCompute(uint32_t iterations, bool recompiler) {
    return RunProgram(ComputeElf(), iterations, recompiler);
}
