// The whole emulator, run headless as a test suite runs it, against the
// compute benchmark's recompiler figure measured in the same run: what the
// run procedure, the turn and the dispatcher cost beyond the guest code.
//
// Each headless figure is the `zolv` binary at two instruction limits, the
// smaller taken from the larger so that start-up and shutdown cancel, best of
// several rounds. Beside it, the same program run by the recompiler alone, in
// batches of 1000 steps without the rest of the turn (`harness`), which tells
// the turn's own cost apart from how well the program's code translates.
#include <sys/wait.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include "bench/compute_run.h"

namespace {

constexpr int kRounds = 5;
constexpr uint64_t kSmall = 40000000;
constexpr uint64_t kLarge = 440000000;
constexpr uint32_t kComputeIterations = 6000;

// Wall time of one headless run of `elf` stopped by the instruction limit
// (exit status 124), or -1 when it ended otherwise.
double headlessSeconds(const std::string& elf, uint64_t limit) {
    const std::string cmd = std::string("cd ") + ZOLV_SOURCE_DIR + " && " + ZOLV_BINARY_DIR +
                            "/zolv --headless --max-instructions " + std::to_string(limit) + " " + elf +
                            " > /dev/null 2>&1";
    const auto start = std::chrono::steady_clock::now();
    const int status = std::system(cmd.c_str());
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 124) return -1;
    return took.count();
}

// The program's own speed under the recompiler, in the benchmark's batches.
double harnessRate(const std::string& elf, uint64_t limit) {
    if (!GuestLoad(elf.c_str())) return -1;
    const auto start = std::chrono::steady_clock::now();
    while (MipsCpu.runMode == 0 && MipsCpu.instructionCount < limit) JitRunSteps(1000, MipsUpdateCpu);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    const uint64_t done = MipsCpu.instructionCount;
    GuestUnload();
    return double(done) / took.count();
}

struct Program {
    const char* name;
    double headlessBest;   // guest instructions per second
    double harnessBest;
};

}  // namespace

int main() {
    if (!JitBuilt()) std::printf("this build has no recompiler: every figure is the interpreter's\n");
    Program programs[] = {{"demo", 0, 0}, {"scene", 0, 0}};
    double computeBest = 0;
    for (int round = 0; round < kRounds; ++round) {
        const ComputeRun c = RunCompute(kComputeIterations, true);
        if (!c.ok) {
            std::fprintf(stderr, "bench_headless: %s or its iterations word is missing\n", ComputeElf().c_str());
            return 1;
        }
        computeBest = std::max(computeBest, double(c.instructions) / c.seconds);
        for (Program& p : programs) {
            const std::string elf = std::string(ZOLV_BINARY_DIR) + "/samples/" + p.name + ".elf";
            const double small = headlessSeconds(elf, kSmall), large = headlessSeconds(elf, kLarge);
            const double harness = harnessRate(elf, kLarge - kSmall);
            if (small < 0 || large < 0 || large <= small || harness < 0) {
                std::fprintf(stderr, "bench_headless: a run of %s did not end at its instruction limit\n",
                             elf.c_str());
                return 1;
            }
            p.headlessBest = std::max(p.headlessBest, double(kLarge - kSmall) / (large - small));
            p.harnessBest = std::max(p.harnessBest, harness);
        }
    }
    std::printf("\nheadless runs, %llu instructions more than %llu, best of %d rounds\n",
                (unsigned long long)(kLarge - kSmall), (unsigned long long)kSmall, kRounds);
    std::printf("  compute.elf, recompiler (bench_cpu)  %8.1f M guest instructions/s\n", computeBest / 1e6);
    for (const Program& p : programs) {
        std::printf("  %-6s headless %8.1f M/s  harness %8.1f M/s   headless / compute %.2f   headless / harness %.2f\n",
                    p.name, p.headlessBest / 1e6, p.harnessBest / 1e6, p.headlessBest / computeBest,
                    p.headlessBest / p.harnessBest);
    }
    return 0;
}
