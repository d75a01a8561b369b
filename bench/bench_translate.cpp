// What translating a block costs: a program of many distinct blocks, each run
// once, so that the recompiler's time is nearly all translation. Reports the
// blocks built and the time a block on the recompiler, beside the time the
// interpreter takes for the same program in the same run. Host instructions
// a block: `valgrind --tool=callgrind --toggle-collect='jit::compileBlock*'`.
// `bench_translate [BLOCKS]`, 4000 by default.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "bench/batches.h"
#include "cpu/jit/jit.h"
#include "cpu/pause.h"
#include "cpu/r5900.h"
#include "memory/r5900_memory.h"
#include "tests/support/program_range.h"

namespace {

constexpr uint32_t kAt = 0x00100000;
constexpr uint32_t kWordsPerBlock = 10;   // eight words of arithmetic, the jump, its slot

constexpr uint32_t I(uint32_t op, uint32_t rs, uint32_t rt, uint32_t imm) {
    return (op << 26) | (rs << 21) | (rt << 16) | (imm & 0xFFFF);
}
constexpr uint32_t R(uint32_t funct, uint32_t rs, uint32_t rt, uint32_t rd, uint32_t sa = 0) {
    return (rs << 21) | (rt << 16) | (rd << 11) | (sa << 6) | funct;
}

// Arithmetic over r1-r20 that every engine translates, the same mix a
// compiler's straight-line code has; a fixed seed keeps runs alike.
uint32_t arithmetic(uint32_t& seed) {
    seed = seed * 1664525u + 1013904223u;
    const uint32_t a = 1 + (seed >> 8) % 20, b = 1 + (seed >> 13) % 20, d = 1 + (seed >> 18) % 20;
    switch ((seed >> 28) % 8) {
    case 0: return R(33, a, b, d);            // addu
    case 1: return R(35, a, b, d);            // subu
    case 2: return R(36, a, b, d);            // and
    case 3: return R(37, a, b, d);            // or
    case 4: return R(42, a, b, d);            // slt
    case 5: return R(0, 0, b, d, seed & 31);  // sll
    case 6: return I(9, a, d, seed >> 4);     // addiu
    default: return I(13, a, d, seed >> 4);   // ori
    }
}

uint32_t loadProgram(uint32_t blocks) {
    uint32_t seed = 12345;
    uint32_t at = kAt;
    for (uint32_t b = 0; b < blocks; ++b) {
        for (uint32_t k = 0; k < kWordsPerBlock - 2; ++k, at += 4) {
            const uint32_t w = arithmetic(seed);
            std::memcpy(MipsMemory + at, &w, 4);
        }
        const uint32_t next = at + 8;
        const uint32_t jump = (2u << 26) | ((next >> 2) & 0x03FFFFFF), slot = 0;
        std::memcpy(MipsMemory + at, &jump, 4);
        std::memcpy(MipsMemory + at + 4, &slot, 4);
        at += 8;
    }
    const uint32_t exitCall[2] = {I(9, 0, 3, 4), 0x0000000C};   // addiu v1,zero,4; syscall
    std::memcpy(MipsMemory + at, exitCall, sizeof exitCall);
    return at + sizeof exitCall;
}

double run(uint32_t blocks, bool recompiler) {
    MipsCpu = MipsCpuRecord{};
    for (int k = 0; k < 32; ++k) MipsCpu.fprPtr[k] = reinterpret_cast<float*>(&MipsCpu.fpr[k].lo);
    const uint32_t end = loadProgram(blocks);
    SetProgramRange(kAt, end);
    MipsCpu.pc = kAt;
    MipsCpuPrefetchOpcode();
    MipsCpuClearPause();
    MipsCpu.runMode = 0;
    JitFlush();
    const auto start = std::chrono::steady_clock::now();
    RunBatchesUntilPaused(recompiler);
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    return took.count();
}

}  // namespace

int main(int argc, char** argv) {
    const uint32_t blocks = argc > 1 ? uint32_t(std::strtoul(argv[1], nullptr, 0)) : 4000;
    if (uint64_t(blocks) * kWordsPerBlock * 4 + 64 > MAIN_RAM_SIZE - kAt) {
        std::fprintf(stderr, "bench_translate: %u blocks do not fit in main RAM\n", blocks);
        return 1;
    }
    if (!MipsMemoryAlloc() || !MipsSpecialAreaMemoryAlloc() || !MipsGSAreaMemoryAlloc() || !MipsBiosMemoryAlloc()) {
        std::fprintf(stderr, "bench_translate: no memory for the guest\n");
        return 1;
    }
    if (!JitBuilt()) std::printf("this build has no recompiler: both rows are the interpreter\n");
    std::fflush(stdout);
    double best[2] = {1e9, 1e9};
    uint64_t built = 0;
    for (int round = 0; round < 3; ++round)
        for (int engine = 0; engine < 2; ++engine) {
            const uint64_t before = JitGetStats().blocksCompiled;
            const double t = run(blocks, engine == 1);
            if (engine == 1) built = JitGetStats().blocksCompiled - before;
            if (t < best[engine]) best[engine] = t;
        }
    std::printf("\n%u distinct blocks of %u words, each run once, best of 3 runs\n", blocks, kWordsPerBlock);
    std::printf("  interpreter %8.2f ms\n", best[0] * 1e3);
    std::printf("  recompiler  %8.2f ms, %llu blocks built, %.1f us a block\n", best[1] * 1e3,
                (unsigned long long)built, built ? best[1] * 1e6 / double(built) : 0.0);
    std::printf("  recompiler / interpreter time: %.1f\n", best[1] / best[0]);
    return 0;
}
