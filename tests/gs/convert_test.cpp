// The frame converters at the module's edge: bit layouts per depth, centring,
// stretching, and the bounds of the surface and of local memory.
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "gs/gs_convert.h"

namespace {

// A local memory of its own, filled with a pattern that names each word, so a
// pixel tells where it came from.
struct Vram {
    std::vector<uint32_t> words = std::vector<uint32_t>(VRAM_WORDS);
    Vram() {
        for (uint32_t i = 0; i < VRAM_WORDS; i++) words[i] = i & 0x00FFFFFFu;
    }
};

const Vram& patternVram() {
    static const Vram v;
    return v;
}

// An output buffer with guard bytes after every row's pitch and after the
// last row: writes outside the surface show up as changed guards.
struct Canvas {
    int32_t w, h, bytes, pitch;
    static constexpr int32_t guard = 16;
    std::vector<uint8_t> data;
    Canvas(int32_t w_, int32_t h_, int32_t bytes_, int32_t pitchPad = 0)
        : w(w_), h(h_), bytes(bytes_), pitch(w_ * bytes_ + pitchPad),
          data(size_t(pitch + guard) * h_ + guard, 0xAB) {}
    BlitOutput out() { return BlitOutput{data.data(), pitch + guard, w, h}; }
    // The row stride handed over is pitch + guard; only the first w pixels
    // of a row belong to the surface, the rest are guards.
    uint8_t* at(int32_t x, int32_t y) { return data.data() + offset(x, y); }
    size_t offset(int32_t x, int32_t y) const { return size_t(y) * (pitch + guard) + size_t(x) * bytes; }
    uint32_t pixel(int32_t x, int32_t y) const {
        uint32_t v = 0;
        memcpy(&v, data.data() + offset(x, y), size_t(bytes));
        return v;
    }
    bool guardsIntact() const {
        for (int32_t y = 0; y < h; y++)
            for (int32_t i = w * bytes; i < pitch + guard; i++)
                if (data[size_t(y) * (pitch + guard) + size_t(i)] != 0xAB) return false;
        for (size_t i = size_t(pitch + guard) * h; i < data.size(); i++)
            if (data[i] != 0xAB) return false;
        return true;
    }
};

uint32_t expected(int depth, uint32_t word) {
    const uint32_t r = word & 0xFF, g = (word >> 8) & 0xFF, b = (word >> 16) & 0xFF;
    switch (depth) {
    case 32: return 0xAB000000u | r << 16 | g << 8 | b;   // byte 3 kept
    case 24: return r << 16 | g << 8 | b;
    case 16: return (r >> 3) * 2048 + (g >> 2) * 32 + (b >> 3);
    default: return (r >> 3) * 1024 + (g >> 3) * 32 + (b >> 3);
    }
}

int bytesOf(int depth) { return depth == 32 ? 4 : depth == 24 ? 3 : 2; }

TEST(Converters, BitLayoutOfEachDepth) {
    struct Case { const char* what; uint32_t word; uint32_t want[4]; };   // 32, 24, 16, 15
    const Case cases[] = {
        {"pure red", 0x000000FF, {0xABFF0000, 0xFF0000, 0xF800, 0x7C00}},
        {"pure green", 0x0000FF00, {0xAB00FF00, 0x00FF00, 0x07E0, 0x03E0}},
        {"pure blue", 0x00FF0000, {0xAB0000FF, 0x0000FF, 0x001F, 0x001F}},
        {"alpha is dropped", 0xFF000000, {0xAB000000, 0x000000, 0x0000, 0x0000}},
        {"low bits cut per channel", 0x00070307, {0xAB070307, 0x070307, 0x0000, 0x0000}},
        {"mixed channels", 0x80C01020, {0xAB2010C0, 0x2010C0, 0x2098, 0x1058}},
    };
    const int depths[4] = {32, 24, 16, 15};
    for (const Case& c : cases) {
        for (int k = 0; k < 4; k++) {
            SCOPED_TRACE(std::string(c.what) + " at depth " + std::to_string(depths[k]));
            std::vector<uint32_t> vram(VRAM_WORDS, 0);
            vram[0] = c.word;
            Canvas canvas(1, 1, bytesOf(depths[k]));
            ScrBlitFor(depths[k], false)(canvas.out(), BlitSource{vram.data(), 0, 1}, DisplayMode{0, 0, 1, 1}, 1, 1);
            EXPECT_EQ(canvas.pixel(0, 0), c.want[k]);
        }
    }
}

TEST(Converters, DepthChoosesTheConverter) {
    EXPECT_EQ(ScrBlitFor(32, true), ScrBlit32S);
    EXPECT_EQ(ScrBlitFor(32, false), ScrBlit32);
    EXPECT_EQ(ScrBlitFor(24, true), ScrBlit24S);
    EXPECT_EQ(ScrBlitFor(16, false), ScrBlit16);
    EXPECT_EQ(ScrBlitFor(15, true), ScrBlit15S);
    for (int depth : {0, 8, 17, 31, 33, -32}) EXPECT_EQ(ScrBlitFor(depth, false), nullptr) << depth;
}

// Word index of frame-buffer pixel (x, y) in a buffer of width `fbw` at 0.
uint32_t word(uint32_t x, uint32_t y, uint32_t fbw) { return (y * fbw + x) & 0xFFFFFF; }

// Every pixel of the w x h output against want(x, y), naming the first few
// that differ; and the guard bytes around the output untouched.
template <typename Want>
void expectPixels(const Canvas& canvas, int32_t w, int32_t h, Want want) {
    int wrong = 0;
    for (int32_t y = 0; y < h; y++)
        for (int32_t x = 0; x < w; x++) {
            const uint32_t expect = want(x, y);
            if (canvas.pixel(x, y) != expect && wrong++ < 3)
                ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << std::hex << canvas.pixel(x, y)
                              << ", not " << expect;
        }
    EXPECT_EQ(wrong, 0);
    EXPECT_TRUE(canvas.guardsIntact());
}

TEST(Converters, CentredCopyPlacesOrCutsTheRectangle) {
    struct Case { const char* what; int32_t rw, rh, outW, outH, ox, oy; };
    const Case cases[] = {
        {"small display centred, frame around it kept", 256, 224, 320, 240, 32, 8},
        {"large display cut at the right and bottom", 640, 448, 320, 240, 0, 0},
        {"same size", 320, 240, 320, 240, 0, 0},
        {"odd difference rounds down", 317, 239, 320, 240, 1, 0},
    };
    const Vram& vram = patternVram();
    for (int depth : {32, 24, 16, 15})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " at depth " + std::to_string(depth));
            Canvas canvas(c.outW, c.outH, bytesOf(depth));
            const int32_t fbw = 640;
            ScrBlitFor(depth, false)(canvas.out(), BlitSource{vram.words.data(), 0, fbw},
                                     DisplayMode{0, 0, c.rw, c.rh}, c.outW, c.outH);
            const uint32_t untouched = depth == 32 ? 0xABABABABu : depth == 24 ? 0xABABABu : 0xABABu;
            expectPixels(canvas, c.outW, c.outH, [&](int32_t x, int32_t y) {
                const bool inside = x >= c.ox && x < c.ox + c.rw && y >= c.oy && y < c.oy + c.rh;
                return inside ? expected(depth, word(x - c.ox, y - c.oy, fbw)) : untouched;
            });
        }
}

