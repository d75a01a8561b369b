// Guest instructions per second of both engines on compute.elf, measured in
// the same run, and the recompiler's speed over the interpreter's. The two
// alternate, and each reports its best of several runs, so that the noise of
// a shared host falls on both alike.
#include <algorithm>
#include <cstdio>
#include "bench/compute_run.h"

namespace {

constexpr int kRounds = 5;
constexpr uint32_t kInterpreterIterations = 600;
constexpr uint32_t kRecompilerIterations = 6000;

double rate(const ComputeRun& r) { return double(r.instructions) / r.seconds; }

}  // namespace

int main() {
    if (!JitBuilt()) std::printf("this build has no recompiler: both rows are the interpreter\n");
    double best[2] = {0, 0};
    uint64_t instructions[2] = {0, 0};
    for (int round = 0; round < kRounds; ++round) {
        for (int engine = 0; engine < 2; ++engine) {
            const ComputeRun r = RunCompute(engine ? kRecompilerIterations : kInterpreterIterations, engine == 1);
            if (!r.ok) {
                std::fprintf(stderr, "bench_cpu: %s or its iterations word is missing\n", ComputeElf().c_str());
                return 1;
            }
            best[engine] = std::max(best[engine], rate(r));
            instructions[engine] = r.instructions;
        }
    }
    std::printf("\ncompute.elf, batches of 1000 steps, best of %d runs each\n", kRounds);
    std::printf("  interpreter  %10.1f M guest instructions/s  (%llu instructions a run)\n", best[0] / 1e6,
                (unsigned long long)instructions[0]);
    std::printf("  recompiler   %10.1f M guest instructions/s  (%llu instructions a run)\n", best[1] / 1e6,
                (unsigned long long)instructions[1]);
    std::printf("  recompiler / interpreter: %.2f\n", best[1] / best[0]);
    const JitStats s = JitGetStats();
    std::printf("  blocks built %llu, links %llu, flushes %llu, steps left to the interpreter %llu\n",
                (unsigned long long)s.blocksCompiled, (unsigned long long)s.links, (unsigned long long)s.flushes,
                (unsigned long long)s.interpretedSteps);
    return 0;
}
