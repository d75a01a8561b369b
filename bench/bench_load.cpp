// Loading a 32 MB-class executable: open, headers, the segment pass and the
// section pass over the same bytes, as start-up does it; then pre-decoding its
// 30 MB of code, with the memory the decoded table takes (the process's peak
// resident size, and the growth it causes per decoded word). A copy of the
// same bytes in memory is timed in the same run as the reference.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>
#include "cpu/r5900.h"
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
    b[16] = 2;                            // e_type: an executable
    b[18] = 8;                            // e_machine: MIPS
    b[42] = 32;                           // e_phentsize
    b[46] = 40;                           // e_shentsize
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
    put32(b, ph + 24, 5);                 // p_flags: readable, executable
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

// Resident size now, in bytes (from /proc; 0 when unreadable).
uint64_t residentBytes() {
    FILE* f = fopen("/proc/self/statm", "r");
    if (!f) return 0;
    unsigned long long pages = 0, resident = 0;
    const int n = fscanf(f, "%llu %llu", &pages, &resident);
    fclose(f);
    return n == 2 ? resident * uint64_t(sysconf(_SC_PAGESIZE)) : 0;
}

uint64_t peakResidentBytes() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return uint64_t(u.ru_maxrss) * 1024;
}

// The decoder's progress steps go to a file, as a captured output takes them
// (at most 101 of them, whatever the program's size).
void decodeQuietly() {
    fflush(stdout);
    FILE* saved = stdout;
    FILE* sink = tmpfile();
    if (sink) stdout = sink;
    MipsCpuPrefetchOpcode();
    if (sink) {
        fflush(sink);
        stdout = saved;
        fclose(sink);
    }
}

void BM_DecodeLargeExecutable(benchmark::State& state) {
    const std::string path = writeLargeElf();
    if (path.empty() || !MipsMemoryAlloc()) {
        state.SkipWithError("cannot write the executable or allocate main RAM");
        return;
    }
    ElfOpenFile(path.c_str());
    ElfLoadHeader();
    CopyProgramToMemory();
    CopySectionToMemory();
    ElfCloseFile();
    remove(path.c_str());
    freeMemoryPrefetchOpcode();
    const uint64_t before = residentBytes();
    uint64_t grown = 0;
    for (auto _ : state) {
        decodeQuietly();
        state.PauseTiming();
        grown = residentBytes() - before;
        freeMemoryPrefetchOpcode();
        state.ResumeTiming();
    }
    const double words = IMAGE_SIZE / 4.0;
    state.counters["words"] = words;
    state.counters["bytes_per_word"] = double(grown) / words;
    state.counters["peak_MB"] = double(peakResidentBytes()) / (1 << 20);
}

// The reference: the image's bytes copied once in memory.
void BM_CopyOfTheSameBytes(benchmark::State& state) {
    std::vector<uint8_t> from(IMAGE_SIZE, 0x5A), to(IMAGE_SIZE);
    for (auto _ : state) {
        memcpy(to.data(), from.data(), IMAGE_SIZE);
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * IMAGE_SIZE);
}

}  // namespace

BENCHMARK(BM_LoadLargeExecutable)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_DecodeLargeExecutable)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);
BENCHMARK(BM_CopyOfTheSameBytes)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK_MAIN();
