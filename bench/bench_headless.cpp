// The whole emulator, run headless as a test suite runs it, against the
// compute benchmark's recompiler figure measured in the same run: what the
// run procedure, the turn and the dispatcher cost beyond the guest code.
//
// Each headless figure is the `zolv` binary at two instruction limits, the
// smaller taken from the larger so that start-up and shutdown cancel. Beside
// it, the same program run by the recompiler alone, in batches of 1000 steps
// without the rest of the turn (`harness`), which tells the turn's own cost
// apart from how well the program's code translates.
//
// Costs are processor cycles (user and kernel, every thread of the process),
// which neither a wait for a core nor the clock frequency of a shared host
// changes; where the host offers no cycle counter, processor time. The runs
// of one round follow each other closely and meet much the same load: the
// ratios are taken within each round and their median reported.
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

bool useCycles = true;   // false once the host refuses a cycle counter

double seconds(const timeval& t) { return double(t.tv_sec) + double(t.tv_usec) / 1e6; }

// The cost (cycles, or seconds of processor time) of one headless run of
// `elf` stopped by the instruction limit (exit status 124), or -1 when it
// ended otherwise.
double headlessCost(const std::string& elf, uint64_t limit) {
    const std::string zolv = std::string(ZOLV_BINARY_DIR) + "/zolv";
    const std::string max = std::to_string(limit);
    int go[2];
    if (pipe(go) != 0) return -1;
    const pid_t child = fork();
    if (child < 0) return -1;
    if (child == 0) {
        // Waits until the counter is on it, then runs from the repository
        // root, where ./zolv.ini and data/ are.
        close(go[1]);
        char byte;
        if (read(go[0], &byte, 1) != 1) _exit(127);
        const int quiet = open("/dev/null", O_WRONLY);
        if (chdir(ZOLV_SOURCE_DIR) != 0 || quiet < 0) _exit(127);
        dup2(quiet, 1);
        dup2(quiet, 2);
        execl(zolv.c_str(), zolv.c_str(), "--headless", "--max-instructions", max.c_str(), elf.c_str(),
              static_cast<char*>(nullptr));
        _exit(127);
    }
    close(go[0]);
    const int counter = useCycles ? CycleCounterOpen(child, true) : -1;
    if (counter < 0) useCycles = false;
    const char byte = 1;
    const bool started = write(go[1], &byte, 1) == 1;
    close(go[1]);
    int status = 0;
    rusage used{};
    const bool waited = wait4(child, &status, 0, &used) == child;
    const uint64_t cycles = counter >= 0 ? CycleCounterRead(counter) : 0;
    if (counter >= 0) close(counter);
    if (!started || !waited || !WIFEXITED(status) || WEXITSTATUS(status) != 124) return -1;
    return counter >= 0 ? double(cycles) : seconds(used.ru_utime) + seconds(used.ru_stime);
}

// The cost per guest instruction of the program under the recompiler alone,
// in the benchmark's batches, over the same stretch of its run as the
// headless figure: from `from` to `to` instructions, so that translating
// the program's blocks, which the headless figure leaves out with the
// shorter run, is left out here too.
double harnessCost(const std::string& elf, uint64_t from, uint64_t to) {
    if (!GuestLoad(elf.c_str())) return -1;
    while (MipsCpu.runMode == 0 && MipsCpu.instructionCount < from) JitRunSteps(1000, MipsUpdateCpu);
    const uint64_t before = MipsCpu.instructionCount;
    const int counter = useCycles ? CycleCounterOpen(0, false) : -1;
    if (counter >= 0) CycleCounterStart(counter);
    const double start = ThreadCpuSeconds();
    while (MipsCpu.runMode == 0 && MipsCpu.instructionCount < to) JitRunSteps(1000, MipsUpdateCpu);
    const double took = ThreadCpuSeconds() - start;
    const uint64_t cycles = counter >= 0 ? CycleCounterRead(counter) : 0;
    if (counter >= 0) close(counter);
    const uint64_t done = MipsCpu.instructionCount - before;
    const bool ran = MipsCpu.runMode == 0 && done > 0;
    GuestUnload();
    if (!ran) return -1;
    return (counter >= 0 ? double(cycles) : took) / double(done);
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

struct Program {
    const char* name;
    bool harness;   // the harness runs it as the real run would (it draws nothing)
    // Per round: cost per guest instruction, and the speed ratios.
    std::vector<double> headless, harnessCosts, toCompute, toHarness;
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
        if (c.cycles == 0) useCycles = false;
        compute.push_back((useCycles ? double(c.cycles) : c.cpuSeconds) / double(c.instructions));
        for (Program& p : programs) {
            const std::string elf = std::string(ZOLV_BINARY_DIR) + "/samples/" + p.name + ".elf";
            const double small = headlessCost(elf, kSmall), large = headlessCost(elf, kLarge);
            const double harness = p.harness ? harnessCost(elf, kSmall, kLarge) : 0;
            if (small < 0 || large < 0 || large <= small || harness < 0) {
                std::fprintf(stderr, "bench_headless: a run of %s did not end at its instruction limit\n",
                             elf.c_str());
                return 1;
            }
            const double cost = (large - small) / double(kLarge - kSmall);
            p.headless.push_back(cost);
            p.toCompute.push_back(compute.back() / cost);
            if (p.harness) {
                p.harnessCosts.push_back(harness);
                p.toHarness.push_back(harness / cost);
            }
        }
    }
    std::fflush(stdout);
    if (savedStdout >= 0) dup2(savedStdout, 1);
    // A round that fell back to processor time mixes units: say so.
    const char* unit = useCycles ? "cycles" : "ns of processor time";
    const double scale = useCycles ? 1 : 1e9;
    std::printf("\nheadless runs, %llu instructions more than %llu, medians of %d rounds, in %s per guest instruction\n",
                (unsigned long long)(kLarge - kSmall), (unsigned long long)kSmall, kRounds, unit);
    std::printf("  compute.elf, recompiler (bench_cpu)  %6.3f\n", median(compute) * scale);
    for (const Program& p : programs) {
        std::printf("  %-6s headless %6.3f   speed headless / compute %.2f", p.name, median(p.headless) * scale,
                    median(p.toCompute));
        if (p.harness)
            std::printf("   harness %6.3f   speed headless / harness %.2f", median(p.harnessCosts) * scale,
                        median(p.toHarness));
        std::printf("\n");
    }
    return 0;
}
