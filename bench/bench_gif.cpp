// GIF packets through GSgifTransfer from a 1 MB packet in main RAM: A+D
// register writes per second, and 32-bit IMAGE upload bandwidth. Each
// iteration also copies the same bytes with memcpy, timed apart, and the
// counter vs_memcpy gives the transfer's time over the copy's (1.0: as fast
// as a memory copy).
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <cstring>
#include <vector>
#include "gs/gs.h"
#include "gs/gs_state.h"
#include "memory/r5900_memory.h"

namespace {

constexpr uint32_t PACKET_ADDRESS = 0x00100000;
constexpr uint32_t PACKET_QUADS = 0x10000;          // 1 MB
constexpr uint32_t MAX_NLOOP = 0x7fff;

uint32_t* packetInMainRam() {
    if (!MipsMemory && !MipsMemoryAlloc()) return nullptr;
    return reinterpret_cast<uint32_t*>(MipsMemory + PACKET_ADDRESS);
}

void putQuad(uint32_t* at, uint64_t lo, uint64_t hi) {
    at[0] = uint32_t(lo);
    at[1] = uint32_t(lo >> 32);
    at[2] = uint32_t(hi);
    at[3] = uint32_t(hi >> 32);
}

uint64_t tagWord(uint32_t nloop, uint32_t flg, uint32_t nreg) {
    return uint64_t(nloop) | uint64_t(flg) << 58 | uint64_t(nreg) << 60;
}

// Fills the packet with tags of at most MAX_NLOOP data quadwords each, and
// returns the number of data quadwords.
template <typename Data>
uint32_t buildPacket(uint32_t* packet, uint32_t flg, uint64_t regs, Data data) {
    uint32_t q = 0, items = 0;
    while (q < PACKET_QUADS) {
        const uint32_t n = std::min(MAX_NLOOP, PACKET_QUADS - q - 1);
        putQuad(packet + 4 * q++, tagWord(n, flg, 1), regs);
        for (uint32_t i = 0; i < n; i++) data(packet + 4 * q++, items++);
    }
    return items;
}

// Times the transfer, then the copy of the same bytes, each on its own.
void measure(benchmark::State& state, uint32_t* packet, std::vector<uint8_t>& copy) {
    double transfer = 0, memcpyTime = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        GSgifTransfer(packet, PACKET_QUADS);
        const auto t1 = std::chrono::steady_clock::now();
        const auto c0 = std::chrono::steady_clock::now();
        std::memcpy(copy.data(), packet, copy.size());
        benchmark::ClobberMemory();
        const auto c1 = std::chrono::steady_clock::now();
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
        transfer += std::chrono::duration<double>(t1 - t0).count();
        memcpyTime += std::chrono::duration<double>(c1 - c0).count();
    }
    state.counters["vs_memcpy"] = memcpyTime > 0 ? transfer / memcpyTime : 0;
    state.counters["memcpy_MB/s"] = memcpyTime > 0
        ? double(copy.size()) * double(state.iterations()) / memcpyTime / 1e6 : 0;
}

void BM_GifAdWrites(benchmark::State& state) {
    uint32_t* packet = packetInMainRam();
    if (!packet || GSinit() != 0) {
        state.SkipWithError("cannot allocate main RAM or local memory");
        return;
    }
    // A mix of registers a drawing program sets, none of which draws.
    static constexpr uint8_t regsUsed[] = {0x01, 0x02, 0x03, 0x3d, 0x40, 0x47, 0x4c, 0x3b};
    const uint32_t writes = buildPacket(packet, 0, 0xe, [](uint32_t* q, uint32_t i) {
        putQuad(q, 0x0000000100000000ull * i + i, regsUsed[i % 8]);
    });
    std::vector<uint8_t> copy(size_t(PACKET_QUADS) * 16);
    measure(state, packet, copy);
    state.SetItemsProcessed(int64_t(state.iterations()) * writes);
    state.SetLabel("items/s = A+D writes per second");
}

void BM_GifImageUpload32(benchmark::State& state) {
    uint32_t* packet = packetInMainRam();
    if (!packet || GSinit() != 0) {
        state.SkipWithError("cannot allocate main RAM or local memory");
        return;
    }
    // A 1024 x 256 rectangle of a 1024-wide buffer: 1 MB, every word stored.
    uint32_t regsPacket[4 * 5];
    putQuad(regsPacket, tagWord(4, 0, 1) | 1ull << 15, 0xe);
    putQuad(regsPacket + 4, uint64_t(16) << 48 | uint64_t(0x100) << 32, 0x50);   // BITBLTBUF
    putQuad(regsPacket + 8, 0, 0x51);                                           // TRXPOS
    putQuad(regsPacket + 12, 1024 | uint64_t(256) << 32, 0x52);                 // TRXREG
    putQuad(regsPacket + 16, 0, 0x53);                                          // TRXDIR
    GSgifTransfer(regsPacket, 5);
    const uint32_t quads = buildPacket(packet, 2, 0, [](uint32_t* q, uint32_t i) {
        putQuad(q, 0x0101010101010101ull * i, ~uint64_t(i));
    });
    std::vector<uint8_t> copy(size_t(PACKET_QUADS) * 16);
    measure(state, packet, copy);
    benchmark::DoNotOptimize(vRamUL[0x4000]);
    state.SetBytesProcessed(int64_t(state.iterations()) * quads * 16);
    state.SetLabel("bytes/s = image data stored");
}

}  // namespace

BENCHMARK(BM_GifAdWrites)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(2000);
BENCHMARK(BM_GifImageUpload32)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(2000);
BENCHMARK_MAIN();
