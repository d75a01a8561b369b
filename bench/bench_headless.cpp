// The whole emulator, run headless as a test suite runs it, against the
// compute benchmark's recompiler figure measured in the same run: what the
// run procedure, the turn and the dispatcher cost beyond the guest code.
//
// Each headless figure is the `zolv` binary at two instruction limits, the
// smaller taken from the larger so that start-up and shutdown cancel. Every
// figure is per second of processor time, so that a run waiting for a core
// on a shared host is not counted slower for it. The runs of one round follow
// each other closely and meet much the same load: the ratios are taken
// within each round and their median reported, the speeds as their medians. Beside it, the same program run by the recompiler alone, in
// batches of 1000 steps without the rest of the turn (`harness`), which tells
// the turn's own cost apart from how well the program's code translates.
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cstdio>
#include <string>
#include <vector>
#include "bench/compute_run.h"

namespace {

constexpr int kRounds = 9;
constexpr uint64_t kSmall = 40000000;
constexpr uint64_t kLarge = 440000000;
constexpr uint32_t kComputeIterations = 6000;

double seconds(const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; }

// Processor time (user and system) of one headless run of `elf` stopped by
// the instruction limit (exit status 124), or -1 when it ended otherwise.
// Processor time rather than wall time: on a shared host a run that waits
// for a core is not slower for it.
double headlessSeconds(const std::string& elf, uint64_t limit) {
    const std::string zolv = std::string(ZOLV_BINARY_DIR) + "/zolv";
    const std::string max = std::to_string(limit);
    const pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        // From the repository root, where ./zolv.ini and data/ are.
        const int quiet = open("/dev/null", O_WRONLY);
        if (chdir(ZOLV_SOURCE_DIR) != 0 || quiet < 0) _exit(127);
        dup2(quiet, 1);
        dup2(quiet, 2);
        execl(zolv.c_str(), zolv.c_str(), "--headless", "--max-instructions", max.c_str(), elf.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    rusage used{};
    if (wait4(child, &status, 0, &used) != child) return -1;
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 124) return -1;
    return seconds(used.ru_utime) + seconds(used.ru_stime);
}

// The program's own speed under the recompiler, in the benchmark's batches.
double harnessRate(const std::string& elf, uint64_t limit) {
    if (!GuestLoad(elf.c_str())) return -1;
    const double start = ThreadCpuSeconds();
    while (MipsCpu.runMode == 0 && MipsCpu.instructionCount < limit) JitRunSteps(1000, MipsUpdateCpu);
    const double took = ThreadCpuSeconds() - start;
    const uint64_t done = MipsCpu.instructionCount;
    GuestUnload();
    return double(done) / took;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Program {
    const char* name;
    bool harness;   // the harness runs it as the real run would (it draws nothing)
    // Per round: guest instructions per second, and the ratios.
    std::vector<double> headless, harnessRate, toCompute, toHarness;
};

}  // namespace

int main() {
    if (!JitBuilt()) std::printf("this build has no recompiler: every figure is the interpreter's\n");
    // Loading a program prints its decoding progress word by word; only the
    // figures are of interest here.
    std::fflush(stdout);
    const int savedStdout = dup(1);
    const int quiet = open("/dev/null", O_WRONLY);
    if (savedStdout >= 0 && quiet >= 0) dup2(quiet, 1);
    // The harness has no GS module open, so the scene's drawing would not be
    // done there: only the demo is compared with it.
    Program programs[] = {{"demo", true, {}, {}, {}, {}}, {"scene", false, {}, {}, {}, {}}};
    std::vector<double> compute;
    for (int round = 0; round < kRounds; ++round) {
        const ComputeRun c = RunCompute(kComputeIterations, true);
        if (!c.ok) {
            std::fprintf(stderr, "bench_headless: %s or its iterations word is missing\n", ComputeElf().c_str());
            return 1;
        }
        compute.push_back(double(c.instructions) / c.cpuSeconds);
        for (Program& p : programs) {
            const std::string elf = std::string(ZOLV_BINARY_DIR) + "/samples/" + p.name + ".elf";
            const double small = headlessSeconds(elf, kSmall), large = headlessSeconds(elf, kLarge);
            const double harness = p.harness ? harnessRate(elf, kLarge - kSmall) : 0;
            if (small < 0 || large < 0 || large <= small || harness < 0) {
                std::fprintf(stderr, "bench_headless: a run of %s did not end at its instruction limit\n",
                             elf.c_str());
                return 1;
            }
            const double rate = double(kLarge - kSmall) / (large - small);
            p.headless.push_back(rate);
            p.toCompute.push_back(rate / compute.back());
            if (p.harness) {
                p.harnessRate.push_back(harness);
                p.toHarness.push_back(rate / harness);
            }
        }
    }
    std::fflush(stdout);
    if (savedStdout >= 0) dup2(savedStdout, 1);
    std::printf("\nheadless runs, %llu instructions more than %llu, medians of %d rounds\n",
                (unsigned long long)(kLarge - kSmall), (unsigned long long)kSmall, kRounds);
    std::printf("  compute.elf, recompiler (bench_cpu)  %8.1f M guest instructions/s\n", median(compute) / 1e6);
    for (const Program& p : programs) {
        std::printf("  %-6s headless %8.1f M/s   headless / compute %.2f", p.name, median(p.headless) / 1e6,
                    median(p.toCompute));
        if (p.harness)
            std::printf("   harness %8.1f M/s   headless / harness %.2f", median(p.harnessRate) / 1e6,
                        median(p.toHarness));
        std::printf("\n");
    }
    return 0;
}
