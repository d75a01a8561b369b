// What a batch costs beyond its steps: compute.elf run by the recompiler in
// batches of 1000 steps, as the run procedure runs it, beside the same
// program in batches of 100 000 steps in the same run. Host instructions,
// cycles and branch mispredictions (in user space: the kernel's share, the
// protection changes of the code cache above all, goes with translation)
// are counted at two loop counts for each
// batch size, the smaller run taken from the larger so that start-up and
// translation cancel; the difference between the two batch sizes, spread
// over the batches of 1000, is what each batch adds.
//
// Translation does not end with the first loops: a batch's end keeps
// meeting new places for hundreds of them (and a batch then starts there),
// so the smaller run is a long one. What the first thousand loops cost
// beyond the next thousand is reported too, as the translation's tail.
//
// With arguments (`bench_batch ITERATIONS BATCH`) it runs the program once
// in batches of BATCH steps and prints nothing, for `perf stat` or `perf
// record` from outside.
#include <fcntl.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>
#include "bench/compute_run.h"

namespace {

constexpr int kRounds = 7;
constexpr uint32_t kFirst = 10;
constexpr uint32_t kSmall = 1010;
constexpr uint32_t kLarge = 2010;
constexpr uint32_t kLongBatch = 100000;

constexpr uint64_t kEvents[3] = {PERF_COUNT_HW_INSTRUCTIONS, PERF_COUNT_HW_CPU_CYCLES, PERF_COUNT_HW_BRANCH_MISSES};
constexpr const char* kEventNames[3] = {"host instructions", "cycles", "branch misses"};

struct Counts {
    bool ok;
    uint64_t guest;
    double event[3];
};

// compute.elf with `iterations` loops in batches of `batch` steps.
Counts runBatches(uint32_t iterations, uint32_t batch) {
    Counts out{false, 0, {0, 0, 0}};
    const std::string elf = ComputeElf();
    uint32_t address = 0, size = 0;
    if (!GuestSymbol(elf.c_str(), "iterations", &address, &size) || size != 4) return out;
    if (!GuestLoad(elf.c_str()) || uint64_t(address) + 4 > MAIN_RAM_SIZE) return out;
    std::memcpy(MipsMemory + address, &iterations, 4);
    int fd[3];
    for (int k = 0; k < 3; ++k) {
        fd[k] = CycleCounterOpen(0, false, kEvents[k], true);
        if (fd[k] >= 0) CycleCounterStart(fd[k]);
    }
    while (MipsCpu.runMode == 0) JitRunSteps(batch, MipsUpdateCpu);
    for (int k = 0; k < 3; ++k) {
        out.event[k] = fd[k] >= 0 ? double(CycleCounterRead(fd[k])) : -1;
        if (fd[k] >= 0) close(fd[k]);
    }
    out.guest = MipsCpu.instructionCount;
    out.ok = fd[0] >= 0 && fd[1] >= 0;
    GuestUnload();
    return out;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    // Loading prints the decoder's progress word by word.
    std::fflush(stdout);
    const int savedStdout = dup(1);
    const int quiet = open("/dev/null", O_WRONLY);
    if (savedStdout >= 0 && quiet >= 0) dup2(quiet, 1);
    if (argc == 3) {
        const Counts c =
            runBatches(uint32_t(std::strtoul(argv[1], nullptr, 0)), uint32_t(std::strtoul(argv[2], nullptr, 0)));
        return c.guest > 0 ? 0 : 1;
    }
    // Per round and event: the cost per guest instruction at each batch
    // size, what one batch of 1000 adds, and the translation's tail.
    std::vector<double> perGuest[2][3], perBatch[3], tail[3];
    uint64_t guest = 0;
    for (int round = 0; round < kRounds; ++round) {
        double cost[2][3];
        const Counts first = runBatches(kFirst, 1000);
        Counts small[2], large[2];
        for (int size = 0; size < 2; ++size) {
            const uint32_t batch = size ? kLongBatch : 1000;
            small[size] = runBatches(kSmall, batch);
            large[size] = runBatches(kLarge, batch);
            if (!first.ok || !small[size].ok || !large[size].ok) {
                std::fprintf(stderr, "bench_batch: %s did not run, or the host counts no events\n",
                             ComputeElf().c_str());
                return 1;
            }
            guest = large[size].guest - small[size].guest;
            for (int k = 0; k < 3; ++k) {
                cost[size][k] = large[size].event[k] - small[size].event[k];
                perGuest[size][k].push_back(cost[size][k] / double(guest));
            }
        }
        for (int k = 0; k < 3; ++k) {
            perBatch[k].push_back((cost[0][k] - cost[1][k]) / (double(guest) / 1000));
            tail[k].push_back((small[0].event[k] - first.event[k]) - cost[0][k]);
        }
    }
    std::fflush(stdout);
    if (savedStdout >= 0) dup2(savedStdout, 1);
    std::printf("\ncompute.elf, %u more loops than %u (%llu guest instructions), medians of %d rounds\n",
                kLarge - kSmall, kSmall, (unsigned long long)guest, kRounds);
    std::printf("  %-18s %12s %12s %10s   %s\n", "", "per guest instruction", "", "per batch",
                "loops 10-1010 beyond 1010-2010");
    std::printf("  %-18s %12s %12s %10s\n", "", "batch 1000", "batch 100000", "of 1000");
    for (int k = 0; k < 3; ++k)
        std::printf("  %-18s %12.4f %12.4f %10.1f   %.2f million\n", kEventNames[k], median(perGuest[0][k]),
                    median(perGuest[1][k]), median(perBatch[k]), median(tail[k]) / 1e6);
    return 0;
}
