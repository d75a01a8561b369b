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

// Output surface of the frame the benchmark's argument names.
std::vector<uint8_t> outputOf(const Frame& f) {
    return std::vector<uint8_t>(size_t(f.outW) * f.outH * 4);
}

// Times `write` filling `out` once per iteration; the bytes processed are
// those of `out`.
template <typename Write>
void timeOutput(benchmark::State& state, std::vector<uint8_t>& out, Write write) {
    for (auto _ : state) {
        write();
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(out.size()));
}

using Blit = void (*)(const BlitOutput&, const BlitSource&, const DisplayMode&, int32_t, int32_t);

void convertFrame(benchmark::State& state, Blit blit) {
    const Frame& f = kFrames[state.range(0)];
    std::vector<uint8_t> out = outputOf(f);
    const BlitOutput o{out.data(), f.outW * 4, f.outW, f.outH};
    const BlitSource s{localMemory().data(), 0, 640};
    const DisplayMode rect{0, 0, f.rw, f.rh};
    timeOutput(state, out, [&] { blit(o, s, rect, f.outW, f.outH); });
}

void BM_Convert32Stretched(benchmark::State& state) { convertFrame(state, ScrBlit32S); }
BENCHMARK(BM_Convert32Stretched)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_Convert32Centred(benchmark::State& state) { convertFrame(state, ScrBlit32); }
BENCHMARK(BM_Convert32Centred)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The same number of output bytes, copied from local memory.
void BM_MemcpySameBytes(benchmark::State& state) {
    std::vector<uint8_t> out = outputOf(kFrames[state.range(0)]);
    const uint8_t* src = reinterpret_cast<const uint8_t*>(localMemory().data());
    timeOutput(state, out, [&] { memcpy(out.data(), src, out.size()); });
}
BENCHMARK(BM_MemcpySameBytes)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
