// Drawing speed of the software GS, in pixels per second on one core, with
// primitives sent as a guest's register writes would send them (GSwrite):
// flat sprites filling a 640 x 448 frame beside a plain fill of the same
// words, flat and Gouraud triangles of 55 pixels spread over the frame and
// triangles covering half of it, and 8-bit CLUT textured sprites.
#include <benchmark/benchmark.h>
#include <algorithm>
#include <cstdint>
#include <cstring>
#include "gs/gs.h"
#include "gs/gs_regs.h"
#include "gs/gs_state.h"
#include "gs/gs_triangle.h"

namespace {

constexpr int32_t W = 640, H = 448;
constexpr uint64_t FRAME_PIXELS = uint64_t(W) * H;

// The value goes to memory in one store, as the GIF parser stores it: two
// 32-bit stores read back by GSwrite's 64-bit load would stall the load on
// every write, a cost of this helper and not of a guest's packets.
void reg(uint32_t r, uint64_t value) {
    uint32_t w[2];
    std::memcpy(w, &value, sizeof w);
    GSwrite(w, r);
}
void xyz(int32_t x, int32_t y) { reg(0x05, uint64_t(uint32_t(x) << 4) | uint64_t(uint32_t(y) << 4) << 16); }
void colour(uint32_t c) { reg(0x01, uint64_t(0x3f800000) << 32 | c); }
void uv(int32_t u, int32_t v) { reg(0x03, uint64_t(uint32_t(u) << 4) | uint64_t(uint32_t(v) << 4) << 16); }

// A started module drawing into a 640-wide frame at word 0, scissor 640 x 448.
void startFrame() {
    static bool started = false;
    if (!started) {
        GSinit();
        std::memset(vRam, 0, VRAM_BYTES);
        started = true;
    }
    reg(0x4c, 10u << 16);                                   // FRAME_1: base 0, 640 wide
    reg(0x40, uint64_t(W - 1) << 16 | uint64_t(H - 1) << 48);   // SCISSOR_1
    reg(0x47, 0);                                           // TEST_1: no tests
    reg(0x18, 0);                                           // XYOFFSET_1
}

size_t countPixels(uint32_t background) {
    return size_t(std::count_if(vRamUL, vRamUL + FRAME_PIXELS,
                                [&](uint32_t w) { return w != background; }));
}

// The reference: memset of the frame's bytes.
void BM_FrameMemset(benchmark::State& state) {
    startFrame();
    uint8_t c = 0;
    for (auto _ : state) {
        std::memset(vRam, ++c, FRAME_PIXELS * 4);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations() * FRAME_PIXELS));
}

void BM_FlatSprite(benchmark::State& state) {
    startFrame();
    uint32_t c = 0;
    for (auto _ : state) {
        reg(0x00, 6);   // PRIM: sprite
        colour(++c);
        xyz(0, 0);
        xyz(W, H);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations() * FRAME_PIXELS));
}

// Right triangles with legs of 10 pixels (10 + 9 + ... + 1 = 55 pixels),
// one per cell of a 64 x 44 grid over the frame.
void smallTriangles(benchmark::State& state, bool gouraud) {
    startFrame();
    std::fill_n(vRamUL, FRAME_PIXELS, 0u);
    reg(0x00, gouraud ? 3 | 8 : 3);
    colour(0x00ffffff);
    xyz(0, 0);
    colour(0x00ff0000);
    xyz(10, 0);
    colour(0x000000ff);
    xyz(0, 10);
    const size_t perTriangle = countPixels(0);
    constexpr int32_t COLS = W / 10, ROWS = H / 10;
    uint64_t pixels = 0;
    for (auto _ : state) {
        for (int32_t r = 0; r < ROWS; r++)
            for (int32_t c = 0; c < COLS; c++) {
                const int32_t x = c * 10, y = r * 10;
                colour(0x00ffffff);
                xyz(x, y);
                colour(0x00ff0000);
                xyz(x + 10, y);
                colour(0x000000ff);
                xyz(x, y + 10);
            }
        pixels += perTriangle * COLS * ROWS;
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(pixels));
    state.counters["pixels/triangle"] = double(perTriangle);
}

void BM_FlatTriangles55(benchmark::State& state) { smallTriangles(state, false); }
void BM_GouraudTriangles55(benchmark::State& state) { smallTriangles(state, true); }

