// One-pixel lines with optional opacity and anti-aliasing, for the pane frames.
#include "gui/sdl_prim.h"
#include "font/pixel.h"
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

uint8_t mix(uint8_t over, uint8_t under, uint32_t alpha) {
    // Rounded (over * a + under * (255 - a)) / 255.
    return uint8_t((over * alpha + under * (255 - alpha) + 127) / 255);
}

// Plots one pixel; alpha 255 writes the colour as it is, anything less mixes
// each colour channel with what is there and keeps the destination's alpha.
void plot(SDL_Surface* s, int32_t x, int32_t y, uint32_t colour, uint32_t alpha) {
    if (x < 0 || y < 0 || x >= s->w || y >= s->h || alpha == 0) return;
    if (alpha >= 255) {
        WriteRawPixel(s, x, y, colour);
        return;
    }
    uint8_t r, g, b, dr, dg, db, da;
    SDL_GetRGB(colour, s->format, &r, &g, &b);
    SDL_GetRGBA(ReadRawPixel(s, x, y), s->format, &dr, &dg, &db, &da);
    WriteRawPixel(s, x, y, SDL_MapRGBA(s->format, mix(r, dr, alpha), mix(g, dg, alpha), mix(b, db, alpha), da));
}

}  // namespace

void SDL_drawLine_TG(SDL_Surface* surface, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                     uint32_t colour, uint8_t alpha, int32_t flags) {
    if (!surface) return;
    // 64-bit deltas: end points anywhere in the 32-bit range must not overflow.
    const int64_t dx = int64_t(x2) - x1, dy = int64_t(y2) - y1;
    const bool majorY = std::llabs(dx) < std::llabs(dy);
    const int64_t majorFrom = majorY ? y1 : x1, majorTo = majorY ? y2 : x2;
    const int64_t majorDelta = majorY ? dy : dx, minorDelta = majorY ? dx : dy;
    const int64_t step = majorFrom <= majorTo ? 1 : -1;
    const float slope = majorDelta == 0 ? 0.0f : float(minorDelta) / float(majorDelta) * float(step);
    float minor = float(majorY ? x1 : y1);

    const bool opaque = !(flags & SDL_TG_ALPHA) || alpha == 255;
    const uint32_t a = opaque ? 255 : alpha;
    const bool antialias = (flags & SDL_TG_ANTIALIAS) != 0;

    bool locked = false;
    if ((flags & SDL_TG_LOCK) && SDL_MUSTLOCK(surface)) {
        if (SDL_LockSurface(surface) < 0) {
            fprintf(stderr, "Can't lock video surface: %s\n", SDL_GetError());
            return;  // the pixels are not ours to touch without the lock
        }
        locked = true;
    }

    // Pixels off the surface are skipped one by one. So that end points far
    // off the surface cost no time, a start far before it is jumped over in
    // one go (short distances are walked, keeping the stepwise rounding of
    // ordinary lines exact) and the walk stops once it has passed it.
    const int64_t majorLimit = majorY ? surface->h : surface->w;
    const int64_t before = step > 0 ? -majorFrom : majorFrom - (majorLimit - 1);
    const int64_t total = step > 0 ? majorTo - majorFrom : majorFrom - majorTo;
    const bool missesSurface = before > 0 && before > total;
    int64_t m = majorFrom;
    if (before > 4096 && !missesSurface) {
        m += step * before;
        minor = float(double(minor) + double(slope) * double(before));
    }
    for (; !missesSurface; m += step) {
        const float rounded = std::floor(minor + 0.5f);
        // Surfaces are at most 65535 wide: anything beyond cannot be plotted,
        // and must not reach the integer conversion.
        if (m >= 0 && m < majorLimit && rounded >= -2.0f && rounded <= 70000.0f) {
            const int32_t p = int32_t(rounded), mm = int32_t(m);
            auto put = [&](int32_t minorPos, uint32_t alphaHere) {
                if (majorY) plot(surface, minorPos, mm, colour, alphaHere);
                else plot(surface, mm, minorPos, colour, alphaHere);
            };
            put(p, a);
            if (antialias) {
                // The exact line's distance from the pixel centre (at most
                // half a pixel) is the share of the colour that spills onto
                // the neighbour on that side.
                const float off = minor - rounded;
                put(p + 1, off > 0 ? uint32_t(float(a) * off) : 0);
                put(p - 1, off < 0 ? uint32_t(float(a) * -off) : 0);
            }
        }
        if (m == majorTo || (step > 0 && m >= majorLimit) || (step < 0 && m < 0)) break;
        minor += slope;
    }

    if (locked) SDL_UnlockSurface(surface);
}