TEST(Converters, StretchedCopyScalesByWholeSteps) {
    struct Case { const char* what; int32_t rw, rh, outW, outH; };
    const Case cases[] = {
        {"640 x 480 halved", 640, 480, 320, 240},
        {"160 x 120 doubled", 160, 120, 320, 240},
        {"640 x 448 to 320 x 240", 640, 448, 320, 240},
        {"one pixel fills everything", 1, 1, 7, 5},
    };
    const Vram& vram = patternVram();
    for (int depth : {32, 24, 16, 15})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " at depth " + std::to_string(depth));
            Canvas canvas(c.outW, c.outH, bytesOf(depth));
            const int32_t fbw = 640;
            ScrBlitFor(depth, true)(canvas.out(), BlitSource{vram.words.data(), 0, fbw},
                                    DisplayMode{0, 0, c.rw, c.rh}, c.outW, c.outH);
            const uint32_t sx = uint32_t(c.rw) * 65536 / uint32_t(c.outW);
            const uint32_t sy = uint32_t(c.rh) * 65536 / uint32_t(c.outH);
            expectPixels(canvas, c.outW, c.outH, [&](int32_t i, int32_t j) {
                return expected(depth, word((uint32_t(i) * sx) >> 16, (uint32_t(j) * sy) >> 16, fbw));
            });
        }
    // The halving case, spelled out: output (i, j) shows display pixel (2i, 2j).
    Canvas canvas(320, 240, 4);
    ScrBlit32S(canvas.out(), BlitSource{vram.words.data(), 0, 640}, DisplayMode{0, 0, 640, 480}, 320, 240);
    EXPECT_EQ(canvas.pixel(17, 9), expected(32, word(34, 18, 640)));
}

