// Last stage of drawing: the alpha test of the current context and the store
// of a colour word into the frame buffer, one pixel at a time (`drawPixel`)
// or a run of pixels of one row at a time (the span helpers the rasterisers
// inline). Also the word addresses of frame and Z buffer pixels, which wrap
// at the end of local memory like every other access.
#pragma once
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include "gs/gs_state.h"

// ---------------------------------------------------------------------------
// Alpha test

// Writer indices of drawPixelT: 0 with the test off, ATST + 1 with it on.
enum PixelWriterIndex : int32_t {
    PIXEL_ALWAYS = 0,
    PIXEL_NEVER = 1,
    PIXEL_ALWAYS_ON = 2,
    PIXEL_LESS = 3,
    PIXEL_LEQUAL = 4,
    PIXEL_EQUAL = 5,
    PIXEL_GEQUAL = 6,
    PIXEL_GREATER = 7,
    PIXEL_NOTEQUAL = 8,
    PIXEL_WRITERS = 9,        // filled slots of drawPixelT
};

// Whether writer W stores a colour word: its alpha (bits 24-31) compared
// unsigned with the reference `aref`. The one place the compare is written;
// the per-pixel writers and the rasterisers' inlined loops both use it.
template <int32_t W>
inline bool alphaPasses(uint32_t colour, uint32_t aref) {
    const uint32_t a = colour >> 24;
    if constexpr (W == PIXEL_ALWAYS || W == PIXEL_ALWAYS_ON) return true;
    else if constexpr (W == PIXEL_NEVER) return false;
    else if constexpr (W == PIXEL_LESS) return a < aref;
    else if constexpr (W == PIXEL_LEQUAL) return a <= aref;
    else if constexpr (W == PIXEL_EQUAL) return a == aref;
    else if constexpr (W == PIXEL_GEQUAL) return a >= aref;
    else if constexpr (W == PIXEL_GREATER) return a > aref;
    else return a != aref;
}

// The same test with the writer known only at run time: for a colour that
// is the same for every pixel of a primitive, decided once per primitive.
inline bool alphaPassesFor(int32_t writer, uint32_t colour) {
    const uint32_t aref = uint32_t(test->aref);
    switch (writer) {
    case PIXEL_NEVER: return alphaPasses<PIXEL_NEVER>(colour, aref);
    case PIXEL_LESS: return alphaPasses<PIXEL_LESS>(colour, aref);
    case PIXEL_LEQUAL: return alphaPasses<PIXEL_LEQUAL>(colour, aref);
    case PIXEL_EQUAL: return alphaPasses<PIXEL_EQUAL>(colour, aref);
    case PIXEL_GEQUAL: return alphaPasses<PIXEL_GEQUAL>(colour, aref);
    case PIXEL_GREATER: return alphaPasses<PIXEL_GREATER>(colour, aref);
    case PIXEL_NOTEQUAL: return alphaPasses<PIXEL_NOTEQUAL>(colour, aref);
    default: return true;
    }
}

// ---------------------------------------------------------------------------
// Pixel writers: store `colour` at pixel (x, y) of the current frame buffer
// when the alpha test lets it through. No bounds check on x and y (callers
// clip), but the word address always wraps inside local memory.

using PixelWriter = void (*)(int32_t x, int32_t y, uint32_t colour);

void _drawPixel(int32_t x, int32_t y, uint32_t colour);
void _drawPixelA_F(int32_t x, int32_t y, uint32_t colour);
void _drawPixelA_L(int32_t x, int32_t y, uint32_t colour);
void _drawPixelA_LE(int32_t x, int32_t y, uint32_t colour);
void _drawPixelA_E(int32_t x, int32_t y, uint32_t colour);
void _drawPixelA_GE(int32_t x, int32_t y, uint32_t colour);
void _drawPixelA_G(int32_t x, int32_t y, uint32_t colour);
void _drawPixelA_NE(int32_t x, int32_t y, uint32_t colour);

extern const std::array<PixelWriter, 12> drawPixelT;   // 9 filled, 3 null
extern PixelWriter drawPixel;                          // the selected writer

// Points drawPixel at the writer the current TEST asks for and returns its
// index, so that a drawer can pick its inlined loop with the same choice.
// Sprites and lines make it once each; triangles once per drawing state.
inline int32_t selectDrawPixel() {
    // ATST is a 3-bit field, so the index stays inside the filled slots.
    const int32_t writer = test->ate == 1 ? (test->atst & 7) + 1 : PIXEL_ALWAYS;
    drawPixel = drawPixelT[size_t(writer)];
    return writer;
}

