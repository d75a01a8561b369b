// Triangle rasteriser. The vertices are sorted by row and the triangle split
// into a left and a right side of one or two edge sections each; the rows are
// walked top to bottom stepping both edges in 16.16 fixed point and filled
// between them. The left edge alone carries texture coordinates, colour and
// depth; along a row those grow by per-pixel changes computed once per
// triangle. Every choice that depends on registers (variant, alpha test,
// depth test, wrapping rows) is made by picking an instantiation of the
// walk, once per drawing state for the untextured drawers (gs_draw_state.h)
// and once per triangle for the textured ones; the row loops only add, look
// up texels and store.
#include "gs/gs_triangle.h"
#include <algorithm>
#include <array>
#include <limits>
#include <type_traits>
#include <utility>
#include "gs/gs_draw_state.h"
#include "gs/gs_pixel.h"
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && defined(__GNUC__)
#include <immintrin.h>
#define ZOLV_WIDE_ROWS 1
#endif

namespace {

// Values each variant carries besides x.
// CARRY_LANES: the left edge holds the carried values as vector lanes
// (the sixteen-pixel Gouraud rows).
enum Carry : uint32_t { CARRY_X = 0, CARRY_UV = 1, CARRY_RGB = 2, CARRY_Z = 4, CARRY_LANES = 8 };

// The rasteriser's copy of a vertex: x, u, v in 16.16, colour channels in
// 8.16, z in 48.16. R takes bits 16-23 of the colour word, B bits 0-7.
struct EdgeVertex {
    int32_t x, y, u, v, R, G, B;
    int64_t z;
};

// The values of one pixel of a row. They are stepped in unsigned arithmetic:
// a triangle a fraction of a pixel wide can have per-pixel changes near the
// end of the range, and the sums must wrap rather than overflow.
struct RowValues {
    uint32_t u, v, R, G, B;
    uint64_t z;
#if defined(__SSE2__)
    __m128i xrgb;   // Gouraud rows: lanes x (unused), R, G, B
#endif
};

// One edge of the triangle, in the row the walk is on: x in 16.16 and, on
// the left side, the values the variant carries, each with its change per
// row. Unsigned, so that stepping wraps like the additions of the signed
// fields would (the values stay between those of the edge's ends).
template <uint32_t CARRY>
struct Edge {
    uint32_t x, dx;
    uint32_t u, du, v, dv;
    uint32_t R, dR, G, dG, B, dB;
    uint64_t z, dz;
};

// Change of each carried value from one pixel of a row to the next; the same
// over the whole triangle.
struct PixelSteps {
    int32_t delta_right_u, delta_right_v, delta_right_R, delta_right_G, delta_right_B;
    int64_t delta_right_z;
};

// Per-row change of a value over a section of h rows (h > 0). The 16.16
// values are bounded (see walkTriangle) so that their difference fits.
inline uint32_t perRow(int32_t from, int32_t to, int32_t h) { return uint32_t((to - from) / h); }

// The edge from a to b, h = b.y - a.y > 0 rows, `rows` rows below a. Jumping
// there by one product gives the bits that as many row steps would.
template <uint32_t CARRY, class V>
[[gnu::always_inline]] inline Edge<CARRY> edgeBetween(const V& a, const V& b, int32_t h, uint32_t rows) {
    Edge<CARRY> e;
    e.dx = perRow(a.x, b.x, h);
    e.x = uint32_t(a.x) + rows * e.dx;
    if constexpr ((CARRY & CARRY_UV) != 0) {
        e.du = perRow(a.u, b.u, h);
        e.u = uint32_t(a.u) + rows * e.du;
        e.dv = perRow(a.v, b.v, h);
        e.v = uint32_t(a.v) + rows * e.dv;
    }
    if constexpr ((CARRY & CARRY_RGB) != 0) {
        e.dR = perRow(a.R, b.R, h);
        e.R = uint32_t(a.R) + rows * e.dR;
        e.dG = perRow(a.G, b.G, h);
        e.G = uint32_t(a.G) + rows * e.dG;
        e.dB = perRow(a.B, b.B, h);
        e.B = uint32_t(a.B) + rows * e.dB;
    }
    if constexpr ((CARRY & CARRY_Z) != 0) {
        e.dz = uint64_t((b.z - a.z) / h);
        e.z = uint64_t(a.z) + uint64_t(rows) * e.dz;
    }
    return e;
}

template <uint32_t CARRY>
[[gnu::always_inline]] inline void stepRow(Edge<CARRY>& e) {
    e.x += e.dx;
    if constexpr ((CARRY & CARRY_UV) != 0) {
        e.u += e.du;
        e.v += e.dv;
    }
    if constexpr ((CARRY & CARRY_RGB) != 0) {
        e.R += e.dR;
        e.G += e.dG;
        e.B += e.dB;
    }
    if constexpr ((CARRY & CARRY_Z) != 0) e.z += e.dz;
}

// The left edge, which carries the values: for most variants the edge as
// above; a variant may also fold the per-pixel changes into it.
template <uint32_t CARRY, class V>
[[gnu::always_inline]] inline Edge<CARRY> leftEdge(const V& a, const V& b, int32_t h, uint32_t rows,
                                                   const PixelSteps&) {
    return edgeBetween<CARRY>(a, b, h, rows);
}

template <uint32_t CARRY>
[[gnu::always_inline]] inline uint32_t edgeX(const Edge<CARRY>& e) { return e.x; }

// The values of a row's first pixel, `skip` pixels right of the left edge.
template <uint32_t CARRY>
[[gnu::always_inline]] inline RowValues rowStart(const Edge<CARRY>& e, uint32_t skip, const PixelSteps& d) {
    RowValues val{};
    if constexpr ((CARRY & CARRY_UV) != 0) {
        val.u = e.u + skip * uint32_t(d.delta_right_u);
        val.v = e.v + skip * uint32_t(d.delta_right_v);
    }
    if constexpr ((CARRY & CARRY_RGB) != 0) {
        val.R = e.R + skip * uint32_t(d.delta_right_R);
        val.G = e.G + skip * uint32_t(d.delta_right_G);
        val.B = e.B + skip * uint32_t(d.delta_right_B);
    }
    if constexpr ((CARRY & CARRY_Z) != 0) val.z = e.z + uint64_t(skip) * uint64_t(d.delta_right_z);
    return val;
}

#if defined(__SSE2__)
// A Gouraud edge keeps x and the three channels side by side, lanes x, R,
// G, B, so that a row step is one vector addition. The lanes wrap as the
// scalar fields do.
template <>
struct Edge<CARRY_RGB> {
    __m128i v, dv;
};

template <>
[[gnu::always_inline]] inline Edge<CARRY_RGB> edgeBetween<CARRY_RGB>(const EdgeVertex& a, const EdgeVertex& b,
                                                                     int32_t h, uint32_t rows) {
    const uint32_t dx = perRow(a.x, b.x, h), dR = perRow(a.R, b.R, h), dG = perRow(a.G, b.G, h),
                   dB = perRow(a.B, b.B, h);
    Edge<CARRY_RGB> e;
    e.dv = _mm_setr_epi32(int32_t(dx), int32_t(dR), int32_t(dG), int32_t(dB));
    e.v = _mm_setr_epi32(int32_t(uint32_t(a.x) + rows * dx), int32_t(uint32_t(a.R) + rows * dR),
                         int32_t(uint32_t(a.G) + rows * dG), int32_t(uint32_t(a.B) + rows * dB));
    return e;
}

template <>
[[gnu::always_inline]] inline void stepRow<CARRY_RGB>(Edge<CARRY_RGB>& e) { e.v = _mm_add_epi32(e.v, e.dv); }

template <>
[[gnu::always_inline]] inline uint32_t edgeX<CARRY_RGB>(const Edge<CARRY_RGB>& e) {
    return uint32_t(_mm_cvtsi128_si32(e.v));
}

template <>
[[gnu::always_inline]] inline RowValues rowStart<CARRY_RGB>(const Edge<CARRY_RGB>& e, uint32_t skip,
                                                           const PixelSteps& d) {
    RowValues val;
    val.xrgb = e.v;
    if (skip != 0) {   // only rows cut by the scissor's left column
        const auto lane = [&](int32_t i) {
            return uint32_t(_mm_cvtsi128_si32(i == 1   ? _mm_shuffle_epi32(e.v, 0x55)
                                              : i == 2 ? _mm_shuffle_epi32(e.v, 0xaa)
                                                       : _mm_shuffle_epi32(e.v, 0xff)));
        };
        val.xrgb = _mm_setr_epi32(0, int32_t(lane(1) + skip * uint32_t(d.delta_right_R)),
                                  int32_t(lane(2) + skip * uint32_t(d.delta_right_G)),
                                  int32_t(lane(3) + skip * uint32_t(d.delta_right_B)));
    }
    return val;
}
#endif

// Change per pixel along a row of a value that is c1, c2, c3 at P1, P2, P3:
// the difference between the long edge and P2 on P2's row over the distance
// L between them. 64-bit throughout: the product of a value's 16.16 span and
// the 16-bit ratio t does not fit 32 bits for wide texture coordinates.
inline int64_t spanDelta(int64_t c1, int64_t c2, int64_t c3, int64_t t) {
    return ((c3 - c1) >> 10) * t + (c1 - c2) * 64;
}

// shl10idiv, inlined where the walk sets up its per-pixel changes so that
// the divisions of one triangle overlap. Below 2^53, a * 1024 fits 64 bits;
// the rasteriser's spans stay far below that, anything larger takes the
// split division.
[[gnu::always_inline]] inline int32_t spanStep(int64_t a, int64_t b) {
    constexpr int64_t exact = int64_t(1) << 53;
    const int64_t q = a > -exact && a < exact ? (a * 1024) / b : shl10idiv64(a, b);
    return int32_t(std::clamp<int64_t>(q, std::numeric_limits<int32_t>::min(),
                                       std::numeric_limits<int32_t>::max()));
}

// The rasteriser's copy of vertex s. x and y less the offset (taken off
// here, or by the caller when `off` is 0) are 12-bit register fields less a
// 12-bit offset, u and v are 11-bit fields or held to +-16384 by the S/T/Q
// conversion: the 16.16 forms, and the difference of two, fit 32 bits. Only
// the values the variant carries are read, so only those are converted
// (untextured triangles pass vertices without u and v).
template <uint32_t CARRY>
struct WalkVertex {
    [[gnu::always_inline]] static EdgeVertex from(const Vertex& s, DrawOffset off);
};

template <uint32_t CARRY>
[[gnu::always_inline]] inline EdgeVertex WalkVertex<CARRY>::from(const Vertex& s, DrawOffset off) {
    EdgeVertex e;
    e.x = (s.x - off.x) * 65536;
    e.y = s.y - off.y;
    if constexpr ((CARRY & CARRY_UV) != 0) {
        e.u = s.u * 65536;
        e.v = s.v * 65536;
    }
    if constexpr ((CARRY & CARRY_RGB) != 0) {
        e.R = int32_t((s.rgba >> 16) & 0xff) << 16;
        e.G = int32_t((s.rgba >> 8) & 0xff) << 16;
        e.B = int32_t(s.rgba & 0xff) << 16;
    }
    if constexpr ((CARRY & CARRY_Z) != 0) e.z = int64_t(s.z) << 16;
    return e;
}

// The per-pixel changes of the values the variant carries, from their
// values at P1, P2, P3, the ratio t and the distance L (see walkTriangle).
template <uint32_t CARRY, class V>
[[gnu::always_inline]] inline PixelSteps pixelSteps(const V& p1, const V& p2, const V& p3, int32_t t,
                                                    int64_t distance) {
    PixelSteps d{};
    if constexpr ((CARRY & CARRY_UV) != 0) {
        d.delta_right_u = spanStep(spanDelta(p1.u, p2.u, p3.u, t), distance);
        d.delta_right_v = spanStep(spanDelta(p1.v, p2.v, p3.v, t), distance);
    }
    if constexpr ((CARRY & CARRY_RGB) != 0) {
        // Channels are below 2^24: a span below 2^31 times 1024 fits 64
        // bits, and over a distance of at least 1/16 pixel its quotient
        // fits 32 bits, so colour needs neither the split nor the clamp.
        d.delta_right_R = int32_t(spanDelta(p1.R, p2.R, p3.R, t) * 1024 / distance);
        d.delta_right_G = int32_t(spanDelta(p1.G, p2.G, p3.G, t) * 1024 / distance);
        d.delta_right_B = int32_t(spanDelta(p1.B, p2.B, p3.B, t) * 1024 / distance);
    }
    if constexpr ((CARRY & CARRY_Z) != 0)
        d.delta_right_z = shl10idiv64(spanDelta(p1.z, p2.z, p3.z, t), distance);
    return d;
}

// The rows of the walk from row y to `last`: the edges as set up for row
// y, the short side turning at P2's row. CLIPPED: rows are cut to the
// window's columns; without, the caller knows no row reaches beyond them.
template <uint32_t CARRY, bool CLIPPED, class V, class Row>
[[gnu::always_inline]] inline void walkRows(Row& row, Edge<CARRY>& left, Edge<CARRY_X>& right, const PixelSteps& d,
                                            const V& p2, const V& p3, int32_t y, int32_t last, bool longLeft,
                                            const ClipWindow& clip) {
    const int32_t split = p2.y;
    for (;;) {
        const int32_t stop = y < split ? std::min(split - 1, last) : last;
        for (; y <= stop; y++) {
            // Pixels from the left edge's column up to, not including, the
            // right edge's, within the window's columns x0 .. x1.
            const int32_t xmin = int32_t(edgeX(left)) >> 16;
            if constexpr (CLIPPED) {
                const int32_t end = std::min(int32_t(right.x) >> 16, clip.x1 + 1);
                const int32_t x = std::max(xmin, clip.x0);
                // Columns left of the window advance the values as if they
                // had been stepped pixel by pixel.
                if (x < end) row(y, x, end - x, rowStart(left, uint32_t(x - xmin), d), d);
            } else {
                const int32_t end = int32_t(right.x) >> 16;
                if (xmin < end) row(y, xmin, end - xmin, rowStart(left, 0, d), d);
            }
            stepRow(left);
            stepRow(right);
        }
        if (y > last) return;
        // y is P2's row: the short side goes on from P2 to P3.
        if (longLeft) right = edgeBetween<CARRY_X>(p2, p3, p3.y - split, 0);
        else left = leftEdge<CARRY>(p2, p3, p3.y - split, 0, d);
    }
}

// The walk. The vertices are sorted by row into P1 (top), P2, P3 (bottom);
// the long edge P1-P3 is one side, P1-P2 and then P2-P3 the other. Each row
// is filled from the integer part of the left edge up to, not including,
// that of the right edge. `row` draws pixels x .. x + n - 1 of row y,
// starting from the given values and stepping them by the per-pixel changes.
template <uint32_t CARRY, class Row>
void walkTriangle(const Vertex* in, Row&& row, DrawOffset off = {0, 0}) {
    // The drawer brought the drawing state up to date before calling.
    const ClipWindow clip = (CARRY & CARRY_UV) != 0 ? drawState.clip : drawState.clipUntextured;
    if (clip.x0 > clip.x1 || clip.y0 > clip.y1) return;

    // The sort, step by step, so that equal rows are always ordered alike.
    // Taking the offset off every y keeps their order, so the vertices are
    // sorted as they come and only the sorted three are converted.
    const Vertex* top = &in[0];
    const Vertex* other = &in[1];
    if (in[1].y < in[0].y) std::swap(top, other);
    const Vertex* rest;
    if (in[2].y < top->y) {
        rest = top;
        top = &in[2];
    } else {
        rest = &in[2];
    }
    const Vertex* middle;
    const Vertex* bottom;
    if (rest->y < other->y) {
        middle = rest;
        bottom = other;
    } else {
        middle = other;
        bottom = rest;
    }
    const auto p1 = WalkVertex<CARRY>::from(*top, off);
    const auto p2 = WalkVertex<CARRY>::from(*middle, off);
    const auto p3 = WalkVertex<CARRY>::from(*bottom, off);

    const int32_t height = p3.y - p1.y;
    if (height == 0) return;
    const int32_t t = ((p2.y - p1.y) * 65536) / height;
    const int64_t longest = int64_t(p1.x - p2.x) + int64_t((p3.x - p1.x) >> 16) * t;
    if (longest == 0) return;   // P2 on the long edge: no area

    // Rows P1.y up to P3.y - 1 within the window; none, and nothing to set up.
    const int32_t first = std::max(p1.y, clip.y0);
    const int32_t last = std::min(p3.y - 1, clip.y1);
    if (first > last) return;

    // A distance under 1/16 pixel would blow the per-pixel changes of u, v
    // and colour up; depth alone is divided by the true distance.
    int64_t distance = longest;
    if constexpr ((CARRY & (CARRY_UV | CARRY_RGB)) != 0) {
        if (distance > 0 && distance <= 0xfff) distance = 0x1000;
        if (distance < 0 && distance >= -0xfff) distance = -0x1000;
    }
    const PixelSteps d = pixelSteps<CARRY>(p1, p2, p3, t, distance);
    row.prepare(d);

    // L < 0: the long edge is on the left and carries the values; otherwise
    // the short edges do. The short side turns at P2's row, starting again
    // exactly at P2; rows above `first` are jumped over, not stepped.
    const bool longLeft = longest < 0;
    const int32_t split = p2.y;
    Edge<CARRY> left;
    Edge<CARRY_X> right;
    const uint32_t down = uint32_t(first - p1.y);
    if (longLeft) {
        left = leftEdge<CARRY>(p1, p3, height, down, d);
        right = first < split ? edgeBetween<CARRY_X>(p1, p2, split - p1.y, down)
                              : edgeBetween<CARRY_X>(p2, p3, p3.y - split, uint32_t(first - split));
    } else {
        right = edgeBetween<CARRY_X>(p1, p3, height, down);
        left = first < split ? leftEdge<CARRY>(p1, p2, split - p1.y, down, d)
                             : leftEdge<CARRY>(p2, p3, p3.y - split, uint32_t(first - split), d);
    }

    // An edge's x stays between those of its ends, so a triangle whose
    // vertices all lie within the window's columns has rows that need no
    // clipping to them: the untextured variants, whose rows are cheap, take
    // a loop without it for those. The textured ones, with many more
    // instantiations and costlier pixels, keep the one loop.
    if constexpr ((CARRY & CARRY_UV) == 0) {
        if (std::min({p1.x, p2.x, p3.x}) >> 16 >= clip.x0 && std::max({p1.x, p2.x, p3.x}) >> 16 <= clip.x1 + 1) {
            walkRows<CARRY, false>(row, left, right, d, p2, p3, first, last, longLeft, clip);
            return;
        }
    }
    walkRows<CARRY, true>(row, left, right, d, p2, p3, first, last, longLeft, clip);
}

// ---------------------------------------------------------------------------
// Row fillers

inline bool depthPasses(int32_t ztst, uint32_t stored, uint32_t z) {
    return ztst == 1 || (ztst == 2 && stored <= z) || (ztst == 3 && stored < z);
}

// Calls pixel(frameWord, zWord) for the n pixels of a row whose frame and Z
// words start at word indices f and z. A row that passes the end of local
// memory (only possible for bases near its top) takes the slower, wrapping
// loop; every other row indexes plain pointers.
template <class Pixel>
[[gnu::always_inline]] inline void forRow(uint32_t f, uint32_t z, int32_t n, Pixel&& pixel) {
    f &= VRAM_WORD_MASK;
    z &= VRAM_WORD_MASK;
    uint32_t* mem = vRamUL;
    const uint32_t count = uint32_t(n);
    if (f + count <= VRAM_WORDS && z + count <= VRAM_WORDS) {
        uint32_t* fp = mem + f;
        uint32_t* zp = mem + z;
        for (uint32_t i = 0; i < count; i++) pixel(fp[i], zp[i]);
    } else {
        for (uint32_t i = 0; i < count; i++)
            pixel(mem[(f + i) & VRAM_WORD_MASK], mem[(z + i) & VRAM_WORD_MASK]);
    }
}

// Texel word at (u, v), both 16.16, of the current texture; wraps.
struct TexelSource {
    uint32_t base, width;
    uint32_t at(uint32_t u, uint32_t v) const {
        const uint32_t row = uint32_t(int32_t(v) >> 16) * width;
        return vRamUL[(base + row + uint32_t(int32_t(u) >> 16)) & VRAM_WORD_MASK];
    }
};

inline TexelSource currentTexels() { return {uint32_t(tex0->tbp0), uint32_t(tex0->tbw)}; }

// Frame and Z buffer rows of the current context, read once per triangle:
// the stores of the row loops could otherwise be taken for writes to the
// registers and send the compiler back to them on every row.
struct RowAddress {
    int64_t fbp, zbp, fbw;
    uint32_t frame(int32_t y) const { return uint32_t(fbp + int64_t(y) * fbw); }
    uint32_t depth(int32_t y) const { return uint32_t(zbp + int64_t(y) * fbw); }
};

inline RowAddress currentRows(const DrawState& s) { return {s.fbp, s.zbp, s.fbw}; }

// Only an untextured frame whose window's last word lies past the end of
// local memory (untexturedRowsPassEnd) has rows that can wrap: the rows of
// every other frame index plain pointers.

template <bool WRAPS>
struct FlatRow {
    RowAddress rows;
    uint32_t colour;
    void prepare(const PixelSteps&) {}
    [[gnu::always_inline]] void operator()(int32_t y, int32_t x, int32_t n, const RowValues&, const PixelSteps&) const {
        if constexpr (WRAPS) fillWords(rows.frame(y) + uint32_t(x), n, colour);
        else fillRun(vRamUL + rows.frame(y) + x, uint32_t(n), colour);
    }
};

template <int32_t ZTST>
struct FlatZRow {
    RowAddress rows;
    uint32_t colour;
    bool store;   // the alpha test's verdict on the one colour
    void prepare(const PixelSteps&) {}
    [[gnu::always_inline]] void operator()(int32_t y, int32_t x, int32_t n, const RowValues& val, const PixelSteps& d) const {
        uint64_t z = val.z;
        const uint64_t dz = uint64_t(d.delta_right_z);
        const uint32_t c = colour;
        const bool write = store;
        forRow(rows.frame(y) + uint32_t(x), rows.depth(y) + uint32_t(x), n,
               [&](uint32_t& frame, uint32_t& stored) {
                   const uint32_t depth = uint32_t(z >> 16);
                   z += dz;
                   if (!depthPasses(ZTST, stored, depth)) return;
                   if (write) frame = c;
                   stored = depth;
               });
    }
};

// A Gouraud pixel: the three 8.16 channels back in their bytes, alpha 0.
inline uint32_t gouraudPixel(uint32_t r, uint32_t g, uint32_t b) {
    return (r & 0xff0000) | ((g >> 8) & 0xff00) | ((b >> 16) & 0xff);
}

template <bool WRAPS>
struct GouraudRow {
    RowAddress rows;
#if defined(__SSE2__)
    // Lane k of a channel starts k steps on, so that four pixels of a row
    // take one add per channel; the same for every row of the triangle.
    __m128i offR, offG, offB, stepR, stepG, stepB;
    void prepare(const PixelSteps& d) {
        const auto lanes = [](uint32_t dv) {
            return _mm_setr_epi32(0, int32_t(dv), int32_t(2 * dv), int32_t(3 * dv));
        };
        const uint32_t dr = uint32_t(d.delta_right_R), dg = uint32_t(d.delta_right_G),
                       db = uint32_t(d.delta_right_B);
        offR = lanes(dr);
        offG = lanes(dg);
        offB = lanes(db);
        stepR = _mm_set1_epi32(int32_t(4 * dr));
        stepG = _mm_set1_epi32(int32_t(4 * dg));
        stepB = _mm_set1_epi32(int32_t(4 * db));
    }
#else
    void prepare(const PixelSteps&) {}
#endif
    [[gnu::always_inline]] void operator()(int32_t y, int32_t x, int32_t n, const RowValues& val, const PixelSteps& d) const {
        const uint32_t f = WRAPS ? (rows.frame(y) + uint32_t(x)) & VRAM_WORD_MASK : rows.frame(y) + uint32_t(x);
        uint32_t count = uint32_t(n);
        if (WRAPS && f + count > VRAM_WORDS) {
#if defined(__SSE2__)
            uint32_t r = uint32_t(_mm_cvtsi128_si32(_mm_shuffle_epi32(val.xrgb, 0x55)));
            uint32_t g = uint32_t(_mm_cvtsi128_si32(_mm_shuffle_epi32(val.xrgb, 0xaa)));
            uint32_t b = uint32_t(_mm_cvtsi128_si32(_mm_shuffle_epi32(val.xrgb, 0xff)));
#else
            uint32_t r = val.R, g = val.G, b = val.B;
#endif
            const uint32_t dr = uint32_t(d.delta_right_R), dg = uint32_t(d.delta_right_G),
                           db = uint32_t(d.delta_right_B);
            for (uint32_t i = 0; i < count; i++, r += dr, g += dg, b += db)
                vRamUL[(f + i) & VRAM_WORD_MASK] = gouraudPixel(r, g, b);
            return;
        }
        uint32_t* to = vRamUL + f;
#if defined(__SSE2__)
        // Four pixels a step, also for the last one to three, of which only
        // the pixels inside the row are stored.
        __m128i vr = _mm_add_epi32(_mm_shuffle_epi32(val.xrgb, 0x55), offR);
        __m128i vg = _mm_add_epi32(_mm_shuffle_epi32(val.xrgb, 0xaa), offG);
        __m128i vb = _mm_add_epi32(_mm_shuffle_epi32(val.xrgb, 0xff), offB);
        // Each channel's byte is bits 16-23 of its lanes: one mask serves
        // all three, shifted into place after it.
        const __m128i byte2 = _mm_set1_epi32(0xff0000);
        const auto pixels = [&] {
            return _mm_or_si128(_mm_and_si128(vr, byte2),
                                _mm_or_si128(_mm_srli_epi32(_mm_and_si128(vg, byte2), 8),
                                             _mm_srli_epi32(_mm_and_si128(vb, byte2), 16)));
        };
        for (; count >= 4; count -= 4, to += 4) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(to), pixels());
            vr = _mm_add_epi32(vr, stepR);
            vg = _mm_add_epi32(vg, stepG);
            vb = _mm_add_epi32(vb, stepB);
        }
        if (count == 0) return;
        __m128i out = pixels();
        if ((count & 2) != 0) {
            _mm_storel_epi64(reinterpret_cast<__m128i*>(to), out);
            out = _mm_srli_si128(out, 8);
            to += 2;
        }
        if ((count & 1) != 0) *to = uint32_t(_mm_cvtsi128_si32(out));
#else
        uint32_t r = val.R, g = val.G, b = val.B;
        const uint32_t dr = uint32_t(d.delta_right_R), dg = uint32_t(d.delta_right_G),
                       db = uint32_t(d.delta_right_B);
        for (uint32_t i = 0; i < count; i++, r += dr, g += dg, b += db) to[i] = gouraudPixel(r, g, b);
#endif
    }
};

