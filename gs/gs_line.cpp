// Line walk. On a tie (error exactly 0) the minor coordinate steps only when
// it runs in the positive direction, so a line and its reverse may differ.
#include "gs/gs_line.h"
#include <algorithm>
#include <cstdlib>
#include "gs/gs_pixel.h"

void drawLineF(const Vertex* v) {
    ClipWindow clip = currentClipWindow();
    clip.y1 = std::min(clip.y1, UNTEXTURED_LAST_ROW);
    const PixelWriter write = drawPixelT[size_t(selectDrawPixel())];
    const uint32_t colour = rgba;
    auto plot = [&](int32_t x, int32_t y) {
        if (x >= clip.x0 && x <= clip.x1 && y >= clip.y0 && y <= clip.y1) write(x, y, colour);
    };
    int32_t x = v[0].x, y = v[0].y;
    const int32_t dx = v[1].x - x, dy = v[1].y - y;
    const int32_t sx = dx >= 0 ? 1 : -1, sy = dy >= 0 ? 1 : -1;
    const int32_t ax = 2 * std::abs(dx), ay = 2 * std::abs(dy);
    // Ends are register fields less an offset, so a walk is a few thousand
    // steps at most.
    if (ay < ax) {
        int32_t e = -(ax / 2);
        while (x != v[1].x) {
            e += ay;
            plot(x, y);
            if (e > 0 || (e == 0 && sx == 1)) {
                y += sy;
                e -= ax;
            }
            x += sx;
        }
    } else {
        int32_t e = -(ay / 2);
        while (y != v[1].y) {
            e += ax;
            plot(x, y);
            if (e > 0 || (e == 0 && sy == 1)) {
                x += sx;
                e -= ay;
            }
            y += sy;
        }
    }
}

void drawLineG(const Vertex* v) { drawLineF(v); }