// ---------------------------------------------------------------------------
// Addresses and runs of words

// Word index (not yet wrapped) of pixel (0, y) of a buffer at word `base`
// with the current frame's width: frame and Z buffers share that width.
inline uint32_t rowWord(int32_t base, int32_t y) {
    return uint32_t(int64_t(base) + int64_t(y) * gsfb->fbw);
}

// Word index of pixel (x, y) of such a buffer, wrapped into local memory;
// the caller passes positions inside the frame.
inline uint32_t pixelWord(int32_t base, int32_t x, int32_t y) {
    return (rowWord(base, y) + uint32_t(x)) & VRAM_WORD_MASK;
}

// Stores `colour` into `count` words from `to`, 16 bytes a store: a row of
// a flat primitive is a plain memory fill. The last store of a run of 4 or
// more overlaps the one before it rather than finishing word by word.
inline void fillRun(uint32_t* to, uint32_t count, uint32_t colour) {
    const uint32_t quad[4] = {colour, colour, colour, colour};
    // Short runs, as the rows of small triangles are: two stores that meet
    // or overlap in the middle, whatever the length.
    if (count < 4) {
        if (count >= 2) {
            std::memcpy(to, quad, 8);
            std::memcpy(to + count - 2, quad, 8);
        } else if (count == 1) {
            to[0] = colour;
        }
        return;
    }
    if (count <= 8) {
        std::memcpy(to, quad, sizeof quad);
        std::memcpy(to + count - 4, quad, sizeof quad);
        return;
    }
#if defined(__x86_64__)
    if (count >= 256) {
        // Long runs: the string store, which the CPU performs a cache line
        // at a time.
        size_t n = count;
        asm volatile("rep stosl" : "+D"(to), "+c"(n) : "a"(colour) : "memory");
        return;
    }
#endif
    uint32_t i = 0;
    for (; i + 8 <= count; i += 8) {
        std::memcpy(to + i, quad, sizeof quad);
        std::memcpy(to + i + 4, quad, sizeof quad);
    }
    if (i + 4 <= count) {
        std::memcpy(to + i, quad, sizeof quad);
        i += 4;
    }
    if (i < count) std::memcpy(to + count - 4, quad, sizeof quad);
}

// Stores `colour` into `count` consecutive words from word `start`, carrying
// on at word 0 when the run passes the end of local memory.
inline void fillWords(uint32_t start, int32_t count, uint32_t colour) {
    start &= VRAM_WORD_MASK;
    const uint32_t n = count > 0 ? uint32_t(count) : 0;
    const uint32_t first = n < VRAM_WORDS - start ? n : VRAM_WORDS - start;
    fillRun(vRamUL + start, first, colour);
    if (first < n) fillRun(vRamUL, n - first, colour);
}

// Untextured triangles, lines and sprites draw no row below this one,
// whatever the frame and the scissor allow; textured ones and points have
// no such limit.
constexpr int32_t UNTEXTURED_LAST_ROW = 1023;

// The clip window of the current context: the scissor rectangle cut to the
// frame buffer, bounds inclusive. Empty (x0 > x1 or y0 > y1) when nothing
// can be drawn, as with a frame width of 0.
struct ClipWindow { int32_t x0, y0, x1, y1; };
inline ClipWindow currentClipWindow() {
    if (gsfb->fbw <= 0) return {0, 0, -1, -1};
    return {std::max(scissor->x0, 0), std::max(scissor->y0, 0),
            std::min(scissor->x1, gsfb->fbw - 1), std::min(scissor->y1, gsfb->fbh - 1)};
}

// ---------------------------------------------------------------------------
// Modulation: a texel byte times the matching byte of the colour / 128,
// capped at 255 (0x80 leaves the texel as it is).

inline uint32_t modulateByte(uint32_t texel, uint32_t colour, uint32_t shift) {
    const uint32_t c = (((texel >> shift) & 0xff) * ((colour >> shift) & 0xff)) >> 7;
    return (c > 255 ? 255 : c) << shift;
}

// Triangles modulate the three colour bytes and write alpha 0...
inline uint32_t modulateRgb(uint32_t texel, uint32_t colour) {
    return modulateByte(texel, colour, 0) | modulateByte(texel, colour, 8) |
           modulateByte(texel, colour, 16);
}

// ...textured sprites modulate all four.
inline uint32_t modulateRgba(uint32_t texel, uint32_t colour) {
    return modulateRgb(texel, colour) | modulateByte(texel, colour, 24);
}