#if defined(ZOLV_WIDE_ROWS)
// Gouraud rows for hosts with AVX-512 (F, VL, BW, DQ), chosen at run time:
// sixteen pixels a store and the last of a row under a mask, so that a row
// of a small triangle is a single store with neither loop nor tail. The
// left edge itself holds each channel as sixteen lanes, lane k already k
// pixel steps on, and steps them with its row change: a row starts from
// them as they are. Every lane is a sum of the same terms as the SSE2
// rows' (the vertex value, rows times the row change, pixels times the
// pixel change, all wrapping), so both draw the same words. Only frames
// whose window ends at least 16 words before the end of local memory take
// these rows: a store never reaches past the last word, not even with its
// masked-off lanes.
#define ZOLV_WIDE_TARGET __attribute__((target("avx512f,avx512vl,avx512bw,avx512dq")))

// Sixteen lanes of 32 bits, as plain vector values (shifts and sums
// written as operators).
using Lanes = uint32_t __attribute__((vector_size(64)));

// The variant of the walk whose left edge carries the channels as lanes.
constexpr uint32_t CARRY_RGB_LANES = CARRY_RGB | CARRY_LANES;

// A row's start: the edge's lanes, `skip` pixels on.
struct LaneValues {
    const Lanes &r, &g, &b;
    uint32_t skip;
};

