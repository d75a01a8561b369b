// The eight frame converters. A GS colour word holds R in bits 0-7, G in
// 8-15 and B in 16-23; the output layouts are those of the video image
// (red highest), and alpha is dropped.
#include "gs/gs_convert.h"
#include <algorithm>

namespace {

template <int Depth> struct Pixel;

template <> struct Pixel<32> {
    static constexpr int32_t bytes = 4;
    // Byte 3 of the output is kept as it is.
    static void put(uint8_t* p, uint32_t c) {
        uint32_t d;
        __builtin_memcpy(&d, p, 4);
        d = (d & 0xFF000000u) | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
        __builtin_memcpy(p, &d, 4);
    }
};

template <> struct Pixel<24> {
    static constexpr int32_t bytes = 3;
    static void put(uint8_t* p, uint32_t c) {
        p[0] = uint8_t(c >> 16);
        p[1] = uint8_t(c >> 8);
        p[2] = uint8_t(c);
    }
};

template <> struct Pixel<16> {
    static constexpr int32_t bytes = 2;
    static void put(uint8_t* p, uint32_t c) {
        const uint16_t v = uint16_t(((c & 0xF8u) << 8) | ((c >> 5) & 0x7E0u) | ((c >> 19) & 0x1Fu));
        __builtin_memcpy(p, &v, 2);
    }
};

template <> struct Pixel<15> {
    static constexpr int32_t bytes = 2;
    static void put(uint8_t* p, uint32_t c) {
        const uint16_t v = uint16_t(((c & 0xF8u) << 7) | ((c >> 6) & 0x3E0u) | ((c >> 19) & 0x1Fu));
        __builtin_memcpy(p, &v, 2);
    }
};

// Pixels of a row that lie on the surface: its width, and what its pitch
// holds at this depth.
template <int Depth> int32_t surfaceColumns(const BlitOutput& out) {
    if (!out.pixels || out.pitch <= 0 || out.w <= 0 || out.h <= 0) return 0;
    return std::min(out.w, out.pitch / Pixel<Depth>::bytes);
}

// A run of source words that does not wrap, to consecutive output pixels: the
// loop the compiler can widen.
template <int Depth> void putRow(uint8_t* d, const uint32_t* s, int32_t n) {
    for (int32_t i = 0; i < n; i++) Pixel<Depth>::put(d + int64_t(i) * Pixel<Depth>::bytes, s[i]);
}

// At 32 bits, whole words: red and blue change places, byte 3 stays.
// The loop is written for the vectoriser, which GCC's -O2 runs with a cost
// model too cheap for it (clang widens it without being asked).
#if defined(__clang__)
#define ZOLV_WIDEN_LOOPS
#else
#define ZOLV_WIDEN_LOOPS __attribute__((optimize("tree-vectorize", "vect-cost-model=dynamic")))
#endif

template <>
ZOLV_WIDEN_LOOPS void putRow<32>(uint8_t* d, const uint32_t* s, int32_t n) {
    if (reinterpret_cast<uintptr_t>(d) & 3) {
        for (int32_t i = 0; i < n; i++) Pixel<32>::put(d + int64_t(i) * 4, s[i]);
        return;
    }
    uint32_t* out = reinterpret_cast<uint32_t*>(d);
    for (int32_t i = 0; i < n; i++) {
        const uint32_t c = s[i];
        out[i] = (out[i] & 0xFF000000u) | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
    }
}

// A row scaled by the 16.16 step `sx`, from a source row that does not wrap.
template <int Depth> void putRowStepped(uint8_t* d, const uint32_t* row, int32_t n, uint64_t sx) {
    uint64_t ax = 0;
    for (int32_t i = 0; i < n; i++, ax += sx, d += Pixel<Depth>::bytes) Pixel<Depth>::put(d, row[ax >> 16]);
}

template <> void putRowStepped<32>(uint8_t* d, const uint32_t* row, int32_t n, uint64_t sx) {
    if (reinterpret_cast<uintptr_t>(d) & 3) {
        uint64_t ax = 0;
        for (int32_t i = 0; i < n; i++, ax += sx) Pixel<32>::put(d + int64_t(i) * 4, row[ax >> 16]);
        return;
    }
    uint32_t* out = reinterpret_cast<uint32_t*>(d);
    uint64_t ax = 0;
    for (int32_t i = 0; i < n; i++, ax += sx) {
        const uint32_t c = row[ax >> 16];
        out[i] = (out[i] & 0xFF000000u) | ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
    }
}

// First word of rectangle row r, as a 64-bit index so that no product
// overflows before the wrap.
inline int64_t rowStart(const BlitSource& src, const DisplayMode& rect, int64_t r) {
    return int64_t(src.base) + (int64_t(rect.y) + r) * src.fbw + rect.x;
}

template <int Depth>
void centred(const BlitOutput& out, const BlitSource& src, const DisplayMode& rect, int32_t width,
             int32_t height) {
    const int32_t columns = surfaceColumns<Depth>(out);
    if (columns == 0 || !src.vram || rect.w <= 0 || rect.h <= 0) return;
    const int32_t cw = std::min(rect.w, width), ch = std::min(rect.h, height);
    const int32_t ox = rect.w < width ? (width - rect.w) / 2 : 0;
    const int32_t oy = rect.h < height ? (height - rect.h) / 2 : 0;
    if (ox >= columns) return;
    const int32_t lastColumn = std::min(cw, columns - ox);
    const int32_t lastRow = std::min(ch, out.h - oy);
    for (int32_t r = 0; r < lastRow; r++) {
        uint8_t* d = out.pixels + int64_t(oy + r) * out.pitch + int64_t(ox) * Pixel<Depth>::bytes;
        const int64_t first = rowStart(src, rect, r);
        const uint32_t firstIndex = vramWordIndex(first);
        if (uint64_t(firstIndex) + uint64_t(lastColumn) <= VRAM_WORDS) {
            putRow<Depth>(d, src.vram + firstIndex, lastColumn);
            continue;
        }
        for (int32_t c = 0; c < lastColumn; c++, d += Pixel<Depth>::bytes)
            Pixel<Depth>::put(d, src.vram[vramWordIndex(first + c)]);
    }
}

template <int Depth>
void stretched(const BlitOutput& out, const BlitSource& src, const DisplayMode& rect, int32_t width,
               int32_t height) {
    const int32_t columns = surfaceColumns<Depth>(out);
    // An output of no size has nothing to scale to (and would divide by 0).
    if (columns == 0 || !src.vram || rect.w <= 0 || rect.h <= 0 || width <= 0 || height <= 0) return;
    const uint64_t sx = (uint64_t(rect.w) << 16) / uint64_t(width);
    const uint64_t sy = (uint64_t(rect.h) << 16) / uint64_t(height);
    const int32_t lastColumn = std::min(width, columns), lastRow = std::min(height, out.h);
    uint64_t ay = 0;
    for (int32_t j = 0; j < lastRow; j++, ay += sy) {
        uint8_t* d = out.pixels + int64_t(j) * out.pitch;
        const int64_t first = rowStart(src, rect, int64_t(ay >> 16));
        const uint32_t firstIndex = vramWordIndex(first);
        // The common case, a row that does not run past the end of local
        // memory, reads without the wrap.
        if (uint64_t(firstIndex) + uint64_t(rect.w) <= VRAM_WORDS) {
            const uint32_t* row = src.vram + firstIndex;
            if (sx == 0x10000) {   // same width: a straight copy of the row
                putRow<Depth>(d, row, lastColumn);
                continue;
            }
            putRowStepped<Depth>(d, row, lastColumn, sx);
        } else {
            uint64_t ax = 0;
            for (int32_t i = 0; i < lastColumn; i++, ax += sx, d += Pixel<Depth>::bytes)
                Pixel<Depth>::put(d, src.vram[vramWordIndex(first + int64_t(ax >> 16))]);
        }
    }
}

}  // namespace

