// Upload cursor and local-to-local copy.
#include "gs/gs_image.h"
#include <algorithm>
#include <cstring>
#include "gs/gs_state.h"

namespace {

// The cursor only moves forward along a row or down the rows, and the row or
// rectangle end it is compared with can be anywhere a guest puts it (TRXREG
// takes 32-bit sizes, and may be rewritten behind the cursor's back). A
// cursor that has passed its end would run on for ever; it stops here, far
// beyond any buffer width or height, so that no arithmetic overflows.
constexpr int64_t CURSOR_LIMIT = int64_t(1) << 30;

// n words from `src` to local memory word `to` onwards, wrapping at the end.
void storeRun(uint32_t to, const uint32_t* src, uint32_t n) {
    to &= VRAM_WORD_MASK;
    const uint32_t first = std::min(n, VRAM_WORDS - to);
    std::memcpy(vRamUL + to, src, size_t(first) * 4);
    if (first < n) std::memcpy(vRamUL, src + first, size_t(n - first) * 4);
}

// Next row of the rectangle once the cursor has reached the end of a row.
void nextRow() {
    imageX = trxpos.dsax;
    if (int64_t(imageY) + 1 == int64_t(trxpos.dsay) + imageH) imageY = trxpos.dsay;
    else if (imageY < CURSOR_LIMIT) imageY++;
}

// One row of the local copy, n words from word `src` to word `dst`, last
// word first when `backwards`. Words go one at a time, so that where the two
// ranges overlap the row comes out as that walk leaves it (a shift right
// walked backwards does not smear). Where memmove would give the same words
// (no wrap at the end of local memory, and the walk runs away from the
// overlap), it is used instead.
void copyRow(uint32_t dst, uint32_t src, uint32_t n, bool backwards) {
    if (n == 0) return;
    const bool wraps = dst + uint64_t(n) > VRAM_WORDS || src + uint64_t(n) > VRAM_WORDS;
    const bool sameAsMemmove =
        backwards ? (dst >= src || dst + n <= src) : (dst <= src || dst >= src + n);
    if (!wraps && sameAsMemmove) {
        std::memmove(vRamUL + dst, vRamUL + src, size_t(n) * 4);
        return;
    }
    if (backwards)
        for (uint32_t x = n; x-- > 0;) vramWord(int64_t(dst) + x) = vramWord(int64_t(src) + x);
    else
        for (uint32_t x = 0; x < n; x++) vramWord(int64_t(dst) + x) = vramWord(int64_t(src) + x);
}

}  // namespace

void TransferWords(const uint32_t* words, uint32_t count) {
    const int64_t rowEnd = int64_t(trxpos.dsax) + imageW;
    const int64_t bw = dstbuf.bw;
    while (count > 0) {
        // Words left before the cursor reaches the end of the row; a cursor
        // past the end never reaches it.
        const int64_t x = imageX;
        const uint32_t run = x < rowEnd ? uint32_t(std::min<int64_t>(count, rowEnd - x)) : count;

        if (imageY >= 0 && imageY < dstbuf.h) {
            const int64_t from = std::max<int64_t>(x, 0);
            const int64_t to = std::min<int64_t>(x + run, bw);
            if (from < to)
                storeRun(uint32_t(int64_t(imagePtr) + int64_t(imageY) * bw + from),
                         words + (from - x), uint32_t(to - from));
        }

        words += run;
        count -= run;
        if (x + run == rowEnd) nextRow();
        else imageX = int32_t(std::min<int64_t>(x + run, CURSOR_LIMIT));
    }
}

void TransferPixel(uint32_t word) { TransferWords(&word, 1); }

void FBwrite(const uint32_t* quad) { TransferWords(quad, 4); }

void FBwrite24_3(const uint32_t* quads, uint32_t quadCount) {
    uint8_t bytes[48];
    const uint32_t n = std::min<uint32_t>(quadCount, 3);
    std::memcpy(bytes, quads, size_t(n) * 16);
    uint32_t pixels[16];
    const uint32_t pixelCount = n * 16 / 3;
    for (uint32_t k = 0; k < pixelCount; k++)
        pixels[k] = uint32_t(bytes[3 * k]) | uint32_t(bytes[3 * k + 1]) << 8 |
                    uint32_t(bytes[3 * k + 2]) << 16;
    TransferWords(pixels, pixelCount);
}

void FBmoveImage() {
    const int64_t sx = trxpos.ssax, sy = trxpos.ssay;
    const int64_t dx = trxpos.dsax, dy = trxpos.dsay;
    const int64_t w = imageW, h = imageH;
    // Both rectangles must start inside their buffers.
    if (sx >= srcbuf.bw || sy >= srcbuf.h || dx >= dstbuf.bw || dy >= dstbuf.h) return;
    if (dx + w < 0 || dy + h < 0 || sx + w < 0 || sy + h < 0) return;

    const int64_t cw = std::min({w, int64_t(dstbuf.bw) - dx, int64_t(srcbuf.bw) - sx});
    const int64_t ch = std::min({h, int64_t(dstbuf.h) - dy, int64_t(srcbuf.h) - sy});
    if (cw <= 0 || ch <= 0) return;
    const bool backwards = sx < dx;
    for (int64_t y = 0; y < ch; y++) {
        const int64_t src = srcbuf.bp + (sy + y) * srcbuf.bw + sx;
        const int64_t dst = dstbuf.bp + (dy + y) * dstbuf.bw + dx;
        copyRow(uint32_t(dst & VRAM_WORD_MASK), uint32_t(src & VRAM_WORD_MASK), uint32_t(cw),
                backwards);
    }
}