template <>
struct Edge<CARRY_RGB_LANES> {
    uint32_t x, dx;
    Lanes r, g, b;      // lane k: the channel k pixels right of the edge
    Lanes dr, dg, db;   // the channels' change per row, in every lane
};

// Lane k of the channel whose value on the edge is `at`: k pixel steps on.
ZOLV_WIDE_TARGET inline Lanes pixelLanes(uint32_t at, int32_t perPixel) {
    const Lanes k = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
    const Lanes none = {};
    return (none + at) + k * uint32_t(perPixel);
}

// The variant's copy of a vertex: x and y for the walk as in EdgeVertex,
// and the values it carries side by side, lanes B, G, R (8.16) and x
// (16.16), so that an edge or the per-pixel changes take all channels in a
// few vector operations.
struct LaneVertex {
    int32_t x, y;
    __m128i c;
};

// The functions of the variant below carry the wider instruction set and
// reach the walk through the flattening of gouraudWideTriangle, not as
// specialisations of the always-inlined generic ones.
template <>
struct WalkVertex<CARRY_RGB_LANES> {
    static ZOLV_WIDE_TARGET LaneVertex from(const Vertex& s, DrawOffset off) {
        const int32_t x = s.x - off.x;
        const __m128i bgra = _mm_cvtepu8_epi32(_mm_cvtsi32_si128(int32_t(s.rgba)));
        return {x * 65536, s.y - off.y, _mm_slli_epi32(_mm_insert_epi32(bgra, x, 3), 16)};
    }
};

