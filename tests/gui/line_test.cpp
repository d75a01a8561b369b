/*
 * Checks SDL_drawLine_TG pixel by pixel on small in-memory surfaces, with no GUI involved. The
 * first test compares the complete set of changed pixels with the expected set, so a stray pixel
 * fails it just as a missing one does. The others read single pixels to check pixel sizes, alpha
 * blending and antialiasing.
 */
#include <gtest/gtest.h>
#include <climits>
#include <set>
#include <utility>
#include "gui/sdl_prim.h"
#include "support/capture.h"

namespace {

using Points = std::set<std::pair<int, int>>;

constexpr Uint32 kBackground = 0xFF000000;  // opaque black on the 32-bit test surface
constexpr Uint32 kInk = 0xFFFFFFFF;

// Finds pixels by their difference from the background, so the ink must differ from it. A set
// ignores order, which lets a line drawn in either direction match the same expectation.
Points changedPixels(SDL_Surface* s, Uint32 background) {
    Points out;
    for (int y = 0; y < s->h; y++)
        for (int x = 0; x < s->w; x++)
            if (PixelAt(s, x, y) != background) out.insert({x, y});
    return out;
}

// Both ends are included; from > to gives an empty set.
Points row(int y, int from, int to) {
    Points p;
    for (int x = from; x <= to; x++) p.insert({x, y});
    return p;
}

}  // namespace

// The axis with the longer span is stepped and the other coordinate rounded, halves upwards. From
// (0, 0) to (4, 2), x = 1 gives y = 0.5, drawn at 1, and x = 3 gives 1.5, drawn at 2. Parts
// outside the 32 x 16 surface are dropped. In the last case the span is 2^32 - 1, more than a
// 32-bit int can hold.
TEST(LineDrawing, OpaqueLinesSetExactlyTheirPixels) {
    struct Case { const char* what; int x1, y1, x2, y2; Points want; };
    const Case cases[] = {
        {"left to right", 10, 5, 20, 5, row(5, 10, 20)},
        {"right to left", 20, 5, 10, 5, row(5, 10, 20)},
        {"a single point", 3, 3, 3, 3, {{3, 3}}},
        {"starting off the left edge", -5, 0, 5, 0, row(0, 0, 5)},
        {"shallow slope rounds up at .5", 0, 0, 4, 2, {{0, 0}, {1, 1}, {2, 1}, {3, 2}, {4, 2}}},
        {"steep slope steps along y", 0, 0, 2, 4, {{0, 0}, {1, 1}, {1, 2}, {2, 3}, {2, 4}}},
        {"diagonal steps along x", 4, 4, 0, 0, {{0, 0}, {1, 1}, {2, 2}, {3, 3}, {4, 4}}},
        {"vertical, bottom to top", 7, 9, 7, 6, {{7, 6}, {7, 7}, {7, 8}, {7, 9}}},
        {"wholly outside", 40, 40, 50, 50, {}},
        {"end points at the ends of the 32-bit range", INT_MIN, 2, INT_MAX, 2, row(2, 0, 31)},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SurfacePtr s = MakeTestSurface(32, 16, 32, kBackground);
        // Alpha is 0 but the flags lack SDL_TG_ALPHA, so the line must still come out opaque.
        SDL_drawLine_TG(s.get(), c.x1, c.y1, c.x2, c.y2, kInk, 0, 0);
        EXPECT_EQ(changedPixels(s.get(), kBackground), c.want);
    }
}

