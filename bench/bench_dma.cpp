// What the DMA controller adds to a GIF transfer: the same 1 MB IMAGE stream
// sent by a guest-style store to channel 2's CHCR, in normal mode (one block)
// and through a chain of cnt tags (one tag per 256 quadwords), each timed
// against GSgifTransfer handed the same stream directly in the same
// iteration. The counter vs_direct is the DMA path's time over the direct
// call's (1.0: the controller costs nothing).
#include <benchmark/benchmark.h>
#include <algorithm>
#include <chrono>
#include <cstring>
#include "gs/gs.h"
#include "memory/r5900_memory.h"
#include "shell/zolv_devices.h"

namespace {

constexpr uint32_t STREAM_ADDRESS = 0x00100000;   // the plain stream, normal mode and direct call
constexpr uint32_t CHAIN_ADDRESS = 0x00400000;    // the stream cut into cnt tags
constexpr uint32_t STREAM_QUADS = 0x10000;        // 1 MB
constexpr uint32_t CHUNK_QUADS = 256;
constexpr uint32_t MAX_NLOOP = 0x7fff;

void putQuad(uint8_t* at, uint64_t lo, uint64_t hi) {
    std::memcpy(at, &lo, 8);
    std::memcpy(at + 8, &hi, 8);
}

void store(uint32_t address, uint32_t value) { MipsMemoryWrite(Quad{value, 0}, DT_W, address, 0); }

bool setUp() {
    if (!MipsMemory && !(MipsMemoryAlloc() && MipsSpecialAreaMemoryAlloc() && MipsGSAreaMemoryAlloc())) return false;
    if (GSinit() != 0) return false;
    ZolvConnectDevices();
    // A 1024 x 256 rectangle of a 1024-wide buffer, as bench_gif uploads.
    uint32_t regs[4 * 5];
    uint8_t* r = reinterpret_cast<uint8_t*>(regs);
    putQuad(r, 4 | 1ull << 15 | 1ull << 60, 0xe);
    putQuad(r + 16, uint64_t(16) << 48 | uint64_t(0x100) << 32, 0x50);
    putQuad(r + 32, 0, 0x51);
    putQuad(r + 48, 1024 | uint64_t(256) << 32, 0x52);
    putQuad(r + 64, 0, 0x53);
    GSgifTransfer(regs, 5);

    uint8_t* stream = MipsMemory + STREAM_ADDRESS;
    for (uint32_t q = 0, i = 0; q < STREAM_QUADS;) {
        const uint32_t n = std::min(MAX_NLOOP, STREAM_QUADS - q - 1);
        putQuad(stream + 16 * q++, n | 2ull << 58, 0);
        for (uint32_t k = 0; k < n; k++, i++) putQuad(stream + 16 * q++, 0x0101010101010101ull * i, ~uint64_t(i));
    }
    uint8_t* chain = MipsMemory + CHAIN_ADDRESS;
    for (uint32_t q = 0; q < STREAM_QUADS; q += CHUNK_QUADS) {
        putQuad(chain, 1u << 28 | CHUNK_QUADS, 0);
        std::memcpy(chain + 16, stream + 16 * q, 16 * CHUNK_QUADS);
        chain += 16 * (CHUNK_QUADS + 1);
    }
    putQuad(chain, 0, 0);   // ID 0, no data: the chain ends
    return true;
}

void measure(benchmark::State& state, uint32_t chcr) {
    if (!setUp()) {
        state.SkipWithError("cannot allocate guest memory or local memory");
        return;
    }
    store(0x1000A010, STREAM_ADDRESS);
    store(0x1000A020, STREAM_QUADS);
    store(0x1000A030, CHAIN_ADDRESS);
    using Clock = std::chrono::steady_clock;
    auto seconds = [](Clock::time_point a, Clock::time_point b) { return std::chrono::duration<double>(b - a).count(); };
    double viaDma = 0, direct = 0;
    bool dmaFirst = true;   // the two go first in turn, so that neither always finds warm caches
    for (auto _ : state) {
        const auto t0 = Clock::now();
        if (!dmaFirst) GSgifTransfer(reinterpret_cast<uint32_t*>(MipsMemory + STREAM_ADDRESS), STREAM_QUADS);
        const auto t1 = Clock::now();
        store(0x1000A000, chcr);
        const auto t2 = Clock::now();
        if (dmaFirst) GSgifTransfer(reinterpret_cast<uint32_t*>(MipsMemory + STREAM_ADDRESS), STREAM_QUADS);
        const auto t3 = Clock::now();
        state.SetIterationTime(seconds(t1, t2));
        viaDma += seconds(t1, t2);
        direct += dmaFirst ? seconds(t2, t3) : seconds(t0, t1);
        dmaFirst = !dmaFirst;
    }
    state.counters["vs_direct"] = direct > 0 ? viaDma / direct : 0;
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(STREAM_QUADS) * 16);
}

void BM_DmaNormal(benchmark::State& state) { measure(state, 0x101); }
void BM_DmaChain(benchmark::State& state) { measure(state, 0x105); }

}  // namespace

BENCHMARK(BM_DmaNormal)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(1000);
BENCHMARK(BM_DmaChain)->Unit(benchmark::kMicrosecond)->UseManualTime()->Iterations(1000);
BENCHMARK_MAIN();
