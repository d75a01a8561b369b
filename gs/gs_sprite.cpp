// Sprite drawers. The alpha and depth tests are chosen once per sprite; a
// plain sprite's rows are runs of one word.
#include "gs/gs_sprite.h"
#include <algorithm>
#include <utility>
#include "gs/gs_clut.h"
#include "gs/gs_pixel.h"

namespace {

// Fills the rectangle between two corner vertices in the current frame buffer with one flat
// colour, with a flat colour tested against the Z buffer, or with texels taken one to a pixel. The
// entry points call selectDrawPixel once per sprite and use its result either to settle the alpha
// test of the flat colour or as the index of a texturedSprite instance. depthSprite uses the
// second vertex's depth for the whole rectangle; with test 1 it stores that depth even where
// `store` withholds the colour.
template <int32_t ZTST>
void depthSprite(const Vertex* v, uint32_t colour, bool store) {
    const uint32_t depth = v[1].z;
    uint32_t* mem = vRamUL;
    for (int32_t y = v[0].y; y < v[1].y; y++) {
        uint32_t f = rowWord(gsfb->fbp, y) + uint32_t(v[0].x);
        uint32_t zi = rowWord(zbuf->zbp, y) + uint32_t(v[0].x);
        for (int32_t x = v[0].x; x < v[1].x; x++, f++, zi++) {
            uint32_t& stored = mem[zi & VRAM_WORD_MASK];
            if constexpr (ZTST == 1) {
                if (store) mem[f & VRAM_WORD_MASK] = colour;
            } else {
                // Depth tests 2 and 3 store the colour without the alpha test.
                if (ZTST == 2 ? stored > depth : stored >= depth) continue;
                mem[f & VRAM_WORD_MASK] = colour;
            }
            stored = depth;
        }
    }
}

// Texel sources of textured sprites, by TEX0's PSM: each yields the colour
// of texel (tu, tv) before the alpha test.
enum TexelKind { TEXEL_32, TEXEL_8, TEXEL_4 };

// W is the pixel writer number, fixed at compile time so that the inner loops need not choose an
// alpha test. The sprite is cut to the smaller of its screen and texel extents, without scaling:
// 64 pixels over 32 texels draws 32 columns.
template <TexelKind KIND, int32_t W>
void texturedSprite(const Vertex* v) {
    const int32_t rows = std::min(v[1].y - v[0].y, v[1].v - v[0].v);
    const int32_t cols = std::min(v[1].x - v[0].x, v[1].u - v[0].u);
    if (rows <= 0 || cols <= 0) return;
    uint32_t* mem = vRamUL;
    const uint32_t aref = uint32_t(test->aref), colour = rgba;
    const uint32_t tbp0 = uint32_t(tex0->tbp0), tbw = uint32_t(tex0->tbw);
    const uint32_t tu0 = uint32_t(v[0].u);
    for (int32_t r = 0; r < rows; r++) {
        const int32_t y = v[0].y + r;
        const uint32_t tv = uint32_t(v[0].v + r);
        uint32_t f = rowWord(gsfb->fbp, y) + uint32_t(v[0].x);
        if constexpr (KIND == TEXEL_32) {
            // A texture row starting past local memory ends the sprite.
            const uint64_t start = uint64_t(tbp0) + uint64_t(tv) * tbw;
            if (start >= VRAM_WORDS) return;
            for (uint32_t c = 0; c < uint32_t(cols); c++, f++) {
                const uint32_t texel = mem[(uint32_t(start) + tu0 + c) & VRAM_WORD_MASK];
                const uint32_t out = modulateRgba(texel, colour);
                if (alphaPasses<W>(out, aref)) mem[f & VRAM_WORD_MASK] = out;
            }
        } else if constexpr (KIND == TEXEL_8) {
            // tbp0 counts 32-bit words, so times 4 makes it a byte address; a texel is one byte
            // here, so tbw is added unscaled.
            const uint32_t start = tbp0 * 4 + tv * tbw;
            for (uint32_t c = 0; c < uint32_t(cols); c++, f++) {
                const uint32_t out = clutEntries[vRam[(start + tu0 + c) & VRAM_BYTE_MASK]];
                if (alphaPasses<W>(out, aref)) mem[f & VRAM_WORD_MASK] = out;
            }
        } else {
            const uint32_t start = tbp0 * 4 + tv * (tbw / 2);
            for (uint32_t c = 0; c < uint32_t(cols); c++, f++) {
                const uint32_t tu = tu0 + c;
                // Two texels share a byte, the even one in the low half: tu = 5 with start 0 reads
                // byte 2 and takes its high four bits.
                const uint32_t pair = vRam[(start + tu / 2) & VRAM_BYTE_MASK];
                const uint32_t out = clutEntries[(tu & 1) ? pair >> 4 : pair & 0xf];
                if (alphaPasses<W>(out, aref)) mem[f & VRAM_WORD_MASK] = out;
            }
        }
    }
}

using SpriteDrawer = void (*)(const Vertex*);

// Expands to one instance per writer number in rising order, so the array index equals W and
// selectDrawPixel's result can index it directly.
template <TexelKind KIND, int32_t... W>
constexpr std::array<SpriteDrawer, PIXEL_WRITERS> byWriter(std::integer_sequence<int32_t, W...>) {
    return {texturedSprite<KIND, W>...};
}

template <TexelKind KIND>
constexpr std::array<SpriteDrawer, PIXEL_WRITERS> texturedSprites =
    byWriter<KIND>(std::make_integer_sequence<int32_t, PIXEL_WRITERS>{});

}  // namespace

void drawSprite(const Vertex* v) {
    if (!alphaPassesFor(selectDrawPixel(), rgba)) return;
    const int32_t width = v[1].x - v[0].x;
    if (width <= 0) return;
    for (int32_t y = v[0].y; y < v[1].y; y++)
        fillWords(rowWord(gsfb->fbp, y) + uint32_t(v[0].x), width, rgba);
}

void drawSprite_Z(const Vertex* v) {
    // Unlike in drawSprite, a failed alpha test does not end the sprite here, since the depth may
    // still have to be stored.
    const bool store = alphaPassesFor(selectDrawPixel(), rgba);
    // Test 0 falls to the default and changes neither colour nor depth.
    switch (test->ztst & 3) {
    case 1: depthSprite<1>(v, rgba, store); break;
    case 2: depthSprite<2>(v, rgba, store); break;
    case 3: depthSprite<3>(v, rgba, store); break;
    default: break;
    }
}

void drawSpriteT(const Vertex* v) {
    const size_t writer = size_t(selectDrawPixel());
    if (tex0->psm == 0x13) {
        // Palette texels are looked up in clutEntries, so the table is built before the drawer
        // runs.
        buildClut();
        texturedSprites<TEXEL_8>[writer](v);
    } else if (tex0->psm == 0x14) {
        buildClut();
        texturedSprites<TEXEL_4>[writer](v);
    } else {
        texturedSprites<TEXEL_32>[writer](v);
    }
}
