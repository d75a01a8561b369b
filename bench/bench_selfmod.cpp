// A loop that stores into its own block every pass, on both engines in the
// same run: the recompiler's time over the interpreter's. Two programs: one
// stores the word the loop already holds (translations are dropped though
// nothing changed), one flips the word between two instructions (every pass
// runs a rewritten word). `bench_selfmod [PASSES]`, 100 000 by default.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <unistd.h>
#include "bench/batches.h"
#include "cpu/jit/jit.h"
#include "cpu/pause.h"
#include "cpu/r5900.h"
#include "tests/support/program_range.h"
#include "memory/r5900_memory.h"

namespace {

constexpr uint32_t kAt = 0x00100000;

constexpr uint32_t I(uint32_t op, uint32_t rs, uint32_t rt, uint32_t imm) {
    return (op << 26) | (rs << 21) | (rt << 16) | (imm & 0xFFFF);
}
constexpr uint32_t R(uint32_t funct, uint32_t rs, uint32_t rt, uint32_t rd) {
    return (rs << 21) | (rt << 16) | (rd << 11) | funct;
}

// r9 counts passes up to r11; the store rewrites the word at 0x10 (addiu
// r8,r8,1), with the same word or, when `flip`, alternately with addiu
// r8,r8,2. The Exit call ends the program.
void loadProgram(uint32_t passes, bool flip) {
    const uint32_t words[] = {
        I(15, 0, 5, 0x0010),                  // 00 lui r5,0x0010
        I(15, 0, 6, 0x2508),                  // 04 lui r6,0x2508
        I(13, 6, 6, 1),                       // 08 ori r6,r6,1: addiu r8,r8,1
        I(9, 9, 9, 1),                        // 0c addiu r9,r9,1
        I(9, 8, 8, 1),                        // 10 addiu r8,r8,1, rewritten
        flip ? I(14, 6, 6, 3) : 0u,           // 14 xori r6,r6,3 (1 <-> 2), or nop
        I(43, 5, 6, 0x10),                    // 18 sw r6,0x10(r5)
        R(42, 9, 11, 10),                     // 1c slt r10,r9,r11
        I(5, 10, 0, 0xFFFA),                  // 20 bne r10,zero,0c
        0,                                    // 24 nop
        I(9, 0, 3, 4),                        // 28 addiu v1,zero,4: Exit
        0x0000000C,                           // 2c syscall
    };
    std::memset(MipsMemory + kAt, 0, 0x1000);
    std::memcpy(MipsMemory + kAt, words, sizeof words);
    MipsCpu = MipsCpuRecord{};
    for (int k = 0; k < 32; ++k) MipsCpu.fprPtr[k] = reinterpret_cast<float*>(&MipsCpu.fpr[k].lo);
    MipsCpu.gpr[11].lo = passes;
    SetProgramRange(kAt, kAt + sizeof words);
    MipsCpu.pc = kAt;
    MipsCpuPrefetchOpcode();
    MipsCpuClearPause();
    MipsCpu.runMode = 0;
}

struct Run {
    double seconds;
    uint64_t r8;
};

Run run(uint32_t passes, bool flip, bool recompiler) {
    loadProgram(passes, flip);
    const auto start = std::chrono::steady_clock::now();
    RunBatchesUntilPaused(recompiler);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    return {took.count(), MipsCpu.gpr[8].lo};
}

}  // namespace

int main(int argc, char** argv) {
    const uint32_t passes = argc > 1 ? uint32_t(std::strtoul(argv[1], nullptr, 0)) : 100000;
    if (!MipsMemoryAlloc() || !MipsSpecialAreaMemoryAlloc() || !MipsGSAreaMemoryAlloc() || !MipsBiosMemoryAlloc()) {
        std::fprintf(stderr, "bench_selfmod: no memory for the guest\n");
        return 1;
    }
    if (!JitBuilt()) std::printf("this build has no recompiler: both rows are the interpreter\n");
    // The rewritten word's message goes to standard output once a rewriting;
    // it is the same on both engines and only the terminal would be timed.
    std::fflush(stdout);
    const int saved = dup(1);
    FILE* sink = std::fopen("/dev/null", "w");
    if (sink) dup2(fileno(sink), 1);
    double best[2][2] = {{1e9, 1e9}, {1e9, 1e9}};
    uint64_t results[2][2] = {};
    for (int round = 0; round < 3; ++round)
        for (int flip = 0; flip < 2; ++flip)
            for (int engine = 0; engine < 2; ++engine) {
                const Run r = run(passes, flip == 1, engine == 1);
                if (r.seconds < best[flip][engine]) best[flip][engine] = r.seconds;
                results[flip][engine] = r.r8;
            }
    std::fflush(stdout);
    dup2(saved, 1);
    close(saved);
    if (sink) std::fclose(sink);
    std::printf("a loop storing into its own block, %u passes, best of 3 runs each\n", passes);
    const char* names[2] = {"the same word", "a flipped word"};
    for (int flip = 0; flip < 2; ++flip)
        std::printf("  %-15s interpreter %8.2f ms, recompiler %8.2f ms: recompiler / interpreter time %.2f%s\n",
                    names[flip], best[flip][0] * 1e3, best[flip][1] * 1e3, best[flip][1] / best[flip][0],
                    results[flip][0] == results[flip][1] ? "" : "  (RESULTS DIFFER)");
    const JitStats s = JitGetStats();
    std::printf("  blocks compiled %llu, invalidated %llu\n", (unsigned long long)s.blocksCompiled,
                (unsigned long long)s.blocksInvalidated);
    return results[0][0] == results[0][1] && results[1][0] == results[1][1] ? 0 : 1;
}
