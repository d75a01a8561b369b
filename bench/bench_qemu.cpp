// The recompiler against QEMU's user-mode MIPS emulator on a suite of C
// programs, each a different kind of ordinary code (bench/programs/ and
// samples/compute.c), built with the compiler's defaults for Zolv and from
// the same source as Linux MIPS32 executables for qemu-mipsel. Both sides
// do the same work (the same loop count); a program's figure is the time
// qemu-mipsel takes over the time the recompiler takes. Start-up and
// translation of the first passes fall out: each side is timed at two loop
// counts and only the difference counts, best of several rounds, the two
// sides taking turns. The interpreter is timed once per program, over a
// sixteenth of the loops, for its figure on the same scale.
//
// Usage: bench_qemu [NAME...]   (no names: the whole suite)
//        bench_qemu --perf-run NAME [LOOPS]
// The second form only runs NAME on the recompiler, its long run's loops
// (or LOOPS), with the perf map on (/tmp/perf-PID.map): the run to profile
// under `perf record`, translated code named by guest function.
//
// qemu-mipsel comes from Debian's qemu-user: bench/setup-qemu.sh installs it.
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>
#include "bench/compute_run.h"
#include "shell/zolv_perf_map.h"

namespace {

constexpr int kRounds = 15;
constexpr uint32_t kSmall = 10;

struct Program {
    const char* name;
    const char* kind;
    uint32_t large;   // loops of the long run; the short one has kSmall
};

// Loop counts for about a quarter of a second of qemu-mipsel each.
constexpr Program kSuite[] = {
    {"compute", "tight loops: sieve, table CRC, matrix, xorshift", 4010},
    {"calls", "deep and leaf calls, recursion", 6010},
    {"fnptr", "calls through function pointers", 4010},
    {"vm", "bytecode interpreter, dense switch", 410},
    {"lists", "linked lists: walk, reverse, merge sort", 6010},
    {"crcbyte", "CRC a byte at a time through calls", 3010},
    {"matmul16", "16-bit matrix multiply", 4010},
    {"int64", "64-bit integer arithmetic", 16010},
    {"divide", "run-time division, unaligned records", 8010},
    {"strings", "string and memory routines", 10010},
    {"textfsm", "state machine over text", 6010},
    {"globals", "state machine over global variables", 10010},
    {"hash", "straight-line SHA-256 rounds", 20010},
    {"bitmap", "byte-level bitmap work", 6010},
};

std::string zolvElf(const Program& p) {
    // compute.c's build with the compiler's defaults is one of samples/.
    if (std::strcmp(p.name, "compute") == 0) return std::string(ZOLV_BINARY_DIR) + "/samples/compute_defaults.elf";
    return std::string(ZOLV_BINARY_DIR) + "/bench/programs/" + p.name + ".elf";
}

std::string linuxElf(const Program& p) {
    return std::string(ZOLV_BINARY_DIR) + "/bench/programs/" + p.name + "_linux_mips";
}

double qemuSeconds(const std::string& program, uint32_t iterations) {
    const std::string cmd = "qemu-mipsel " + program + " " + std::to_string(iterations);
    const auto start = std::chrono::steady_clock::now();
    const int status = std::system(cmd.c_str());
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    if (status == -1 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return took.count();
}

// The loader's progress lines go to standard output; they are kept out of
// the table.
ComputeRun quietRun(const std::string& elf, uint32_t iterations, bool recompiler) {
    std::fflush(stdout);
    const int saved = dup(1), null = open("/dev/null", O_WRONLY);
    if (saved >= 0 && null >= 0) dup2(null, 1);
    const ComputeRun r = RunProgram(elf, iterations, recompiler);
    std::fflush(stdout);
    if (saved >= 0) {
        dup2(saved, 1);
        close(saved);
    }
    if (null >= 0) close(null);
    return r;
}

struct Figures {
    double zolv, qemu, interpreter;   // seconds for (large - kSmall) loops
    uint64_t instructions;            // guest instructions of those loops
};

// False, with the run named on standard error, when a run failed or a
// self-check did not pass.
bool measure(const Program& p, Figures& f) {
    const std::string elf = zolvElf(p), linux = linuxElf(p);
    f = Figures{1e30, 1e30, 0, 0};
    for (int round = 0; round < kRounds; ++round) {
        const ComputeRun small = quietRun(elf, kSmall, true), large = quietRun(elf, p.large, true);
        const double qs = qemuSeconds(linux, kSmall), ql = qemuSeconds(linux, p.large);
        if (!small.ok || !large.ok) {
            std::fprintf(stderr, "bench_qemu: %s did not end on Exit with status 0 on Zolv\n", elf.c_str());
            return false;
        }
        if (qs < 0 || ql < 0) {
            std::fprintf(stderr, "bench_qemu: %s failed on qemu-mipsel\n", linux.c_str());
            return false;
        }
        f.zolv = std::min(f.zolv, large.seconds - small.seconds);
        f.qemu = std::min(f.qemu, ql - qs);
        f.instructions = large.instructions - small.instructions;
    }
    const uint32_t part = kSmall + (p.large - kSmall) / 16;
    const ComputeRun small = quietRun(elf, kSmall, false), large = quietRun(elf, part, false);
    if (!small.ok || !large.ok) {
        std::fprintf(stderr, "bench_qemu: %s did not end on Exit with status 0 on the interpreter\n", elf.c_str());
        return false;
    }
    f.interpreter = (large.seconds - small.seconds) * double(p.large - kSmall) / double(part - kSmall);
    return true;
}

bool wanted(const Program& p, int argc, char** argv) {
    if (argc < 2) return true;
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], p.name) == 0) return true;
    return false;
}