TEST(Converters, RectangleOffsetAndBaseSelectTheSource) {
    const Vram& vram = patternVram();
    Canvas canvas(4, 2, 4);
    // Base 2048 words, rectangle at (16, 3) in a 64-wide buffer.
    ScrBlit32(canvas.out(), BlitSource{vram.words.data(), 2048, 64}, DisplayMode{16, 3, 4, 2}, 4, 2);
    EXPECT_EQ(canvas.pixel(0, 0), expected(32, 2048 + 3 * 64 + 16));
    EXPECT_EQ(canvas.pixel(3, 1), expected(32, 2048 + 4 * 64 + 19));
}

// The surface is smaller than the configured output, or its pitch holds
// fewer pixels than its width claims: nothing lands outside it.
TEST(Converters, WritesStayInsideTheSurface) {
    struct Case { const char* what; int32_t surfW, surfH, pitchPad, rw, rh, outW, outH; bool stretch; };
    const Case cases[] = {
        {"stretched to settings larger than the surface", 16, 8, 0, 640, 480, 320, 240, true},
        {"centred into settings larger than the surface", 16, 8, 0, 64, 48, 320, 240, false},
        {"centred, the picture cut by the surface", 16, 8, 0, 640, 480, 20, 12, false},
        {"offset beyond the surface", 16, 8, 0, 4, 4, 320, 240, false},
        {"settings wider than a 16-bit window (70000)", 69, 4, 0, 640, 480, 70000, 240, true},
        {"negative settings", 16, 8, 0, 64, 48, -5, -7, false},
    };
    const Vram& vram = patternVram();
    for (int depth : {32, 24, 16, 15})
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " at depth " + std::to_string(depth));
            Canvas canvas(c.surfW, c.surfH, bytesOf(depth), c.pitchPad);
            ScrBlitFor(depth, c.stretch)(canvas.out(), BlitSource{vram.words.data(), 0, 640},
                                         DisplayMode{0, 0, c.rw, c.rh}, c.outW, c.outH);
            EXPECT_TRUE(canvas.guardsIntact());
        }
    // A pitch that holds only 3 pixels bounds a row at 3 pixels whatever the
    // width says.
    std::vector<uint8_t> bytes(3 * 4 * 2 + 8, 0xAB);
    ScrBlit32S(BlitOutput{bytes.data(), 12, 100, 2}, BlitSource{vram.words.data(), 0, 640},
               DisplayMode{0, 0, 640, 480}, 100, 2);
    for (size_t i = 24; i < bytes.size(); i++) EXPECT_EQ(bytes[i], 0xAB) << i;
    EXPECT_NE(bytes[0], 0xAB);
}

TEST(Converters, OutputOfNoSizeConvertsNothing) {
    const Vram& vram = patternVram();
    for (int depth : {32, 24, 16, 15})
        for (auto wh : {std::pair<int32_t, int32_t>{0, 240}, {320, 0}, {0, 0}}) {
            SCOPED_TRACE(depth);
            Canvas canvas(8, 8, bytesOf(depth));
            const std::vector<uint8_t> before = canvas.data;
            ScrBlitFor(depth, true)(canvas.out(), BlitSource{vram.words.data(), 0, 640},
                                    DisplayMode{0, 0, 640, 480}, wh.first, wh.second);
            ScrBlitFor(depth, false)(canvas.out(), BlitSource{vram.words.data(), 0, 640},
                                     DisplayMode{0, 0, 640, 480}, wh.first, wh.second);
            EXPECT_EQ(canvas.data, before);
        }
}

// A frame buffer at the top of local memory, or a rectangle offset past its
// end, reads words from its start again instead of beyond the block (the
// sanitizer build checks that nothing past the 4 MB is touched).
TEST(Converters, SourceRowsWrapAtTheEndOfLocalMemory) {
    const Vram& vram = patternVram();
    const uint32_t fbp = 511 * 2048;   // the highest frame base DISPFB can name
    for (bool stretch : {false, true}) {
        SCOPED_TRACE(stretch ? "stretched" : "centred");
        Canvas canvas(640, 480, 4);
        ScrBlitFor(32, stretch)(canvas.out(), BlitSource{vram.words.data(), fbp, 640},
                                DisplayMode{2047, 2047, 640, 480}, 640, 480);
        for (auto xy : {std::pair<int32_t, int32_t>{0, 0}, {639, 0}, {5, 100}, {639, 479}}) {
            const int64_t index = int64_t(fbp) + int64_t(2047 + xy.second) * 640 + 2047 + xy.first;
            EXPECT_EQ(canvas.pixel(xy.first, xy.second), expected(32, uint32_t(index & VRAM_WORD_MASK)))
                << xy.first << ", " << xy.second;
        }
    }
}

}  // namespace