// The same triangles handed straight to the rasteriser, without the register
// writes and the vertex queue in front of it.
void smallTrianglesDirect(benchmark::State& state, void (*drawer)(const Vertex*)) {
    startFrame();
    constexpr int32_t COLS = W / 10, ROWS = H / 10;
    Vertex v[3] = {};
    v[0].rgba = 0x00ffffff;
    v[1].rgba = 0x00ff0000;
    v[2].rgba = 0x000000ff;
    uint64_t pixels = 0;
    for (auto _ : state) {
        for (int32_t r = 0; r < ROWS; r++)
            for (int32_t c = 0; c < COLS; c++) {
                v[0].x = v[2].x = c * 10;
                v[1].x = c * 10 + 10;
                v[0].y = v[1].y = r * 10;
                v[2].y = r * 10 + 10;
                drawer(v);
            }
        pixels += uint64_t(55) * COLS * ROWS;
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(pixels));
}

void BM_FlatTriangles55Direct(benchmark::State& state) { smallTrianglesDirect(state, drawTriangleF); }
void BM_GouraudTriangles55Direct(benchmark::State& state) { smallTrianglesDirect(state, drawTriangleG); }

// Two triangles that together cover the frame.
void largeTriangles(benchmark::State& state, bool gouraud) {
    startFrame();
    const auto draw = [&] {
        reg(0x00, gouraud ? 3 | 8 : 3);
        colour(0x00ffffff);
        xyz(0, 0);
        colour(0x00ff0000);
        xyz(W, 0);
        colour(0x000000ff);
        xyz(0, H);
        colour(0x00ff00ff);
        xyz(W, 0);
        colour(0x0000ff00);
        xyz(W, H);
        colour(0x00ffffff);
        xyz(0, H);
    };
    std::fill_n(vRamUL, FRAME_PIXELS, 0u);
    draw();
    const size_t perFrame = countPixels(0);
    for (auto _ : state) {
        draw();
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(state.iterations() * perFrame));
}

void BM_FlatTrianglesLarge(benchmark::State& state) { largeTriangles(state, false); }
void BM_GouraudTrianglesLarge(benchmark::State& state) { largeTriangles(state, true); }

// 256 x 256 texels of 8-bit indices through a 32-bit CLUT, as 256 x 256
// sprites tiling the frame (the CLUT is rebuilt for every sprite).
void BM_TexturedSpriteClut8(benchmark::State& state) {
    startFrame();
    constexpr uint32_t TEXTURE = 0x80000, CLUT = 0xf0000;
    for (uint32_t i = 0; i < 256 * 256; i++) vRam[TEXTURE * 4 + i] = uint8_t(i * 7);
    for (uint32_t i = 0; i < 256; i++) vRamUL[CLUT + i] = 0x80000000u | i * 0x010101;
    // TEX0_1: base, width 256, PSMT8, 256 x 256, decal, CLUT base, 32-bit entries.
    reg(0x06, uint64_t(TEXTURE / 64) | uint64_t(4) << 14 | uint64_t(0x13) << 20 | uint64_t(8) << 26 |
                  uint64_t(8) << 30 | uint64_t(1) << 35 | uint64_t(CLUT / 64) << 37);
    uint64_t pixels = 0;
    for (auto _ : state) {
        for (int32_t y = 0; y + 256 <= H + 64; y += 256)
            for (int32_t x = 0; x + 256 <= W; x += 256) {
                reg(0x00, 6 | 1 << 4 | 1 << 8);   // sprite, textured, UV
                uv(0, 0);
                xyz(x, y);
                uv(256, 256);
                xyz(x + 256, y + 256);
                pixels += uint64_t(256) * uint64_t(std::min(256, H - y));
            }
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(int64_t(pixels));
}

BENCHMARK(BM_FrameMemset);
BENCHMARK(BM_FlatSprite);
BENCHMARK(BM_FlatTriangles55);
BENCHMARK(BM_GouraudTriangles55);
BENCHMARK(BM_FlatTriangles55Direct);
BENCHMARK(BM_GouraudTriangles55Direct);
BENCHMARK(BM_FlatTrianglesLarge);
BENCHMARK(BM_GouraudTrianglesLarge);
BENCHMARK(BM_TexturedSpriteClut8);

}  // namespace

BENCHMARK_MAIN();
