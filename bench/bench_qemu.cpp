// The recompiler against QEMU's user-mode MIPS emulator on the same C
// program: samples/compute.c, here as compute.elf, there built as a Linux
// MIPS executable. Both do the same work (the same loop count); the figure
// is the time qemu-mipsel takes over the time the recompiler takes. Start-up
// costs fall out: each side is timed at two loop counts and only the
// difference counts.
//
// qemu-mipsel comes from Debian's qemu-user: bench/setup-qemu.sh installs it.
#include <sys/wait.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include "bench/compute_run.h"

namespace {

constexpr int kRounds = 15;
constexpr uint32_t kSmall = 10;
constexpr uint32_t kLarge = 4010;

double qemuSeconds(const std::string& program, uint32_t iterations) {
    const std::string cmd = "qemu-mipsel " + program + " " + std::to_string(iterations);
    const auto start = std::chrono::steady_clock::now();
    const int status = std::system(cmd.c_str());
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return took.count();
}

}  // namespace

int main() {
    const std::string program = std::string(ZOLV_BINARY_DIR) + "/bench/compute_linux_mips";
    if (std::system("command -v qemu-mipsel > /dev/null") != 0) {
        std::fprintf(stderr, "bench_qemu: qemu-mipsel is missing; bench/setup-qemu.sh installs it\n");
        return 1;
    }
    if (!JitBuilt()) std::printf("this build has no recompiler: the Zolv figure is the interpreter's\n");
    double zolvBest = 1e30, qemuBest = 1e30;
    uint64_t instructions = 0;
    for (int round = 0; round < kRounds; ++round) {
        const ComputeRun small = RunCompute(kSmall, true), large = RunCompute(kLarge, true);
        const double qs = qemuSeconds(program, kSmall), ql = qemuSeconds(program, kLarge);
        if (!small.ok || !large.ok || qs < 0 || ql < 0) {
            std::fprintf(stderr, "bench_qemu: a run failed (%s, %s)\n", ComputeElf().c_str(), program.c_str());
            return 1;
        }
        zolvBest = std::min(zolvBest, large.seconds - small.seconds);
        qemuBest = std::min(qemuBest, ql - qs);
        instructions = large.instructions - small.instructions;
    }
    std::printf("\ncompute.c, %u more loops than %u, best of %d runs each\n", kLarge - kSmall, kSmall, kRounds);
    std::printf("  Zolv recompiler %8.3f s  (%.1f M guest instructions/s)\n", zolvBest,
                double(instructions) / zolvBest / 1e6);
    std::printf("  qemu-mipsel     %8.3f s\n", qemuBest);
    std::printf("  Zolv speed / qemu-mipsel speed: %.2f\n", qemuBest / zolvBest);
    return 0;
}