// Quotients of whole lanes, truncated toward zero, through doubles. A
// 32-bit numerator and any divisor are exact in a double, and the rounded
// quotient stays nearer to it than 1/|divisor|, the least distance from a
// quotient that is not whole to a whole number: truncating it gives the
// integer division's result.
ZOLV_WIDE_TARGET inline __m128i laneQuotients(__m128i numerators, double divisor) {
    return _mm256_cvttpd_epi32(_mm256_div_pd(_mm256_cvtepi32_pd(numerators), _mm256_set1_pd(divisor)));
}

// Lane i of v in all sixteen lanes.
template <int32_t I>
ZOLV_WIDE_TARGET inline Lanes everyLane(__m128i v) {
    const Lanes none = {};
    return none + uint32_t(_mm_extract_epi32(v, I));
}

// The channels' spans as pixelSteps takes them, in 32-bit lanes: a
// channel's difference over 2^10 times t (at most 2^16) and its difference
// times 64 are each below 2^30. A span times 1024 is below 2^41, so it and
// the distance are exact in doubles, and the quotient, below 2^29, truncates
// as the integer division does (see laneQuotients); a distance times 2^-10
// is exact too.
template <uint32_t CARRY>
ZOLV_WIDE_TARGET inline PixelSteps pixelSteps(const LaneVertex& p1, const LaneVertex& p2, const LaneVertex& p3,
                                              int32_t t, int64_t distance) {
    const __m128i span = _mm_add_epi32(_mm_mullo_epi32(_mm_srai_epi32(_mm_sub_epi32(p3.c, p1.c), 10), _mm_set1_epi32(t)),
                                       _mm_slli_epi32(_mm_sub_epi32(p1.c, p2.c), 6));
    const __m128i q = laneQuotients(span, double(distance) * 0x1p-10);
    PixelSteps d{};
    d.delta_right_B = _mm_cvtsi128_si32(q);
    d.delta_right_G = _mm_extract_epi32(q, 1);
    d.delta_right_R = _mm_extract_epi32(q, 2);
    return d;
}

