// Loading a 32 MB-class executable: open, headers, the segment pass and the
// section pass over the same bytes, as start-up does it.
#include <benchmark/benchmark.h>
#include <cstdio>
#include <string>
#include <unistd.h>
#include <vector>
#include "loader/elf_file.h"
#include "memory/r5900_memory.h"

namespace {

constexpr uint32_t LOAD_ADDRESS = 0x00100000;
constexpr uint32_t IMAGE_SIZE = 0x1E00000;   // 30 MB of code and data
constexpr uint32_t IMAGE_OFFSET = 0x1000;

void put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (8 * i));
}

// One loadable segment, a section over the same bytes and a bss section
// after them: the shape of a real executable, at the size of main RAM.
std::string writeLargeElf() {
    std::vector<uint8_t> b(IMAGE_OFFSET + IMAGE_SIZE);
    b[0] = 0x7F, b[1] = 'E', b[2] = 'L', b[3] = 'F', b[4] = 1, b[5] = 1, b[6] = 1;
    put32(b, 24, LOAD_ADDRESS);
    put32(b, 28, 52);                     // e_phoff
    put32(b, 32, 52 + 32);                // e_shoff
    b[44] = 1;                            // e_phnum
    b[48] = 3;                            // e_shnum
    const size_t ph = 52;
    put32(b, ph + 0, 1);
    put32(b, ph + 4, IMAGE_OFFSET);
    put32(b, ph + 12, LOAD_ADDRESS);
    put32(b, ph + 16, IMAGE_SIZE);
    const size_t text = 52 + 32 + 40, bss = text + 40;
    put32(b, text + 4, 1);
    put32(b, text + 12, LOAD_ADDRESS);
    put32(b, text + 16, IMAGE_OFFSET);
    put32(b, text + 20, IMAGE_SIZE);
    put32(b, bss + 4, 8);
    put32(b, bss + 12, LOAD_ADDRESS + IMAGE_SIZE);
    put32(b, bss + 20, 0x80000);
    for (uint32_t i = 0; i < IMAGE_SIZE; ++i) b[IMAGE_OFFSET + i] = uint8_t(i * 2654435761u >> 24);

    const std::string path = "/tmp/zolv_bench_load_" + std::to_string(getpid()) + ".elf";
    FILE* f = fopen(path.c_str(), "wb");
    if (!f) return "";
    fwrite(b.data(), 1, b.size(), f);
    fclose(f);
    return path;
}

void BM_LoadLargeExecutable(benchmark::State& state) {
    const std::string path = writeLargeElf();
    if (path.empty() || !MipsMemoryAlloc()) {
        state.SkipWithError("cannot write the executable or allocate main RAM");
        return;
    }
    for (auto _ : state) {
        ElfOpenFile(path.c_str());
        ElfLoadHeader();
        const uint8_t errors = CopyProgramToMemory() + CopySectionToMemory();
        ElfCloseFile();
        if (errors) state.SkipWithError("the load reported errors");
        benchmark::DoNotOptimize(MipsMemory[LOAD_ADDRESS + IMAGE_SIZE - 1]);
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * 2 * IMAGE_SIZE);
    remove(path.c_str());
}

}  // namespace

BENCHMARK(BM_LoadLargeExecutable)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