int perfRun(int argc, char** argv) {
    for (const Program& p : kSuite) {
        if (std::strcmp(argv[2], p.name) != 0) continue;
        const uint32_t loops = argc > 3 ? uint32_t(std::strtoul(argv[3], nullptr, 10)) : p.large;
        const std::string elf = zolvElf(p);
        if (!ZolvPerfMapStart(elf.c_str(), ZolvPerfMapPath())) return 1;
        const ComputeRun r = quietRun(elf, loops, true);
        ZolvPerfMapStop();
        if (!r.ok) {
            std::fprintf(stderr, "bench_qemu: %s did not end on Exit with status 0\n", elf.c_str());
            return 1;
        }
        const JitStats s = JitGetStats();
        std::printf("%s: %u loops, %.3f s, %llu instructions, %llu blocks built, %llu steps interpreted; map %s\n",
                    p.name, loops, r.seconds, (unsigned long long)r.instructions,
                    (unsigned long long)s.blocksCompiled, (unsigned long long)s.interpretedSteps,
                    ZolvPerfMapPath().c_str());
        return 0;
    }
    std::fprintf(stderr, "bench_qemu: no program of the suite is named %s\n", argv[2]);
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "--perf-run") == 0) return perfRun(argc, argv);
    if (std::system("command -v qemu-mipsel > /dev/null") != 0) {
        std::fprintf(stderr, "bench_qemu: qemu-mipsel is missing; bench/setup-qemu.sh installs it\n");
        return 1;
    }
    if (!JitBuilt()) std::printf("this build has no recompiler: the Zolv figure is the interpreter's\n");
    std::printf("Zolv speed over qemu-mipsel's (ratio; interp: the interpreter's), a long run less one of %u\n"
                "loops, best of %d rounds each\n",
                kSmall, kRounds);
    std::printf("%-9s %9s %9s %8s %7s %7s  %s\n", "program", "Zolv s", "qemu s", "M ins/s", "ratio", "interp",
                "kind of code");
    double logSum = 0, lowest = 1e30;
    const char* lowestName = "";
    int count = 0;
    for (const Program& p : kSuite) {
        if (!wanted(p, argc, argv)) continue;
        Figures f;
        if (!measure(p, f)) return 1;
        const double ratio = f.qemu / f.zolv, interp = f.qemu / f.interpreter;
        std::printf("%-9s %9.3f %9.3f %8.0f %7.2f %7.2f  %s (%u loops)\n", p.name, f.zolv, f.qemu,
                    double(f.instructions) / f.zolv / 1e6, ratio, interp, p.kind, p.large - kSmall);
        std::fflush(stdout);
        logSum += std::log(ratio);
        if (ratio < lowest) {
            lowest = ratio;
            lowestName = p.name;
        }
        ++count;
    }
    if (count == 0) {
        std::fprintf(stderr, "bench_qemu: no program of the suite has that name\n");
        return 1;
    }
    std::printf("bench_qemu: %d programs, geometric mean %.2f, lowest %.2f (%s)\n", count, std::exp(logSum / count),
                lowest, lowestName);
    return 0;
}