// Per-row changes of all four lanes, as perRow would give them.
template <uint32_t CARRY>
ZOLV_WIDE_TARGET inline Edge<CARRY_RGB_LANES> leftEdge(const LaneVertex& a, const LaneVertex& b, int32_t h,
                                                       uint32_t rows, const PixelSteps& d) {
    const __m128i per = laneQuotients(_mm_sub_epi32(b.c, a.c), double(h));
    const __m128i at = _mm_add_epi32(a.c, _mm_mullo_epi32(per, _mm_set1_epi32(int32_t(rows))));
    Edge<CARRY_RGB_LANES> e;
    e.dx = uint32_t(_mm_extract_epi32(per, 3));
    e.x = uint32_t(_mm_extract_epi32(at, 3));
    e.r = everyLane<2>(at) + pixelLanes(0, d.delta_right_R);
    e.g = everyLane<1>(at) + pixelLanes(0, d.delta_right_G);
    e.b = everyLane<0>(at) + pixelLanes(0, d.delta_right_B);
    e.dr = everyLane<2>(per);
    e.dg = everyLane<1>(per);
    e.db = everyLane<0>(per);
    return e;
}

ZOLV_WIDE_TARGET inline void stepRow(Edge<CARRY_RGB_LANES>& e) {
    e.x += e.dx;
    e.r += e.dr;
    e.g += e.dg;
    e.b += e.db;
}