TEST(LineDrawing, WritesEveryPixelSize) {
    struct Case { int bpp; Uint32 colour; };
    // Each colour fills its pixel size, so a lost or swapped byte would show.
    const Case cases[] = {{8, 0x5A}, {16, 0xBEEF}, {24, 0x123456}, {32, 0x89ABCDEF}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bpp);
        SurfacePtr s = MakeTestSurface(8, 4, c.bpp, 0);
        SDL_drawLine_TG(s.get(), 1, 2, 6, 2, c.colour, 0, SDL_TG_LOCK);
        EXPECT_EQ(PixelAt(s.get(), 1, 2), c.colour);
        EXPECT_EQ(PixelAt(s.get(), 6, 2), c.colour);
        EXPECT_EQ(PixelAt(s.get(), 0, 2), 0u);
        EXPECT_EQ(PixelAt(s.get(), 7, 2), 0u);
        EXPECT_EQ(PixelAt(s.get(), 3, 1), 0u);
        if (c.bpp == 24) {
            // Pixel (3, 2): two rows of pitch bytes, then three pixels of three bytes each.
            const Uint8* p = static_cast<const Uint8*>(s->pixels) + 2 * s->pitch + 3 * 3;
            EXPECT_EQ(p[0], 0x56);  // low byte first
            EXPECT_EQ(p[2], 0x12);
        }
    }
}

TEST(LineDrawing, AlphaBlendsOnlyWithItsFlag) {
    SurfacePtr s = MakeTestSurface(8, 4, 32, 0);
    const Uint32 white = SDL_MapRGB(s->format, 255, 255, 255);
    const Uint32 grey = SDL_MapRGB(s->format, 100, 100, 100);
    SDL_FillRect(s.get(), nullptr, grey);

    SDL_drawLine_TG(s.get(), 0, 0, 7, 0, white, 128, SDL_TG_ALPHA);
    SDL_drawLine_TG(s.get(), 0, 1, 7, 1, white, 128, 0);              // no flag: opaque
    SDL_drawLine_TG(s.get(), 0, 2, 7, 2, white, 255, SDL_TG_ALPHA);  // full alpha: opaque
    SDL_drawLine_TG(s.get(), 0, 3, 7, 3, white, 0, SDL_TG_ALPHA);    // invisible

    Uint8 r, g, b;
    SDL_GetRGB(PixelAt(s.get(), 4, 0), s->format, &r, &g, &b);
    // Half-covering white over grey: 100 + 155 * 128 / 255 = 177, with 1 either way for rounding.
    EXPECT_NEAR(r, 100 + (255 - 100) * 128 / 255, 1);
    EXPECT_EQ(r, g);
    EXPECT_EQ(g, b);
    EXPECT_EQ(PixelAt(s.get(), 4, 1), white);
    EXPECT_EQ(PixelAt(s.get(), 4, 2), white);
    EXPECT_EQ(PixelAt(s.get(), 4, 3), grey);
}

TEST(LineDrawing, AntialiasingShadesTheNeighbourTowardsTheExactLine) {
    SurfacePtr s = MakeTestSurface(16, 8, 32, kBackground);
    const Uint32 white = SDL_MapRGB(s->format, 255, 255, 255);
    // From (0, 2) to (4, 3): the exact line lies at y = 2, 2.25, 2.5, 2.75, 3.
    SDL_drawLine_TG(s.get(), 0, 2, 4, 3, white, 255, SDL_TG_ALPHA | SDL_TG_ANTIALIAS);
    EXPECT_EQ(PixelAt(s.get(), 0, 2), white);
    EXPECT_EQ(PixelAt(s.get(), 0, 1), kBackground);  // exactly on a pixel: nothing spills
    EXPECT_EQ(PixelAt(s.get(), 0, 3), kBackground);
    Uint8 r, g, b;
    SDL_GetRGB(PixelAt(s.get(), 1, 3), s->format, &r, &g, &b);  // 2.25: a quarter below
    // On black, a quarter of white is 255 / 4 = 63; the tolerance of 2 allows for rounding in the
    // blend.
    EXPECT_NEAR(r, 255 / 4, 2);
    EXPECT_EQ(PixelAt(s.get(), 1, 1), kBackground);
    SDL_GetRGB(PixelAt(s.get(), 3, 2), s->format, &r, &g, &b);  // 2.75 drawn at 3: a quarter above
    EXPECT_NEAR(r, 255 / 4, 2);
    EXPECT_EQ(PixelAt(s.get(), 3, 4), kBackground);
    // The line ends at x = 4, so the next column must stay untouched.
    EXPECT_EQ(PixelAt(s.get(), 5, 3), kBackground);
}
