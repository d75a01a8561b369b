// Primitive assembly as the pixels show it: points, lines and their tie rule,
// strips and fans, the drawing offset, S/T/Q conversion, the sprite row
// limit, and a frame width of 0.
#include <cmath>
#include <limits>
#include "draw_fixture.h"

namespace {

using Picture = std::vector<std::string>;

// Draws through vertex kicks and compares the frame with BACKGROUND, with character pictures, or
// with an earlier drawing of the same shape. Colour, UV and ST are set before the vertex they
// belong to, because the vertex call is what completes and draws a primitive. Tests that draw
// several cases in the same place call clearFrame between them, so that old pixels do not count.
// StqToUv is the exception: it calls the conversion directly on a vertex built by hand.
TEST_F(Draw, PointListDrawsEachPointInsideTheClipWindow) {
    writeReg(R_SCISSOR_1, scissorValue(2, 1, 5, 3));
    colour(0x00000077);
    primitive(POINT);
    const struct { Point p; bool drawn; } points[] = {
        {{2, 1}, true}, {{5, 3}, true}, {{1, 1}, false}, {{6, 3}, false}, {{3, 4}, false}, {{4, 2}, true},
    };
    for (const auto& c : points) {
        vertex(c.p.x, c.p.y);
        // One vertex completes a point, so nothing may stay queued, even when the point was
        // clipped away.
        EXPECT_EQ(primC, 0);
    }
    for (const auto& c : points) {
        SCOPED_TRACE(testing::Message() << c.p.x << "," << c.p.y);
        EXPECT_EQ(pixel(c.p.x, c.p.y), c.drawn ? 0x77u : BACKGROUND);
    }
    // Counts the whole frame to catch stray pixels: (2, 1), (5, 3) and (4, 2), which shows that
    // both corners of the window are inclusive.
    EXPECT_EQ(changedPixels(), 3);
}

struct LineCase {
    const char* what;
    Point a, b;
    Picture want;   // top-left 6 x 4 pixels
};
// From (0, 0) to (4, 2) y grows by a half per pixel: x 1 gives 0.5 and goes to row 1, x 3 gives
// 1.5 and goes to row 2. Ties go to the larger y in the reverse walk as well, so the two pictures
// differ only at the ends, where each line leaves out its own last point.
const LineCase lineCases[] = {
    {"x-major, ties step down", {0, 0}, {4, 2}, {"#.....", ".##...", "...#..", "......"}},
    {"its reverse covers other pixels", {4, 2}, {0, 0}, {"......", ".##...", "...##.", "......"}},
    {"vertical, end not drawn", {5, 0}, {5, 3}, {".....#", ".....#", ".....#", "......"}},
    {"diagonal", {0, 3}, {3, 0}, {"......", "..#...", ".#....", "#....."}},
    {"ends coincide: nothing", {2, 2}, {2, 2}, {"......", "......", "......", "......"}},
};

TEST_F(Draw, LineWalkAndTieRule) {
    // The same pictures must hold with and without Gouraud shading, since neither coverage nor
    // colour of a line may depend on it.
    for (const uint32_t iip : {0u, uint32_t(IIP)}) {
        for (const LineCase& c : lineCases) {
            SCOPED_TRACE(testing::Message() << c.what << (iip ? " (Gouraud)" : ""));
            clearFrame();
            primitive(LINE, iip);
            colour(0x00000011);
            vertex(c.a.x, c.a.y);
            colour(0x00000022);
            vertex(c.b.x, c.b.y);
            EXPECT_EQ(picture(6, 4), c.want);
            for (int32_t y = 0; y < 4; y++)
                for (int32_t x = 0; x < 6; x++)
                    if (pixel(x, y) != BACKGROUND) {
                        // The first vertex has 0x11, so this fails if a line takes its start
                        // colour or blends the two.
                        EXPECT_EQ(pixel(x, y), 0x22u) << "the current colour";
                    }
        }
    }
}

// A line crossing the scissor keeps its slope: inside the rectangle it has
// the pixels of the same line drawn unclipped.
TEST_F(Draw, ClippedLineKeepsItsPixels) {
    const auto draw = [&] {
        primitive(LINE);
        vertex(1, 2);
        vertex(40, 19);
    };
    colour(0x00000033);
    draw();
    // The copy has to be taken before clearFrame, as it is the reference for the clipped drawing.
    const std::vector<uint32_t> whole(vRamUL, vRamUL + ZBUF_BASE);
    clearFrame();
    writeReg(R_SCISSOR_1, scissorValue(10, 0, 30, 12));
    draw();
    int32_t inside = 0;
    for (int32_t y = 0; y < 32; y++)
        for (int32_t x = 0; x < 64; x++) {
            const bool in = x >= 10 && x <= 30 && y <= 12;
            ASSERT_EQ(pixel(x, y), in ? whole[size_t(y * 64 + x)] : BACKGROUND) << x << "," << y;
            inside += in && pixel(x, y) != BACKGROUND;
        }
    // Guards against passing on an empty picture. The slope is 17/39, so the line enters at x 10
    // and leaves through row 12 near x 25.
    EXPECT_GT(inside, 10);
}

TEST_F(Draw, LineStripAndLineList) {
    // Each line leaves out its end, and in the strip the next line supplies that pixel: (4, 0)
    // comes from BC and (4, 3) from CD. The list has no BC, so (4, 0) stays empty; (0, 3) ends CD
    // and is missing in both.
    const Point v[4] = {{0, 0}, {4, 0}, {4, 3}, {0, 3}};
    struct Case { const char* what; uint32_t type; Picture want; };
    const Case cases[] = {
        {"strip A B C D draws AB, BC, CD", LINE_STRIP, {"#####.", "....#.", "....#.", ".####."}},
        {"list A B C D draws AB and CD", LINE, {"####..", "......", "......", ".####."}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearFrame();
        colour(0x00000044);
        primitive(c.type);
        for (const Point& p : v) vertex(p.x, p.y);
        EXPECT_EQ(picture(6, 4), c.want);
    }
}

// Strips and fans draw what the same triangles drawn one by one draw.
TEST_F(Draw, StripsAndFans) {
    const Point v[5] = {{0, 0}, {10, 2}, {2, 9}, {14, 12}, {3, 18}};
    struct Case { const char* what; uint32_t type; std::vector<std::array<int, 3>> triangles; };
    // The triples are indices into v. The list case leaves D and E waiting for a third vertex, so
    // they must draw nothing.
    const Case cases[] = {
        {"strip A..E: ABC, BCD, CDE", TRIANGLE_STRIP, {{0, 1, 2}, {1, 2, 3}, {2, 3, 4}}},
        {"fan A..E: ABC, ACD, ADE", TRIANGLE_FAN, {{0, 1, 2}, {0, 2, 3}, {0, 3, 4}}},
        {"list A..E: ABC only", TRIANGLE, {{0, 1, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearFrame();
        colour(0x00000055);
        for (const auto& t : c.triangles) triangle(v[t[0]], v[t[1]], v[t[2]]);
        // The reference comes from the same rasterizer, so a difference points to the choice of
        // vertices and not to edge rules.
        const Picture oneByOne = picture(16, 20);
        clearFrame();
        primitive(c.type);
        for (const Point& p : v) vertex(p.x, p.y);
        EXPECT_EQ(picture(16, 20), oneByOne);
    }
}

// In a Gouraud strip the colours move with their vertices: triangle BCD
// has B's, C's and D's colours. A flat strip draws each triangle in the
// colour current at its kick.
TEST_F(Draw, StripColours) {
    const Point v[4] = {{0, 0}, {8, 0}, {0, 8}, {8, 8}};
    // The four colours lie on one plane, 8 * x + 16 * y, so both triangles follow the same
    // formula: (1, 1) gives 24 = 0x18 and (7, 7) gives 168 = 0xa8. Flat shading gives C's 0x80 for
    // ABC and D's 0xc0 for BCD.
    const uint32_t colours[4] = {0x00, 0x40, 0x80, 0xc0};
    struct Case { const char* what; uint32_t iip, first, second; };
    const Case cases[] = {
        {"Gouraud: 8 per pixel across, 16 per row down", IIP, 0x18, 0xa8},
        {"flat", 0, 0x80, 0xc0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        clearFrame();
        primitive(TRIANGLE_STRIP, c.iip);
        for (int i = 0; i < 4; i++) {
            colour(colours[i]);
            vertex(v[i].x, v[i].y);
        }
        EXPECT_EQ(pixel(1, 1), c.first) << "in ABC";
        EXPECT_EQ(pixel(7, 7), c.second) << "in BCD";
    }
}

TEST_F(Draw, VertexKickWithoutDrawing) {
    colour(0x00000066);
    primitive(TRIANGLE_STRIP);
    vertex(0, 0);
    vertex(8, 0);
    vertex(0, 8, 0, R_XYZ3);   // completes ABC without drawing, drops A
    EXPECT_EQ(changedPixels(), 0);
    // B and C stay queued: a kick without drawing must advance the strip just as a drawing kick
    // does.
    EXPECT_EQ(primC, 2);
    vertex(8, 8);              // draws B C D
    EXPECT_EQ(pixel(7, 7), 0x66u);
    // Only ABC covers (0, 0), so this shows that the skipped triangle was not drawn late.
    EXPECT_EQ(pixel(0, 0), BACKGROUND);
}

TEST_F(Draw, ReservedTypeDrawsNothing) {
    primitive(PRIM_RESERVED);
    for (int i = 0; i < 3; i++) vertex(i, i);
    // The vertices must not pile up in the queue, where they would count towards a later
    // primitive.
    EXPECT_EQ(primC, 0);
    EXPECT_EQ(changedPixels(), 0);
}

TEST_F(Draw, DrawingOffsetInWholePixels) {
    // The offset is in sixteenths of a pixel, hence the shift by 4. Vertex (2058, 2068) less 2048
    // on both axes lands on (10, 20).
    writeReg(R_XYOFFSET_1, uint64_t(2048 << 4) | uint64_t(2048 << 4) << 32);
    colour(0x00000088);
    primitive(POINT);
    vertex(2058, 2068);
    EXPECT_EQ(pixel(10, 20), 0x88u);
    sprite({2048 + 1, 2048 + 1}, {2048 + 3, 2048 + 2});
    EXPECT_EQ(pixel(1, 1), 0x88u);
    EXPECT_EQ(pixel(2, 1), 0x88u);
    // One point and two sprite pixels: the sprite from (1, 1) to (3, 2) leaves out its right
    // column and bottom row.
    EXPECT_EQ(changedPixels(), 3);
}

// Untextured primitives draw no row past 1023, whatever the frame and the
// scissor allow; textured ones have no such limit.
TEST_F(Draw, UntexturedPrimitivesStopAtRow1023) {
    writeReg(R_FRAME_1, frameValue(0, 8));   // 512 wide, 2048 rows
    // The scissor ends at row 1500, and 1501 * 512 words stay below 0xc0000, so drawing cannot
    // overwrite the texture.
    writeReg(R_SCISSOR_1, scissorValue(0, 0, 511, 1500));
    Tex0Fields t;
    t.tbp0 = 0x3000;   // word 0xc0000
    writeReg(R_TEX0_1, tex0Value(t));
    // 80 rows of 64 words, enough for the 80 rows from 1020 to 1099 that the textured shapes
    // cover.
    for (uint32_t i = 0; i < 80 * 64; i++) vRamUL[0xc0000 + i] = 0x12345678;
    colour(0x80808080);
    // Indexes with this test's frame width of 512 words.
    const auto row = [](int32_t x, int32_t y) { return vRamUL[y * 512 + x]; };
    {
        SCOPED_TRACE("sprites");
        sprite({0, 1020}, {1, 1100});
        primitive(SPRITE, TME | FST);
        uv(0, 0);
        vertex(1, 1020);
        uv(1, 80);
        vertex(2, 1100);
        EXPECT_EQ(row(0, 1023), 0x80808080u);
        EXPECT_EQ(row(0, 1024), BACKGROUND);
        EXPECT_EQ(row(1, 1099), 0x12345678u);
        EXPECT_EQ(row(1, 1100), BACKGROUND);
    }
    {
        SCOPED_TRACE("triangles");
        triangle({10, 1020}, {20, 1020}, {10, 1100});
        primitive(TRIANGLE, TME | FST);
        // UV is the position less (30, 1020), one texel per pixel, which keeps the reads inside
        // the filled rows.
        for (const Point& p : {Point{30, 1020}, Point{40, 1020}, Point{30, 1100}}) {
            uv(uint32_t(p.x - 30), uint32_t(p.y - 1020));
            vertex(p.x, p.y);
        }
        EXPECT_EQ(row(10, 1023), 0x80808080u);
        EXPECT_EQ(row(10, 1024), BACKGROUND);
        EXPECT_EQ(row(30, 1090), 0x12345678u);
    }
    {
        SCOPED_TRACE("lines");
        primitive(LINE);
        vertex(50, 1020);
        vertex(50, 1100);
        EXPECT_EQ(row(50, 1023), 0x80808080u);
        EXPECT_EQ(row(50, 1024), BACKGROUND);
    }
}

TEST_F(Draw, NothingIsDrawnInAFrameOfWidthZero) {
    writeReg(R_FRAME_1, frameValue(0, 0));
    // Opened wide so that the scissor cannot be the reason why nothing appears.
    writeReg(R_SCISSOR_1, scissorValue(0, 0, 2047, 2047));
    colour(0x000000aa);
    primitive(POINT);
    vertex(0, 0);
    vertex(5, 5);
    // Flat, Gouraud and textured triangles are each tried, as well as plain and textured sprites.
    triangle({0, 0}, {40, 0}, {0, 40});
    triangle({0, 0}, {40, 0}, {0, 40}, IIP);
    triangle({0, 0}, {40, 0}, {0, 40}, TME | FST);
    sprite({0, 0}, {40, 40});
    primitive(SPRITE, TME | FST);
    vertex(0, 0);
    vertex(40, 40);
    primitive(LINE);
    vertex(0, 0);
    vertex(40, 9);
    // Scans all of local memory, since a wrong address could put a pixel anywhere and not just in
    // the frame.
    for (uint32_t i = 0; i < VRAM_WORDS; i++) ASSERT_EQ(vRamUL[i], BACKGROUND) << i;
}

// ---------------------------------------------------------------------------
// S, T, Q

struct StqCase { const char* what; float s, t, q; uint32_t twLog; int32_t u, v; };
// A coordinate is S / Q or T / Q times 2^twLog, truncated and held to -16384..16383. S 0.5 with
// 2^8 gives 128; S -0.3 with 2^4 gives -4.8, cut to -4 and not -5. NaN zeroes only its own
// coordinate: V is still 0.5 * 16 = 8.
const StqCase stqCases[] = {
    {"Q 0 gives texel (0, 0)", 0.5f, 0.5f, 0.0f, 8, 0, 0},
    {"S 0.5, Q 1, TW 2^8", 0.5f, 0.25f, 1.0f, 8, 128, 64},
    {"S -0.3 truncates toward zero", -0.3f, 0.0f, 1.0f, 4, -4, 0},
    {"divided by Q", 0.5f, 1.0f, 2.0f, 4, 4, 8},
    {"NaN S gives 0", std::numeric_limits<float>::quiet_NaN(), 0.5f, 1.0f, 4, 0, 8},
    {"infinite Q gives 0", 0.5f, 0.5f, std::numeric_limits<float>::infinity(), 4, 0, 0},
    {"huge quotient held to the range", 1e30f, -1e30f, 1e-30f, 10, 16383, -16384},
    {"infinite S held to the range", std::numeric_limits<float>::infinity(), 0.0f, 1.0f, 4, 16383, 0},
};

TEST_F(Draw, StqToUv) {
    for (const StqCase& c : stqCases) {
        SCOPED_TRACE(c.what);
        Tex0Fields t;
        t.tw = c.twLog;
        t.th = c.twLog;
        // Must come before STQtoUV, which scales by the texture size set here.
        writeReg(R_TEX0_1, tex0Value(t));
        Vertex v{};
        v.s = c.s;
        v.t = c.t;
        v.q = c.q;
        STQtoUV(&v);
        EXPECT_EQ(v.u, c.u);
        EXPECT_EQ(v.v, c.v);
    }
}

// Through the registers: a textured sprite with S, T, Q reads the texels
// they name; huge or invalid values draw without a fault (the sanitizer
// build checks the conversions) and inside the scissor rectangle.
TEST_F(Draw, SpriteWithStq) {
    Tex0Fields t;
    t.tbp0 = 0x400;
    t.tw = 4;   // 16 texels
    t.th = 4;
    writeReg(R_TEX0_1, tex0Value(t));
    // Fills row 2 of the texture, at word 0x400 * 64 = 0x10000, with the column number in the low
    // bits, so a pixel tells which texel it read.
    for (uint32_t i = 0; i < 64; i++) vRamUL[0x10000 + 2 * 64 + i] = 0x80000000 | i;
    primitive(SPRITE, TME);
    st(0.25f, 0.125f);   // texel (4, 2)
    colour(0x80808080);
    vertex(0, 0);
    // S runs from 0.25 to 0.5, texels 4 to 8, over four pixels: one texel per pixel, so pixel 0
    // reads texel 4 and pixel 3 reads texel 7.
    st(0.5f, 0.25f);
    colour(0x80808080);
    vertex(4, 1);
    EXPECT_EQ(pixel(0, 0), 0x80000004u);
    EXPECT_EQ(pixel(3, 0), 0x80000007u);
    for (const float bad : {std::numeric_limits<float>::quiet_NaN(), 1e38f, -1e38f,
                            std::numeric_limits<float>::infinity()}) {
        for (const uint32_t type : {uint32_t(SPRITE), uint32_t(TRIANGLE)}) {
            primitive(type, TME);
            for (int i = 0; i < 3; i++) {
                st(bad, -bad);
                // The middle vertex gets a tiny Q so that its quotient overflows; the others
                // divide one bad value by another.
                colour(0x80808080, i == 1 ? 1e-38f : bad);
                vertex(i * 20, i * i * 7);
            }
        }
    }
    // The words between the frame and the texture must be untouched, so a wild coordinate that
    // wrote past the frame would show here.
    for (uint32_t i = ZBUF_BASE; i < 0x10000; i++) ASSERT_EQ(vRamUL[i], BACKGROUND) << i;
}

}  // namespace