void ScrBlit15(const BlitOutput& o, const BlitSource& s, const DisplayMode& r, int32_t w, int32_t h) { centred<15>(o, s, r, w, h); }
void ScrBlit16(const BlitOutput& o, const BlitSource& s, const DisplayMode& r, int32_t w, int32_t h) { centred<16>(o, s, r, w, h); }
void ScrBlit24(const BlitOutput& o, const BlitSource& s, const DisplayMode& r, int32_t w, int32_t h) { centred<24>(o, s, r, w, h); }
void ScrBlit32(const BlitOutput& o, const BlitSource& s, const DisplayMode& r, int32_t w, int32_t h) { centred<32>(o, s, r, w, h); }
void ScrBlit15S(const BlitOutput& o, const BlitSource& s, const DisplayMode& r, int32_t w, int32_t h) { stretched<15>(o, s, r, w, h); }
void ScrBlit16S(const BlitOutput& o, const BlitSource& s, const DisplayMode& r, int32_t w, int32_t h) { stretched<16>(o, s, r, w, h); }
void ScrBlit24S(const BlitOutput& o, const BlitSource& s, const DisplayMode& r, int32_t w, int32_t h) { stretched<24>(o, s, r, w, h); }
void ScrBlit32S(const BlitOutput& o, const BlitSource& s, const DisplayMode& r, int32_t w, int32_t h) { stretched<32>(o, s, r, w, h); }

ScrBlitFunction ScrBlitFor(int32_t depth, bool stretch) {
    switch (depth) {
    case 15: return stretch ? ScrBlit15S : ScrBlit15;
    case 16: return stretch ? ScrBlit16S : ScrBlit16;
    case 24: return stretch ? ScrBlit24S : ScrBlit24;
    case 32: return stretch ? ScrBlit32S : ScrBlit32;
    default: return nullptr;
    }
}

bool ScrBlitMasksFor(int32_t depth, ScrBlitMasks& masks) {
    switch (depth) {
    case 32: masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000}; return true;
    case 24: masks = {0x00FF0000, 0x0000FF00, 0x000000FF, 0}; return true;
    case 16: masks = {0xF800, 0x07E0, 0x001F, 0}; return true;
    case 15: masks = {0x7C00, 0x03E0, 0x001F, 0}; return true;
    default: return false;
    }
}
