// Pixel writers, their table and selection, runs of words and the clip window.
#include "gs/gs_pixel.h"
#include <algorithm>

namespace {

// W fixes the compare at compile time, but aref is read on each call, so a changed reference needs
// no new writer.
template <int32_t W>
void writePixel(int32_t x, int32_t y, uint32_t colour) {
    if (alphaPasses<W>(colour, uint32_t(test->aref))) vRamUL[pixelWord(gsfb->fbp, x, y)] = colour;
}

}  // namespace

void _drawPixel(int32_t x, int32_t y, uint32_t colour) { writePixel<PIXEL_ALWAYS>(x, y, colour); }
void _drawPixelA_F(int32_t x, int32_t y, uint32_t colour) { writePixel<PIXEL_NEVER>(x, y, colour); }
void _drawPixelA_L(int32_t x, int32_t y, uint32_t colour) { writePixel<PIXEL_LESS>(x, y, colour); }
void _drawPixelA_LE(int32_t x, int32_t y, uint32_t colour) { writePixel<PIXEL_LEQUAL>(x, y, colour); }
void _drawPixelA_E(int32_t x, int32_t y, uint32_t colour) { writePixel<PIXEL_EQUAL>(x, y, colour); }
void _drawPixelA_GE(int32_t x, int32_t y, uint32_t colour) { writePixel<PIXEL_GEQUAL>(x, y, colour); }
void _drawPixelA_G(int32_t x, int32_t y, uint32_t colour) { writePixel<PIXEL_GREATER>(x, y, colour); }
void _drawPixelA_NE(int32_t x, int32_t y, uint32_t colour) { writePixel<PIXEL_NOTEQUAL>(x, y, colour); }

// Indexed by PixelWriterIndex, so the order must match that enum: ATST 5 with the test on gives
// slot 6, _drawPixelA_GE. Slot 2 repeats _drawPixel because it passes whatever the alpha.
// selectDrawPixel stops at 7 + 1 = 8, short of the null slots.
const std::array<PixelWriter, 12> drawPixelT = {
    _drawPixel,    _drawPixelA_F,  _drawPixel,    _drawPixelA_L,
    _drawPixelA_LE, _drawPixelA_E, _drawPixelA_GE, _drawPixelA_G,
    _drawPixelA_NE, nullptr,       nullptr,        nullptr,
};

// Starts on the untested writer, so it is callable before the first selectDrawPixel.
PixelWriter drawPixel = _drawPixel;
