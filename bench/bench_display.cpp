// Converting one frame of local memory into the video image, at 32 bits and
// stretched, beside a plain memory copy of the bytes the conversion writes:
// the copy is what the same host does at best with that much output.
#include <benchmark/benchmark.h>
#include <cstring>
#include <vector>
#include "gs/gs_convert.h"

namespace {

struct Frame {
    int32_t rw, rh;     // display rectangle
    int32_t outW, outH; // output surface
};

// 0: a 640 x 448 display stretched to 640 x 480; 1: 640 x 480 halved to
// the default 320 x 240 video image.
constexpr Frame kFrames[] = {{640, 448, 640, 480}, {640, 480, 320, 240}};

std::vector<uint32_t>& localMemory() {
    static std::vector<uint32_t> vram = [] {
        std::vector<uint32_t> v(VRAM_WORDS);
        for (uint32_t i = 0; i < VRAM_WORDS; i++) v[i] = i * 2654435761u;
        return v;
    }();
    return vram;
}

void BM_Convert32Stretched(benchmark::State& state) {
    const Frame& f = kFrames[state.range(0)];
    std::vector<uint8_t> out(size_t(f.outW) * f.outH * 4);
    const BlitOutput o{out.data(), f.outW * 4, f.outW, f.outH};
    const BlitSource s{localMemory().data(), 0, 640};
    const DisplayMode rect{0, 0, f.rw, f.rh};
    for (auto _ : state) {
        ScrBlit32S(o, s, rect, f.outW, f.outH);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(out.size()));
}
BENCHMARK(BM_Convert32Stretched)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_Convert32Centred(benchmark::State& state) {
    const Frame& f = kFrames[state.range(0)];
    std::vector<uint8_t> out(size_t(f.outW) * f.outH * 4);
    const BlitOutput o{out.data(), f.outW * 4, f.outW, f.outH};
    const BlitSource s{localMemory().data(), 0, 640};
    const DisplayMode rect{0, 0, f.rw, f.rh};
    for (auto _ : state) {
        ScrBlit32(o, s, rect, f.outW, f.outH);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(out.size()));
}
BENCHMARK(BM_Convert32Centred)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The same number of output bytes, copied from local memory.
void BM_MemcpySameBytes(benchmark::State& state) {
    const Frame& f = kFrames[state.range(0)];
    std::vector<uint8_t> out(size_t(f.outW) * f.outH * 4);
    const uint8_t* src = reinterpret_cast<const uint8_t*>(localMemory().data());
    for (auto _ : state) {
        memcpy(out.data(), src, out.size());
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(out.size()));
}
BENCHMARK(BM_MemcpySameBytes)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
