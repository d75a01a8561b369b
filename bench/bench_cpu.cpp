// Interpreter speed: compute.elf, its loop count raised in guest memory so
// that one run lasts seconds, stepped through MipsUpdateCpu in batches of
// 1000 as the run procedure steps it. Reports guest instructions per second.
#include <benchmark/benchmark.h>
#include <cstring>
#include <string>
#include "cpu/r5900.h"
#include "memory/r5900_memory.h"
// The loading and stepping the whole-program tests use; no test framework in it.
#include "tests/support/guest_runner.cpp"

namespace {

constexpr uint32_t kIterations = 3000;

void BM_InterpreterComputeLoop(benchmark::State& state) {
    const std::string elf = std::string(ZOLV_BINARY_DIR) + "/samples/compute.elf";
    uint32_t address = 0, size = 0;
    if (!GuestSymbol(elf.c_str(), "iterations", &address, &size) || size != 4) {
        state.SkipWithError("compute.elf or its iterations word is missing");
        return;
    }
    uint64_t total = 0;
    for (auto _ : state) {
        state.PauseTiming();
        if (!GuestLoad(elf.c_str()) || uint64_t(address) + 4 > MAIN_RAM_SIZE) {
            state.SkipWithError("compute.elf does not load");
            break;
        }
        memcpy(MipsMemory + address, &kIterations, 4);
        state.ResumeTiming();
        total += GuestRun(UINT64_MAX);
        if (MipsCpu.runMode != 1) state.SkipWithError("the program did not reach its end");
    }
    GuestUnload();
    state.counters["guest_instructions"] = benchmark::Counter(double(total));
    state.counters["guest_ips"] = benchmark::Counter(double(total), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_InterpreterComputeLoop)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
