// Sprites drawn through register writes: edges and clamping, the alpha and
// depth tests, textured sprites with 32-bit texels and the CLUT layouts.
#include "draw_fixture.h"
#include "gs/gs_clut.h"

namespace {

using Picture = std::vector<std::string>;

TEST_F(Draw, SpriteCoversStartInclusiveEndExclusive) {
    colour(0x00112233);
    sprite({10, 10}, {20, 15});
    EXPECT_EQ(changedPixels(), 50);
    EXPECT_EQ(pixel(10, 10), 0x00112233u);
    EXPECT_EQ(pixel(19, 14), 0x00112233u);
    EXPECT_EQ(pixel(20, 14), BACKGROUND);
    EXPECT_EQ(pixel(19, 15), BACKGROUND);
}

// What a sprite from a to b must leave under a given scissor. A negative last.x means that no
// pixel is expected, and the test then skips its single-pixel check.
struct SpriteEdgeCase {
    const char* what;
    uint64_t scissor;
    Point a, b;
    int32_t pixels;    // pixels changed
    Point last;        // one of them, (-1, -1) for none
};
// Scissor bounds are inclusive and sprite ends exclusive. Columns 4 to 9 and rows 2 to 5 keep 6 *
// 4 pixels of a 30 x 30 sprite, and a sprite starting on last column 9 keeps one column of 2 rows.
const SpriteEdgeCase spriteEdgeCases[] = {
    {"end corner left of and above the start: nothing", scissorValue(0, 0, 63, 31), {20, 10}, {10, 15}, 0, {-1, -1}},
    {"full clear covers the last column and row", scissorValue(0, 0, 63, 31), {0, 0}, {64, 32}, 64 * 32, {63, 31}},
    {"a clear larger than the frame", scissorValue(0, 0, 2047, 31), {0, 0}, {400, 300}, 64 * 32, {63, 31}},
    {"cut to the scissor, its last column included", scissorValue(4, 2, 9, 5), {0, 0}, {30, 30}, 6 * 4, {9, 5}},
    {"wholly right of the scissor: nothing", scissorValue(0, 0, 9, 31), {12, 0}, {20, 4}, 0, {-1, -1}},
    {"wholly below the scissor: nothing", scissorValue(0, 0, 63, 9), {0, 12}, {4, 20}, 0, {-1, -1}},
    {"starting on the scissor's last column", scissorValue(0, 0, 9, 31), {9, 0}, {20, 2}, 2, {9, 1}},
};

TEST_F(Draw, SpriteEdges) {
    for (const SpriteEdgeCase& c : spriteEdgeCases) {
        SCOPED_TRACE(c.what);
        clearFrame();
        writeReg(R_SCISSOR_1, c.scissor);
        colour(0x00445566);
        sprite(c.a, c.b);
        EXPECT_EQ(changedPixels(), c.pixels);
        if (c.last.x >= 0) {
            EXPECT_EQ(pixel(c.last.x, c.last.y), 0x00445566u);
        }
    }
    EXPECT_EQ(vRamUL[ZBUF_BASE], BACKGROUND) << "row 32 is the Z buffer's start";
}

TEST_F(Draw, SpriteAlphaTest) {
    struct Case { const char* what; uint64_t test; uint32_t colour; bool stored; };
    // testValue takes ATE, ATST, AREF, ZTE and ZTST in that order. The colour's top byte is the
    // alpha compared, and since a flat sprite has one alpha, either all 4 * 4 pixels are stored or
    // none.
    const Case cases[] = {
        {"ATST LESS 0x80: 0x7f stored", testValue(1, 2, 0x80, 0, 0), 0x7f000001, true},
        {"ATST LESS 0x80: 0x80 not", testValue(1, 2, 0x80, 0, 0), 0x80000001, false},
        {"ATE 0 with ATST NEVER stores", testValue(0, 0, 0, 0, 0), 0x80000001, true},
        {"ATE 1 with ATST NEVER stores none", testValue(1, 0, 0, 0, 0), 0x80000001, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearFrame();
        writeReg(R_TEST_1, c.test);
        colour(c.colour);
        sprite({0, 0}, {4, 4});
        EXPECT_EQ(changedPixels(), c.stored ? 16 : 0);
    }
}

TEST_F(Draw, DepthTestedSprite) {
    struct Case {
        const char* what;
        uint32_t ztst, ate, atst, stored;   // sprite depth is 0x2000
        bool colourStored;
        uint32_t depthAfter;
    };
    // The alpha test holds back the colour only under ZTST 1, where depth is still written. Under
    // ZTST 2 and 3 the rows with ATE 1 and ATST 0 expect the colour as well, so both tests must be
    // considered together when either changes.
    const Case cases[] = {
        {"ZTST 0: nothing", 0, 0, 0, 0, false, 0},
        {"ZTST 1 with alpha NEVER: depth only", 1, 1, 0, 0x9999, false, 0x2000},
        {"ZTST 1 stores both", 1, 0, 0, 0x9999, true, 0x2000},
        {"ZTST 2 with alpha NEVER still stores the colour", 2, 1, 0, 0x2000, true, 0x2000},
        {"ZTST 2 fails on a greater Z", 2, 0, 0, 0x2001, false, 0x2001},
        {"ZTST 3 fails on an equal Z", 3, 0, 0, 0x2000, false, 0x2000},
        {"ZTST 3 passes on a smaller Z", 3, 1, 0, 0x1fff, true, 0x2000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearFrame();
        // Only the sprite's own 4 x 4 depth words get the case's value; the column beside them
        // stays at BACKGROUND, which the last check relies on.
        for (int32_t y = 0; y < 4; y++)
            for (int32_t x = 0; x < 4; x++) depth(x, y) = c.stored;
        writeReg(R_TEST_1, testValue(c.ate, c.atst, 0, 1, c.ztst));
        colour(0x00abcdef);
        primitive(SPRITE);
        vertex(0, 0, 0x1234);   // the end corner's depth counts
        vertex(4, 4, 0x2000);
        EXPECT_EQ(changedPixels(), c.colourStored ? 16 : 0);
        EXPECT_EQ(depth(3, 3), c.depthAfter);
        EXPECT_EQ(depth(4, 3), BACKGROUND) << "outside the sprite";
    }
}

// ---------------------------------------------------------------------------
// Textured sprites

class TexturedSprite : public Draw {
protected:
    // TBP0 and CBP count in units of 64 words, so both addresses must be multiples of 64: 0x20000
    // becomes field 0x800 and 0x30000 field 0xc00.
    static constexpr uint32_t TEXTURE = 0x20000;   // word address
    static constexpr uint32_t CLUT = 0x30000;

    // With the defaults rows are 64 texels wide, CLUT entries 32 bits, and CSM 0 picks the layout
    // with swapped groups that the 8-bit test traces.
    void texture(uint32_t psm, uint32_t cpsm = 0, uint32_t csm = 0, uint32_t tbw = 1) {
        Tex0Fields t;
        t.tbp0 = TEXTURE / 64;
        t.tbw = tbw;
        t.psm = psm;
        t.cbp = CLUT / 64;
        t.cpsm = cpsm;
        t.csm = csm;
        writeReg(R_TEX0_1, tex0Value(t));
    }
    // Each UV write has to come before its vertex, because the vertex write completes the slot
    // that the UV went into. ta and tb must not be negative, as they are cast to unsigned.
    void mapped(Point a, Point ta, Point b, Point tb) {
        primitive(SPRITE, TME | FST);
        uv(uint32_t(ta.x), uint32_t(ta.y));
        vertex(a.x, a.y);
        uv(uint32_t(tb.x), uint32_t(tb.y));
        vertex(b.x, b.y);
    }
    uint8_t* textureBytes() { return vRam + TEXTURE * 4; }
};

TEST_F(TexturedSprite, ThirtyTwoBitTexelsAreModulatedWithAlpha) {
    struct Case { const char* what; uint32_t texel, colour, want; };
    // Each byte, alpha included, is texel * colour >> 7, capped at 255: 0x40 * 0xff = 16320 gives
    // 127 = 0x7f, and 0xff * 0xff gives 508, stored as 0xff.
    const Case cases[] = {
        {"colour 0x80 leaves the texel", 0x80402010, 0x80808080, 0x80402010},
        {"colour 0xff doubles, capped", 0x80ff4000, 0xffffffff, 0xffff7f00},
    };
    texture(0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        vRamUL[TEXTURE] = c.texel;
        colour(c.colour);
        mapped({0, 0}, {0, 0}, {1, 1}, {1, 1});
        EXPECT_EQ(pixel(0, 0), c.want);
    }
}

TEST_F(TexturedSprite, TexelsOnePerPixelAndTheSmallerRectangleWins) {
    texture(0);
    for (uint32_t v = 0; v < 8; v++)
        for (uint32_t u = 0; u < 64; u++) vRamUL[TEXTURE + v * 64 + u] = 0x80000000 | v << 8 | u;
    colour(0x80808080);
    mapped({2, 1}, {3, 4}, {18, 3}, {11, 6});   // 16 x 2 pixels, 8 x 2 texels
    EXPECT_EQ(changedPixels(), 16);
    EXPECT_EQ(pixel(2, 1), 0x80000403u);
    // Seven columns and one row on from texel (3, 4) is (10, 5), that is 0x50a; the texture is not
    // stretched to the wider sprite.
    EXPECT_EQ(pixel(9, 2), 0x8000050au);
    EXPECT_EQ(pixel(10, 1), BACKGROUND);
}

TEST_F(TexturedSprite, CornerLeftOfTheScissorShiftsItsTexels) {
    texture(0);
    for (uint32_t u = 0; u < 64; u++) vRamUL[TEXTURE + u] = 0x80000000 | u;
    writeReg(R_SCISSOR_1, scissorValue(5, 0, 12, 31));
    colour(0x80808080);
    mapped({2, 0}, {10, 0}, {20, 1}, {28, 1});
    EXPECT_EQ(pixel(5, 0), 0x80000000u | 13) << "three texels skipped with the three pixels";
    EXPECT_EQ(pixel(12, 0), 0x80000000u | 20) << "the scissor's last column is drawn";
    EXPECT_EQ(changedPixels(), 8);
}

TEST_F(TexturedSprite, EightBitClutWithThirtyTwoBitEntries) {
    // Source word j of each 32-word block goes to entry j, except that the
    // second and third groups of 8 trade places.
    for (uint32_t i = 0; i < 256; i++) vRamUL[CLUT + i] = 0x80000000 | i;
    // One index from each group of 8 in the first block, and 47 = 32 + 15 from the second block:
    // 15 is in the second group, so it reads word 15 + 8 = 23 of the block, word 55 in all.
    const uint8_t indices[5] = {8, 16, 7, 24, 47};
    std::memcpy(textureBytes(), indices, sizeof indices);
    texture(0x13);
    colour(0x10101010);   // CLUT colours are not modulated
    mapped({0, 0}, {0, 0}, {5, 1}, {5, 1});
    EXPECT_EQ(pixel(0, 0), 0x80000000u | 16) << "entry 8 from word 16";
    EXPECT_EQ(pixel(1, 0), 0x80000000u | 8) << "entry 16 from word 8";
    EXPECT_EQ(pixel(2, 0), 0x80000000u | 7);
    EXPECT_EQ(pixel(3, 0), 0x80000000u | 24);
    EXPECT_EQ(pixel(4, 0), 0x80000000u | 55) << "entry 47 of the second block from its word 23";
}

TEST_F(TexturedSprite, FourBitIndicesLowNibbleFirst) {
    for (uint32_t i = 0; i < 64; i++) vRamUL[CLUT + i] = 0x80000000 | i;
    textureBytes()[0] = 0x21;
    textureBytes()[1] = 0x43;
    textureBytes()[32] = 0xa5;   // row 1: TBW 64 gives 32 bytes a row
    texture(0x14);
    // Starting at the odd texel 1 means a pixel row does not begin on a byte boundary: texels 1, 2
    // and 3 are the high nibble of byte 0 and both nibbles of byte 1.
    mapped({0, 0}, {1, 0}, {3, 2}, {4, 2});
    EXPECT_EQ(pixel(0, 0), 0x80000002u) << "texel 1: high nibble of byte 0";
    EXPECT_EQ(pixel(1, 0), 0x80000003u);
    EXPECT_EQ(pixel(2, 0), 0x80000004u);
    // Entry 10 comes from word 10, so the 16-entry table has no swapped groups.
    EXPECT_EQ(pixel(0, 1), 0x8000000au);
}

TEST_F(TexturedSprite, SixteenBitClutEntries) {
    struct Case { const char* what; uint16_t entry; uint32_t aem; uint32_t want; };
    // Bits 0 to 4 are red, 5 to 9 green and 10 to 14 blue, each shifted left by 3, so 31 becomes
    // 0xf8. Bit 15 picks TA1, 0x77, over TA0, 0x33; AEM 1 makes alpha 0 only for an entry that is
    // wholly zero.
    const Case cases[] = {
        {"0x8000 with AEM 1: TA1 and black", 0x8000, 1, 0x77000000},
        {"0x0000 with AEM 1: all zero", 0x0000, 1, 0x00000000},
        {"0x0000 with AEM 0: TA0", 0x0000, 0, 0x33000000},
        {"0x7fff widens to 0xf8 channels", 0x7fff, 0, 0x33f8f8f8},
        {"0x0001 with AEM 1: red, TA0", 0x0001, 1, 0x33000008},
        {"channels to the tops of their bytes", 0x7c00 | 0x03e0 | 0x0001, 1, 0x33f8f808},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeReg(R_TEXA, 0x33 | uint64_t(0x77) << 32 | uint64_t(c.aem) << 15);
        vRamUL[CLUT + 2] = uint32_t(c.entry) << 16;   // entry 5: the high half of word 2
        textureBytes()[0] = 5;
        texture(0x13, 2);
        mapped({0, 0}, {0, 0}, {1, 1}, {1, 1});
        EXPECT_EQ(pixel(0, 0), c.want);
        EXPECT_EQ(clutEntries[5], c.want);
    }
}

TEST_F(TexturedSprite, ClutOffsetOfTexclut) {
    for (uint32_t i = 0; i < 300; i++) vRamUL[CLUT + i] = 0x80000000 | i;
    // COU counts single entries here and COV rows of CBW entries: 2 + 3 * 1 = 5.
    writeReg(R_TEXCLUT, 1 | 2 << 6 | 3 << 12);   // CBW 1, COU 2, COV 3: 5 words in
    textureBytes()[0] = 0;
    texture(0x14, 0, 1);
    mapped({0, 0}, {0, 0}, {1, 1}, {1, 1});
    EXPECT_EQ(pixel(0, 0), 0x80000005u);
}

// ---------------------------------------------------------------------------
// Local memory wraps at 4 MB for every buffer the guest places.

TEST_F(TexturedSprite, AccessesNearTheEndOfLocalMemoryWrap) {
    colour(0x80808080);
    {
        SCOPED_TRACE("frame near the top: row 32 of a frame at word 0xff800 is word 0");
        writeReg(R_FRAME_1, frameValue(511, 1));
        // The scissor must reach past row 31, or the rows that wrap would be cut off before they
        // are stored; the Z buffer block below relies on it too.
        writeReg(R_SCISSOR_1, scissorValue(0, 0, 63, 2047));
        colour(0x00000042);
        sprite({0, 30}, {64, 34});
        EXPECT_EQ(vRamUL[0xff800 + 31 * 64 + 63], 0x42u);
        EXPECT_EQ(vRamUL[0], 0x42u);
        EXPECT_EQ(vRamUL[64 + 63], 0x42u);
        EXPECT_EQ(vRamUL[128], BACKGROUND);
    }
    {
        SCOPED_TRACE("Z buffer near the top");
        // The block before drew over these words, so they are put back for the checks on words 0
        // and 64.
        for (uint32_t i = 0; i < 256; i++) vRamUL[i] = BACKGROUND;
        writeReg(R_FRAME_1, frameValue(0, 1));
        writeReg(R_ZBUF_1, 511);
        writeReg(R_TEST_1, testValue(0, 0, 0, 1, 1));
        primitive(SPRITE);
        vertex(0, 31);
        vertex(2, 33, 0x55);
        writeReg(R_TEST_1, 0);
        EXPECT_EQ(vRamUL[0xff800 + 31 * 64], 0x55u);
        EXPECT_EQ(vRamUL[0], 0x55u) << "row 32 of the Z buffer";
        EXPECT_EQ(vRamUL[1], 0x55u);
        EXPECT_EQ(vRamUL[64], BACKGROUND) << "row 33 is past the end corner";
    }
    {
        SCOPED_TRACE("8-bit texture with a large row, CLUT at the very end");
        writeReg(R_FRAME_1, frameValue(0, 1));
        writeReg(R_SCISSOR_1, scissorValue(0, 0, 63, 31));
        Tex0Fields t;
        t.tbp0 = 0x3fff;         // word 0xfffc0
        t.tbw = 63;              // rows of 4032 bytes
        t.psm = 0x13;
        t.cbp = 0x3fff;          // the CLUT's 256 words run 192 past the end
        writeReg(R_TEX0_1, tex0Value(t));
        for (uint32_t i = 0; i < 64; i++) vRamUL[0xfffc0 + i] = 0x81000000 | i;
        // The CLUT's first 64 words fill the end of memory and the other 192 continue here from
        // word 0.
        for (uint32_t i = 0; i < 192; i++) vRamUL[i] = 0x82000000 | i;
        // Texel (0, 4): byte 0x3fff00 + 4 * 4032, past the end, so it wraps.
        vRam[(0x3fff00 + 4 * 4032) & 0x3fffff] = 100;
        primitive(SPRITE, TME | FST);
        uv(0, 4);
        vertex(0, 0);
        uv(1, 5);
        vertex(1, 1);
        // Index 100 is word 100 of the table, which lies 100 - 64 = 36 words past the end.
        EXPECT_EQ(pixel(0, 0), 0x82000000u | 36) << "entry 100 of a table that wrapped";
    }
}

TEST_F(TexturedSprite, ThirtyTwoBitRowStartingAtTheEndEndsTheSprite) {
    // TBP0 0x3fff (word 0xfffc0), TBW 64: row 1 starts exactly at the end.
    Tex0Fields t;
    t.tbp0 = 0x3fff;
    t.tbw = 1;
    writeReg(R_TEX0_1, tex0Value(t));
    for (uint32_t i = 0; i < 64; i++) vRamUL[0xfffc0 + i] = 0x80000000 | i;
    colour(0x80808080);
    // Row 1's address is 0xfffc0 + 64 = 0x100000, the end itself, where drawing stops instead of
    // wrapping; a row that starts earlier and runs over wraps, as the next test shows.
    mapped({0, 0}, {0, 0}, {4, 4}, {4, 4});
    EXPECT_EQ(pixel(3, 0), 0x80000003u);
    EXPECT_EQ(pixel(0, 1), BACKGROUND);
    EXPECT_EQ(changedPixels(), 4);
}

// A texel row that starts inside memory and runs past its end wraps.
TEST_F(TexturedSprite, ThirtyTwoBitRowRunningPastTheEndWraps) {
    Tex0Fields t;
    t.tbp0 = 0x3fff;
    writeReg(R_TEX0_1, tex0Value(t));
    vRamUL[0xfffff] = 0x80000001;
    // 0xfffc0 + 320 = 0x100100, which wraps to word 0x100.
    vRamUL[0x100] = 0x80000002;
    colour(0x80808080);
    mapped({0, 0}, {63, 0}, {1, 1}, {64, 1});
    EXPECT_EQ(pixel(0, 0), 0x80000001u);
    writeReg(R_SCISSOR_1, scissorValue(0, 0, 2047, 31));
    writeReg(R_FRAME_1, frameValue(0, 20));   // 1280 wide: u may reach 1279
    mapped({0, 0}, {320, 0}, {1, 1}, {321, 1});
    EXPECT_EQ(vRamUL[0], 0x80000002u) << "texel 320 of row 0 is word 0x100";
}

}  // namespace