// Rows cut by the scissor's left column start `skip` pixels on.
ZOLV_WIDE_TARGET inline LaneValues rowStart(const Edge<CARRY_RGB_LANES>& e, uint32_t skip, const PixelSteps&) {
    return {e.r, e.g, e.b, skip};
}

struct GouraudWideRow {
    uint32_t* origin;   // the frame's pixel (0, 0)
    int64_t fbw;
    Lanes stepR, stepG, stepB;
    Lanes laneIndex;
    ZOLV_WIDE_TARGET void prepare(const PixelSteps& d) {
        const Lanes none = {};
        laneIndex = Lanes{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15};
        stepR = none + 16 * uint32_t(d.delta_right_R);
        stepG = none + 16 * uint32_t(d.delta_right_G);
        stepB = none + 16 * uint32_t(d.delta_right_B);
    }
    // Bits 16-23 of each channel into their byte: red where it is, green
    // from the lanes shifted by 8, blue from those shifted by 16, whose top
    // byte is 0. 0xd8 takes the second operand's bits where the third (the
    // mask) has ones, else the first's.
    static ZOLV_WIDE_TARGET __m512i pixels(Lanes r, Lanes g, Lanes b) {
        const __m512i red = _mm512_set1_epi32(0xff0000), redGreen = _mm512_set1_epi32(0xffff00);
        const __m512i rg = _mm512_ternarylogic_epi32(__m512i(g >> 8), __m512i(r), red, 0xd8);
        return _mm512_ternarylogic_epi32(__m512i(b >> 16), rg, redGreen, 0xd8);
    }
    // Stores pixels k < count, from `to`, of the row whose pixel k is lane
    // k of r, g and b; rows of up to 16 pixels take a single store.
    ZOLV_WIDE_TARGET void fill(uint32_t* to, uint32_t count, const Lanes& r, const Lanes& g,
                               const Lanes& b) const {
        if (count <= 16) {
            _mm512_mask_storeu_epi32(to, upTo(count), pixels(r, g, b));
            return;
        }
        Lanes vr = r, vg = g, vb = b;
        do {
            _mm512_storeu_si512(to, pixels(vr, vg, vb));
            to += 16;
            count -= 16;
            vr += stepR;
            vg += stepG;
            vb += stepB;
        } while (count > 16);
        _mm512_mask_storeu_epi32(to, upTo(count), pixels(vr, vg, vb));
    }
    // The mask of lanes below `count`.
    ZOLV_WIDE_TARGET __mmask16 upTo(uint32_t count) const {
        return _mm512_cmplt_epu32_mask(__m512i(laneIndex), _mm512_set1_epi32(int32_t(count)));
    }
    ZOLV_WIDE_TARGET void operator()(int32_t y, int32_t x, int32_t n, const LaneValues& val,
                                     const PixelSteps& d) const {
        uint32_t* to = origin + int64_t(y) * fbw + x;
        if (val.skip == 0) {
            fill(to, uint32_t(n), val.r, val.g, val.b);
            return;
        }
        const uint32_t skip = val.skip;
        fill(to, uint32_t(n), val.r + skip * uint32_t(d.delta_right_R), val.g + skip * uint32_t(d.delta_right_G),
             val.b + skip * uint32_t(d.delta_right_B));
    }
};

// The whole walk is compiled for the wider instruction set, so that the row
// inlines into it. The drawing state is up to date (drawTriangleG).
[[gnu::flatten]] ZOLV_WIDE_TARGET void gouraudWideTriangle(const Vertex* v, DrawOffset off) {
    GouraudWideRow row;
    const RowAddress rows = currentRows(drawState);
    row.origin = vRamUL + rows.fbp;
    row.fbw = rows.fbw;
    walkTriangle<CARRY_RGB_LANES>(v, row, off);
}

bool hostHasWideRows() {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512vl") &&
           __builtin_cpu_supports("avx512bw") && __builtin_cpu_supports("avx512dq");
}
#else
bool hostHasWideRows() { return false; }
#endif

// Textured rows: the texel as it is (decal) or modulated by the current
// colour, through alpha test W, and with depth test ZTST when ZTST > 0.
enum TexMode { DECAL, MODULATE };

template <TexMode MODE, int32_t W, int32_t ZTST>
struct TexturedRow {
    RowAddress rows;
    TexelSource tex;
    uint32_t colour;
    uint32_t aref;
    void prepare(const PixelSteps&) {}
    [[gnu::always_inline]] void operator()(int32_t y, int32_t x, int32_t n, const RowValues& val, const PixelSteps& d) const {
        uint32_t u = val.u, v = val.v;
        uint64_t z = val.z;
        const uint32_t du = uint32_t(d.delta_right_u), dv = uint32_t(d.delta_right_v);
        const uint64_t dz = ZTST > 0 ? uint64_t(d.delta_right_z) : 0;
        const TexelSource t = tex;
        const uint32_t c = colour, ref = aref;
        const uint32_t f = rows.frame(y) + uint32_t(x);
        const uint32_t zi = ZTST > 0 ? rows.depth(y) + uint32_t(x) : f;
        forRow(f, zi, n, [&](uint32_t& frame, uint32_t& stored) {
            const uint32_t tu = u, tv = v;
            const uint32_t depth = uint32_t(z >> 16);
            u += du;
            v += dv;
            if constexpr (ZTST > 0) {
                z += dz;
                if (!depthPasses(ZTST, stored, depth)) return;
            }
            const uint32_t texel = t.at(tu, tv);
            const uint32_t out = MODE == DECAL ? texel : modulateRgb(texel, c);
            if (alphaPasses<W>(out, ref)) frame = out;
            if constexpr (ZTST > 0) stored = depth;
        });
    }
};

// ---------------------------------------------------------------------------
// Instantiation tables: one entry per alpha-test writer (and depth test).

using Drawer = void (*)(const Vertex*);

template <TexMode MODE, int32_t W, int32_t ZTST>
void texturedTriangle(const Vertex* v) {
    TexturedRow<MODE, W, ZTST> row{currentRows(drawState), currentTexels(), rgba, uint32_t(test->aref)};
    walkTriangle<(ZTST > 0 ? (CARRY_UV | CARRY_Z) : CARRY_UV)>(v, row);
}

template <TexMode MODE, int32_t ZTST, int32_t... W>
constexpr std::array<Drawer, PIXEL_WRITERS> texturedByWriter(std::integer_sequence<int32_t, W...>) {
    return {texturedTriangle<MODE, W, ZTST>...};
}

template <TexMode MODE, int32_t ZTST>
constexpr std::array<Drawer, PIXEL_WRITERS> texturedTable =
    texturedByWriter<MODE, ZTST>(std::make_integer_sequence<int32_t, PIXEL_WRITERS>{});

// A depth-tested drawer with depth test 0 draws and stores nothing.
void drawTextured(TexMode mode, bool depth, const Vertex* v) {
    const DrawState& s = currentDrawState();
    const int32_t writer = s.writer;
    const int32_t ztst = depth ? (test->ztst & 3) : 0;
    if (depth && ztst == 0) return;
    if (mode == MODULATE) {
        // Modulated colours have alpha 0: one verdict for the whole triangle.
        if (!s.alphaZeroPasses && !depth) return;
        const int32_t w = s.alphaZeroPasses ? PIXEL_ALWAYS : PIXEL_NEVER;
        static constexpr std::array<std::array<Drawer, PIXEL_WRITERS>, 4> tables = {
            texturedTable<MODULATE, 0>, texturedTable<MODULATE, 1>,
            texturedTable<MODULATE, 2>, texturedTable<MODULATE, 3>};
        tables[size_t(ztst)][size_t(w)](v);
        return;
    }
    if (writer == PIXEL_NEVER && !depth) return;
    static constexpr std::array<std::array<Drawer, PIXEL_WRITERS>, 4> tables = {
        texturedTable<DECAL, 0>, texturedTable<DECAL, 1>,
        texturedTable<DECAL, 2>, texturedTable<DECAL, 3>};
    tables[size_t(ztst)][size_t(writer)](v);
}

// ---------------------------------------------------------------------------
// Untextured drawers: one function per choice the drawing state and TEST
// allow, so that a triangle pays for the choice once per state, not once per
// triangle. Each takes vertices still holding the drawing offset `off`.

using OffsetDrawer = void (*)(const Vertex* v, DrawOffset off);

void drawNothing(const Vertex*, DrawOffset) {}

// The flat colour is the current colour, which a vertex write may change
// between two triangles: its alpha verdict is the one thing left per triangle.
template <bool WRAPS>
void flatTriangle(const Vertex* v, DrawOffset off) {
    if (!alphaPassesFor(drawState.writer, rgba)) return;
    walkTriangle<CARRY_X>(v, FlatRow<WRAPS>{currentRows(drawState), rgba}, off);
}

// Depth test ZTST (1 to 3): a colour the alpha test drops still stores Z.
template <int32_t ZTST>
void flatZTriangle(const Vertex* v, DrawOffset off) {
    const bool store = alphaPassesFor(drawState.writer, rgba);
    walkTriangle<CARRY_Z>(v, FlatZRow<ZTST>{currentRows(drawState), rgba, store}, off);
}

template <bool WRAPS>
[[gnu::noinline]] void gouraudTriangle(const Vertex* v, DrawOffset off) {
    GouraudRow<WRAPS> row{};
    row.rows = currentRows(drawState);
    walkTriangle<CARRY_RGB>(v, row, off);
}

#if defined(ZOLV_WIDE_ROWS)
// Frames whose window ends far enough from the top of local memory for the
// sixteen-word stores; the rows are wide unless a test turned them off.
void gouraudWideOrFourTriangle(const Vertex* v, DrawOffset off) {
    if (gouraudWideRows) gouraudWideTriangle(v, off);
    else gouraudTriangle<false>(v, off);
}
#endif

// A drawer in the form its caller takes: with an explicit offset, or taking
// the vertex queue and the offset of the drawing state.
template <OffsetDrawer DRAW>
void fromQueue(Vertex* queue) {
    DRAW(queue, {drawState.ofx, drawState.ofy});
}

template <class Form, OffsetDrawer DRAW>
constexpr Form form() {
    if constexpr (std::is_same_v<Form, QueueDrawer>) return fromQueue<DRAW>;
    else return DRAW;
}

template <class Form>
Form flatDrawer(const DrawState& s) {
    return untexturedRowsPassEnd(s) ? form<Form, flatTriangle<true>>() : form<Form, flatTriangle<false>>();
}

// With depth test 0 nothing is drawn and no Z stored.
template <class Form>
Form flatZDrawer() {
    switch (test->ztst & 3) {
    case 1: return form<Form, flatZTriangle<1>>();
    case 2: return form<Form, flatZTriangle<2>>();
    case 3: return form<Form, flatZTriangle<3>>();
    default: return form<Form, drawNothing>();
    }
}

// Gouraud pixels have alpha 0: the alpha test passes all of them or none.
template <class Form>
Form gouraudDrawer(const DrawState& s) {
    if (!s.alphaZeroPasses) return form<Form, drawNothing>();
    if (untexturedRowsPassEnd(s)) return form<Form, gouraudTriangle<true>>();
#if defined(ZOLV_WIDE_ROWS)
    if (!untexturedRowsPassEnd(s, 16)) return form<Form, gouraudWideOrFourTriangle>();
#endif
    return form<Form, gouraudTriangle<false>>();
}

}  // namespace

QueueDrawer untexturedQueueDrawer(const DrawState& s, bool gouraud, bool depth) {
    if (gouraud) return gouraudDrawer<QueueDrawer>(s);
    return depth ? flatZDrawer<QueueDrawer>() : flatDrawer<QueueDrawer>(s);
}

int32_t shl10idiv(int64_t a, int64_t b) { return spanStep(a, b); }

int64_t shl10idiv64(int64_t a, int64_t b) {
    // a * 1024 can pass 64 bits; split a = q * b + r, both parts truncate
    // toward zero the same way, so the sum is the truncated quotient.
    if (b == 0) return 0;   // the rasteriser never divides by a distance of 0
    if (b == -1) return a < -std::numeric_limits<int64_t>::max() ? std::numeric_limits<int64_t>::max()
                                                                 : shl10idiv64(-a, 1);
    const int64_t q = a / b, r = a % b;
    constexpr int64_t limit = std::numeric_limits<int64_t>::max() / 1024;
    if (q > limit) return std::numeric_limits<int64_t>::max();
    if (q < -limit) return std::numeric_limits<int64_t>::min();
    return q * 1024 + (r * 1024) / b;
}

const bool gouraudWideRowsAvailable = hostHasWideRows();
bool gouraudWideRows = gouraudWideRowsAvailable;

void drawTriangleF(const Vertex* v, DrawOffset off) { flatDrawer<OffsetDrawer>(currentDrawState())(v, off); }
void drawTriangleF_Z(const Vertex* v, DrawOffset off) {
    currentDrawState();
    flatZDrawer<OffsetDrawer>()(v, off);
}
void drawTriangleG(const Vertex* v, DrawOffset off) { gouraudDrawer<OffsetDrawer>(currentDrawState())(v, off); }

void drawTriangleF(const Vertex* v) { drawTriangleF(v, {0, 0}); }
void drawTriangleF_Z(const Vertex* v) { drawTriangleF_Z(v, {0, 0}); }
void drawTriangleG(const Vertex* v) { drawTriangleG(v, {0, 0}); }
void drawTriangleGT(const Vertex* v) { drawTextured(DECAL, false, v); }
void drawTriangleFTDecal(const Vertex* v) { drawTextured(DECAL, false, v); }
void drawTriangleFTModulate(const Vertex* v) { drawTextured(MODULATE, false, v); }
void drawTriangleFTDecal_Z(const Vertex* v) { drawTextured(DECAL, true, v); }
void drawTriangleFTModulate_Z(const Vertex* v) { drawTextured(MODULATE, true, v); }
