// Triangles drawn through register writes: coverage, the sort, Gouraud and
// texture steps, modulation, depth tests, and clipping to the scissor
// rectangle and the frame without changing the shape.
#include <algorithm>
#include "draw_fixture.h"
#include "gs/gs_triangle.h"

namespace {

using Picture = std::vector<std::string>;

struct CoverageCase {
    const char* what;
    Point a, b, c;
    Picture want;   // top-left 8 x 6 pixels
};

const CoverageCase coverageCases[] = {
    {"right angle top left: 4, 3, 2, 1 pixels", {0, 0}, {4, 0}, {0, 4},
     {"####....", "###.....", "##......", "#.......", "........", "........"}},
    {"right angle bottom left: row 0 empty, the bottom row never drawn", {0, 0}, {0, 4}, {4, 4},
     {"........", "#.......", "##......", "###.....", "........", "........"}},
    {"flat top: both sides start on their only section", {0, 0}, {6, 0}, {3, 4},
     {"######..", "#####...", ".###....", "..#.....", "........", "........"}},
    {"flat bottom", {3, 0}, {0, 4}, {6, 4},
     {"........", "..#.....", ".###....", "#####...", "........", "........"}},
    {"middle vertex on the right", {1, 0}, {7, 2}, {1, 5},
     {"........", ".###....", ".######.", ".####...", ".##.....", "........"}},
    {"three vertices on one row", {0, 2}, {3, 2}, {7, 2},
     {"........", "........", "........", "........", "........", "........"}},
    {"three collinear vertices", {0, 0}, {2, 2}, {5, 5},
     {"........", "........", "........", "........", "........", "........"}},
};

TEST_F(Draw, TriangleCoverage) {
    for (const CoverageCase& c : coverageCases) {
        SCOPED_TRACE(c.what);
        clearFrame();
        colour(0x80112233);
        triangle(c.a, c.b, c.c);
        EXPECT_EQ(picture(8, 6), c.want);
    }
}

TEST_F(Draw, FlatTrianglesWriteTheCurrentColourAlphaIncluded) {
    colour(0x7f0000ff);
    triangle({0, 0}, {4, 0}, {0, 4});
    EXPECT_EQ(pixel(0, 0), 0x7f0000ffu);
    EXPECT_EQ(pixel(3, 0), 0x7f0000ffu);
    EXPECT_EQ(pixel(0, 3), 0x7f0000ffu);
}

TEST_F(Draw, VertexOrderDoesNotChangeTheCoverage) {
    const Point corners[3] = {{2, 1}, {9, 4}, {0, 7}};
    triangle(corners[0], corners[1], corners[2]);
    const Picture first = picture(12, 9);
    EXPECT_GT(changedPixels(), 20);
    int order[3] = {0, 1, 2};
    while (std::next_permutation(order, order + 3)) {
        SCOPED_TRACE(testing::Message() << order[0] << order[1] << order[2]);
        clearFrame();
        triangle(corners[order[0]], corners[order[1]], corners[order[2]]);
        EXPECT_EQ(picture(12, 9), first);
    }
}

// Red 255 at (0, 0), 0 at (8, 0) and (0, 8): red falls by 31.875 per pixel
// across and per row down, truncated, and alpha is 0.
TEST_F(Draw, GouraudColourStepsInWholeUnits) {
    primitive(TRIANGLE, IIP);
    colour(0xff0000ff);
    vertex(0, 0);
    colour(0xff000000);
    vertex(8, 0);
    colour(0xff000000);
    vertex(0, 8);
    const uint32_t rowZero[8] = {255, 223, 191, 159, 127, 95, 63, 31};
    for (int32_t x = 0; x < 8; x++) {
        SCOPED_TRACE(x);
        EXPECT_EQ(pixel(x, 0), rowZero[x]);
        EXPECT_EQ(pixel(0, x), rowZero[x]) << "down the left edge";
    }
    EXPECT_EQ(pixel(3, 2), 95u);
    EXPECT_EQ(pixel(8, 0), BACKGROUND);
}

TEST_F(Draw, GouraudChannelsStayInTheirBytes) {
    primitive(TRIANGLE, IIP);
    for (const Point& p : {Point{0, 0}, Point{8, 0}, Point{0, 8}}) {
        colour(0x00c08040);
        vertex(p.x, p.y);
    }
    EXPECT_EQ(pixel(0, 0), 0x00c08040u);
    EXPECT_EQ(pixel(5, 1), 0x00c08040u);
}

// A texture whose texel (u, v) says where it is: 0x40000000 + v * 256 + u.
class TexturedTriangle : public Draw {
protected:
    static constexpr uint32_t TEXTURE = 0x10000;   // word address, TBP0 field 0x400

    void SetUp() override {
        Draw::SetUp();
        for (uint32_t v = 0; v < 64; v++)
            for (uint32_t u = 0; u < 64; u++) vRamUL[TEXTURE + v * 64 + u] = 0x40000000 + v * 256 + u;
    }
    void texture(uint32_t tfx) {
        Tex0Fields t;
        t.tbp0 = TEXTURE / 64;
        t.tfx = tfx;
        writeReg(R_TEX0_1, tex0Value(t));
    }
    void mapped(Point a, Point b, Point c, uint32_t z = 0, uint32_t flags = TME | FST) {
        primitive(TRIANGLE, flags);
        for (const Point& p : {a, b, c}) {
            uv(uint32_t(p.x), uint32_t(p.y));
            vertex(p.x, p.y, z);
        }
    }
};

TEST_F(TexturedTriangle, TexelsFollowThePixels) {
    texture(1);
    colour(0x80808080);
    mapped({0, 0}, {8, 0}, {0, 8});
    for (int32_t y = 0; y < 8; y++)
        for (int32_t x = 0; x + y < 8; x++) {
            SCOPED_TRACE(testing::Message() << x << "," << y);
            EXPECT_EQ(pixel(x, y), 0x40000000u + uint32_t(y) * 256 + uint32_t(x));
        }
}

TEST_F(TexturedTriangle, GouraudTexturedDrawsTheTexelAsItIs) {
    texture(0);   // modulate is not consulted with IIP
    colour(0x10101010);
    mapped({0, 0}, {8, 0}, {0, 8}, 0, TME | FST | IIP);
    EXPECT_EQ(pixel(3, 2), 0x40000203u);
}

struct ModulateCase { const char* what; uint32_t texel, colour, want; };
const ModulateCase modulateCases[] = {
    {"0x80 by 0x80 unchanged", 0x11808080, 0x80808080, 0x00808080},
    {"0xff by 0xff capped at 255", 0x11ffffff, 0xffffffff, 0x00ffffff},
    {"0x80 by 0xff doubled less one", 0x00808080, 0x00ffffff, 0x00ffffff},
    {"per byte", 0x00402010, 0x00408000, 0x00202000},
};

TEST_F(TexturedTriangle, ModulationCapsEachColourByteAndClearsAlpha) {
    texture(0);
    for (const ModulateCase& c : modulateCases) {
        SCOPED_TRACE(c.what);
        for (uint32_t i = 0; i < 64 * 8; i++) vRamUL[TEXTURE + i] = c.texel;
        colour(c.colour);
        mapped({0, 0}, {4, 0}, {0, 4});
        EXPECT_EQ(pixel(1, 1), c.want);
    }
}

struct DepthCase {
    const char* what;
    uint32_t ztst, ate, atst;
    uint32_t stored;   // Z word before drawing; the triangle's Z is 0x1000
    bool colourStored;
    uint32_t depthAfter;
};
const DepthCase depthCases[] = {
    {"ZTST 0 never passes", 0, 0, 0, 0, false, 0},
    {"ZTST 1 always", 1, 0, 0, 0x5000, true, 0x1000},
    {"ZTST 2 passes on an equal Z", 2, 0, 0, 0x1000, true, 0x1000},
    {"ZTST 2 passes on a smaller Z", 2, 0, 0, 0x0fff, true, 0x1000},
    {"ZTST 2 fails on a greater Z", 2, 0, 0, 0x1001, false, 0x1001},
    {"ZTST 3 fails on an equal Z", 3, 0, 0, 0x1000, false, 0x1000},
    {"ZTST 3 passes on a smaller Z", 3, 0, 0, 0x0fff, true, 0x1000},
    {"alpha test NEVER still stores Z", 1, 1, 0, 0, false, 0x1000},
};

TEST_F(Draw, FlatDepthTests) {
    for (const DepthCase& c : depthCases) {
        SCOPED_TRACE(c.what);
        clearFrame();
        for (int32_t y = 0; y < 8; y++)
            for (int32_t x = 0; x < 8; x++) depth(x, y) = c.stored;
        writeReg(R_TEST_1, testValue(c.ate, c.atst, 0, 1, c.ztst));
        colour(0x00123456);
        primitive(TRIANGLE);
        for (const Point& p : {Point{0, 0}, Point{4, 0}, Point{0, 4}}) vertex(p.x, p.y, 0x1000);
        EXPECT_EQ(pixel(1, 1), c.colourStored ? 0x00123456u : BACKGROUND);
        EXPECT_EQ(depth(1, 1), c.depthAfter);
        EXPECT_EQ(depth(5, 5), c.stored) << "outside the triangle";
    }
}

TEST_F(TexturedTriangle, TexturedDepthTests) {
    for (const uint32_t tfx : {0u, 1u}) {
        for (const DepthCase& c : depthCases) {
            SCOPED_TRACE(testing::Message() << c.what << (tfx ? " decal" : " modulate"));
            clearFrame();
            for (int32_t y = 0; y < 8; y++)
                for (int32_t x = 0; x < 8; x++) depth(x, y) = c.stored;
            writeReg(R_TEST_1, testValue(c.ate, c.atst, 0, 1, c.ztst));
            texture(tfx);
            colour(0x80808080);
            mapped({0, 0}, {4, 0}, {0, 4}, 0x1000);
            const uint32_t want = tfx ? 0x40000101u : 0x00000101u;
            EXPECT_EQ(pixel(1, 1), c.colourStored ? want : BACKGROUND);
            EXPECT_EQ(depth(1, 1), c.depthAfter);
        }
    }
}

// Depth varies across the triangle: 0x100 per pixel to the right.
TEST_F(Draw, DepthIsInterpolated) {
    writeReg(R_TEST_1, testValue(0, 0, 0, 1, 1));
    colour(0x00ffffff);
    primitive(TRIANGLE);
    vertex(0, 0, 0x1000);
    vertex(8, 0, 0x1800);
    vertex(0, 8, 0x1000);
    EXPECT_EQ(depth(0, 0), 0x1000u);
    EXPECT_EQ(depth(1, 0), 0x1100u);
    EXPECT_EQ(depth(4, 2), 0x1400u);
}

// `stored`: a colour with alpha `alpha` is stored; `zeroStored`: one with alpha 0.
struct AlphaCase { const char* what; uint32_t ate, atst, aref, alpha; bool stored, zeroStored; };
const AlphaCase alphaCases[] = {
    {"test off stores all", 0, 0, 0, 0x12, true, true},
    {"NEVER stores none", 1, 0, 0, 0x12, false, false},
    {"ALWAYS", 1, 1, 0, 0x12, true, true},
    {"LESS: 0x7f below 0x80", 1, 2, 0x80, 0x7f, true, true},
    {"LESS: 0x80 not below 0x80", 1, 2, 0x80, 0x80, false, true},
    {"LEQUAL", 1, 3, 0x80, 0x80, true, true},
    {"EQUAL fails", 1, 4, 0x80, 0x81, false, false},
    {"EQUAL to 0", 1, 4, 0, 0x81, false, true},
    {"GEQUAL", 1, 5, 0x80, 0x80, true, false},
    {"GREATER fails on equal", 1, 6, 0x80, 0x80, false, false},
    {"NOTEQUAL", 1, 7, 0x80, 0x81, true, true},
};

// Decal texels carry their own alpha, so the test runs per pixel: texels of
// the left half have the case's alpha, those of the right half alpha 0.
TEST_F(TexturedTriangle, DecalAlphaTestPerTexel) {
    texture(1);
    for (const AlphaCase& c : alphaCases) {
        SCOPED_TRACE(c.what);
        clearFrame();
        for (uint32_t v = 0; v < 8; v++)
            for (uint32_t u = 0; u < 8; u++) vRamUL[TEXTURE + v * 64 + u] = (u < 4 ? c.alpha : 0) << 24 | 7;
        writeReg(R_TEST_1, testValue(c.ate, c.atst, c.aref, 0, 0));
        mapped({0, 0}, {8, 0}, {0, 8});
        EXPECT_EQ(pixel(1, 1), c.stored ? (c.alpha << 24 | 7) : BACKGROUND);
        EXPECT_EQ(pixel(5, 1), c.zeroStored ? 7u : BACKGROUND) << "texel with alpha 0";
    }
}

TEST_F(Draw, FlatTriangleAlphaTest) {
    for (const AlphaCase& c : alphaCases) {
        SCOPED_TRACE(c.what);
        clearFrame();
        writeReg(R_TEST_1, testValue(c.ate, c.atst, c.aref, 0, 0));
        colour(c.alpha << 24 | 0x123456);
        triangle({0, 0}, {4, 0}, {0, 4});
        EXPECT_EQ(pixel(0, 0), c.stored ? (c.alpha << 24 | 0x123456) : BACKGROUND);
    }
}

// The middle vertex (1, 31) lies 1/32 pixel right of the long edge from
// (0, 0) to (2, 64), so the triangle covers one pixel, (0, 31). The distance
// used for u, v and colour is raised to 1/16 pixel; the changes across a row
// are then huge (the sanitizer build checks that nothing overflows) but the
// pixel, where a row starts from the left edge, has that edge's values.
TEST_F(TexturedTriangle, NearlyDegenerateTriangleGetsFiniteChanges) {
    writeReg(R_SCISSOR_1, scissorValue(0, 0, 63, 63));
    struct Case { uint32_t flags; uint32_t want; };
    const Case cases[] = {
        {IIP, 0x00404040},
        {TME | FST, 0x40000000 + 31 * 256},
        {TME | FST | IIP, 0x40000000 + 31 * 256},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        clearFrame();
        texture(1);
        primitive(TRIANGLE, c.flags);
        for (const Point& p : {Point{0, 0}, Point{1, 31}, Point{2, 64}}) {
            colour(p.y == 31 ? 0x00ffffff : 0x00404040);
            uv(uint32_t(p.x), uint32_t(p.y));
            vertex(p.x, p.y);
        }
        EXPECT_EQ(pixel(0, 31), c.want);
        EXPECT_EQ(changedPixels(), 1);
    }
}

// ---------------------------------------------------------------------------
// Clipping keeps the shape: a triangle that crosses the scissor's edges has,
// inside the rectangle, exactly the pixels it has when drawn unclipped.

struct ClipCase { const char* what; uint32_t flags; };
const ClipCase clipCases[] = {
    {"flat", 0},
    {"Gouraud", IIP},
    {"textured", TME | FST},
    {"textured Gouraud", TME | FST | IIP},
};

TEST_F(TexturedTriangle, ScissorClipsPixelsNotVertices) {
    Tex0Fields t;
    t.tbp0 = TEXTURE / 64;
    writeReg(R_TEX0_1, tex0Value(t));
    const auto draw = [&](uint32_t flags) {
        primitive(TRIANGLE, flags);
        const Point corners[3] = {{-6, 2}, {30, 12}, {5, 40}};
        const uint32_t colours[3] = {0xff, 0xff00, 0xff0000};
        for (int i = 0; i < 3; i++) {
            colour(colours[i]);
            uv(uint32_t(i * 9), uint32_t(i * 5));
            vertex(corners[i].x + 16, corners[i].y + 16);
        }
    };
    writeReg(R_XYOFFSET_1, uint64_t(16 << 4) | uint64_t(16 << 4) << 32);
    for (const ClipCase& c : clipCases) {
        SCOPED_TRACE(c.what);
        clearFrame();
        writeReg(R_SCISSOR_1, scissorValue(0, 0, 63, 31));
        draw(c.flags);
        std::vector<uint32_t> whole(vRamUL, vRamUL + ZBUF_BASE);
        clearFrame();
        writeReg(R_SCISSOR_1, scissorValue(3, 5, 20, 25));
        draw(c.flags);
        int32_t inside = 0;
        for (int32_t y = 0; y < 32; y++)
            for (int32_t x = 0; x < 64; x++) {
                const bool in = x >= 3 && x <= 20 && y >= 5 && y <= 25;
                const uint32_t want = in ? whole[size_t(y * 64 + x)] : BACKGROUND;
                ASSERT_EQ(pixel(x, y), want) << x << "," << y;
                inside += in && want != BACKGROUND;
            }
        EXPECT_GT(inside, 200);
    }
}

// Triangles whose vertices lie on the window's first and last columns, or
// a fraction of a pixel or a pixel beyond them (positions in sixteenths):
// rows that reach no further than the window need no clipping, the others
// do, and either way the window holds exactly the pixels of the unclipped
// triangle and nothing lands beside it.
struct EdgeTriangle { const char* what; Point a, b, c; };
const EdgeTriangle edgeTriangles[] = {
    {"on both edge columns", {3 * 16, 6 * 16}, {21 * 16, 9 * 16}, {3 * 16, 24 * 16}},
    {"right edge one past the last column", {3 * 16, 6 * 16}, {21 * 16 + 16, 9 * 16}, {10 * 16, 24 * 16}},
    {"right edge a sixteenth past it", {6 * 16, 6 * 16}, {21 * 16 + 17, 14 * 16}, {8 * 16, 24 * 16}},
    {"left edge a sixteenth before the first column", {3 * 16 - 1, 6 * 16}, {18 * 16, 9 * 16}, {5 * 16, 24 * 16}},
    {"left edge a pixel before it", {2 * 16, 6 * 16}, {18 * 16, 14 * 16}, {9 * 16, 24 * 16}},
};

TEST_F(TexturedTriangle, TrianglesAtTheWindowsColumns) {
    Tex0Fields t;
    t.tbp0 = TEXTURE / 64;
    writeReg(R_TEX0_1, tex0Value(t));
    const auto draw = [&](uint32_t flags, const EdgeTriangle& e) {
        primitive(TRIANGLE, flags);
        const Point corners[3] = {e.a, e.b, e.c};
        const uint32_t colours[3] = {0xff, 0xff00, 0xff0000};
        for (int i = 0; i < 3; i++) {
            colour(colours[i]);
            uv(uint32_t(i * 9), uint32_t(i * 5));
            writeReg(R_XYZ2, uint64_t(uint32_t(corners[i].x)) | uint64_t(uint32_t(corners[i].y)) << 16);
        }
    };
    for (const ClipCase& c : clipCases)
        for (const EdgeTriangle& e : edgeTriangles) {
            SCOPED_TRACE(testing::Message() << c.what << ", " << e.what);
            clearFrame();
            writeReg(R_SCISSOR_1, scissorValue(0, 0, 63, 31));
            draw(c.flags, e);
            std::vector<uint32_t> whole(vRamUL, vRamUL + ZBUF_BASE);
            clearFrame();
            writeReg(R_SCISSOR_1, scissorValue(3, 5, 20, 25));
            draw(c.flags, e);
            for (int32_t y = 0; y < 32; y++)
                for (int32_t x = 0; x < 64; x++) {
                    const bool in = x >= 3 && x <= 20 && y >= 5 && y <= 25;
                    ASSERT_EQ(pixel(x, y), in ? whole[size_t(y * 64 + x)] : BACKGROUND) << x << "," << y;
                }
            const auto column = [&](int32_t x) {
                int32_t n = 0;
                for (int32_t y = 6; y < 24; y++) n += whole[size_t(y * 64 + x)] != BACKGROUND;
                return n;
            };
            EXPECT_GT(column(3) + column(20), 0) << "the triangle reaches an edge column";
        }
}

// Beyond the frame's last column a row must not run on into the next row,
// and above row 0 nothing lands before the frame.
TEST_F(Draw, FrameEdgesClipToo) {
    writeReg(R_SCISSOR_1, scissorValue(0, 0, 2047, 2047));
    writeReg(R_XYOFFSET_1, uint64_t(100 << 4) | uint64_t(100 << 4) << 32);
    colour(0x00abcdef);
    primitive(TRIANGLE);
    vertex(100 + 60, 100 - 5);
    vertex(100 + 90, 100 + 10);
    vertex(100 + 60, 100 + 10);
    for (int32_t y = 0; y < 10; y++) {
        SCOPED_TRACE(y);
        EXPECT_EQ(pixel(63, y), 0x00abcdefu);
        EXPECT_EQ(pixel(0, y + 1), BACKGROUND) << "spilled into the next row";
    }
    EXPECT_EQ(vRamUL[VRAM_WORDS - 1], BACKGROUND) << "row -1 wrapped to the end of memory";
}

// A frame whose last rows pass the end of local memory goes on at word 0:
// the same triangle gives the same words, wrapped, as in a frame at word 0.
TEST_F(Draw, RowsPastTheEndOfMemoryWrapToItsStart) {
    constexpr uint32_t TOP = 511;   // FRAME base field: 2048 words, 32 rows, below the end
    writeReg(R_SCISSOR_1, scissorValue(0, 0, 63, 63));
    for (const uint32_t flags : {0u, uint32_t(IIP)}) {
        SCOPED_TRACE(flags);
        const auto draw = [&](uint32_t base) {
            for (uint32_t i = 0; i < VRAM_WORDS; i++) vRamUL[i] = BACKGROUND;
            writeReg(R_FRAME_1, frameValue(base, 1));
            primitive(TRIANGLE, flags);
            colour(0x00ff8000);
            vertex(5, 20);
            colour(0x000040ff);
            vertex(60, 28);
            colour(0x0020c020);
            vertex(12, 45);
        };
        draw(0);
        const std::vector<uint32_t> atZero(vRamUL, vRamUL + 64 * 64);
        draw(TOP);
        int32_t drawn = 0;
        for (uint32_t w = 0; w < 64 * 64; w++) {
            ASSERT_EQ(vRamUL[(TOP * 2048 + w) & VRAM_WORD_MASK], atZero[w]) << "word " << w;
            drawn += atZero[w] != BACKGROUND && w >= 32 * 64;
        }
        EXPECT_GT(drawn, 100) << "rows past the end were drawn";
    }
}

TEST_F(Draw, FixedPointHelpers) {
    EXPECT_EQ(shl10idiv(3, 2), 1536);
    EXPECT_EQ(shl10idiv(-3, 2), -1536);
    EXPECT_EQ(shl10idiv(-7, 1024 * 3), -2) << "truncated toward zero";
    EXPECT_EQ(shl10idiv(int64_t(1) << 40, 1), INT32_MAX) << "saturates";
    EXPECT_EQ(shl10idiv(INT64_MIN, 3), INT32_MIN) << "no overflow on the way";
    EXPECT_EQ(shl10idiv64(int64_t(1) << 53, 1), INT64_MAX) << "saturates";
    EXPECT_EQ(shl10idiv64(-7, 3), -2389) << "-7168 / 3 truncated";
    EXPECT_EQ(shl10idiv64((int64_t(1) << 60) + 5, 1 << 12), (int64_t(1) << 58) + 1);
    EXPECT_EQ(shl10idiv64(-(int64_t(1) << 62), 1), INT64_MIN);
    EXPECT_EQ(shl10idiv64(INT64_MIN, -1), INT64_MAX);
    EXPECT_EQ(shl10idiv64(-5, -1), 5120);
}

}  // namespace

namespace {

// Texel coordinates below 0 address words below the texture's base; below
// word 0 they wrap to the top of local memory.
TEST_F(Draw, TexelsBelowWordZeroWrap) {
    Tex0Fields t;
    t.tbp0 = 0;
    t.tw = 4;   // 16 texels: S = -2/16 gives u = -2
    t.th = 4;
    writeReg(R_TEX0_1, tex0Value(t));
    vRamUL[VRAM_WORDS - 2] = 0x4000abcd;         // texel (-2, 0)
    vRamUL[VRAM_WORDS - 64 + 3] = 0x4000dcba;    // texel (3, -1)
    struct Case { float s, t; uint32_t want; };
    for (const Case& c : {Case{-0.125f, 0.0f, 0x4000abcd}, Case{0.1875f, -0.0625f, 0x4000dcba}}) {
        SCOPED_TRACE(c.want);
        clearFrame();
        primitive(TRIANGLE, TME);
        for (const Point& p : {Point{0, 0}, Point{4, 0}, Point{0, 4}}) {
            st(c.s, c.t);
            colour(0x80808080);
            vertex(p.x, p.y);
        }
        EXPECT_EQ(pixel(0, 0), c.want);
        EXPECT_EQ(pixel(2, 1), c.want);
    }
}

// Texel u ten times the pixel's x and v six times its y, on a triangle 100
// rows tall whose middle vertex lies 60 pixels from the long edge: the
// per-pixel changes start from spans of 600 texels, products past 32 bits.
TEST_F(Draw, WideTexelSpansStepCorrectly) {
    constexpr uint32_t TEXTURE = 0x40000;
    Tex0Fields t;
    t.tbp0 = TEXTURE / 64;
    t.tbw = 16;   // 1024 texels a row
    writeReg(R_TEX0_1, tex0Value(t));
    for (uint32_t v = 0; v < 620; v++)
        for (uint32_t u = 0; u < 620; u++) vRamUL[TEXTURE + v * 1024 + u] = v << 12 | u;
    writeReg(R_SCISSOR_1, scissorValue(0, 0, 63, 127));
    primitive(TRIANGLE, TME | FST);
    for (const Point& p : {Point{0, 0}, Point{60, 100}, Point{0, 101}}) {
        uv(uint32_t(p.x * 10), uint32_t(p.y * 6));
        vertex(p.x, p.y);
    }
    for (const Point& p : {Point{1, 20}, Point{10, 50}, Point{40, 90}, Point{55, 99}}) {
        SCOPED_TRACE(testing::Message() << p.x << "," << p.y);
        const uint32_t texel = pixel(p.x, p.y);
        ASSERT_NE(texel, BACKGROUND);
        EXPECT_NEAR(double(texel & 0xfff), p.x * 10.0, 1.0);
        EXPECT_NEAR(double(texel >> 12), p.y * 6.0, 1.0);
    }
}

// The sixteen-pixel Gouraud rows against the four-pixel ones, on random
// triangles in a 256-wide frame: short and long rows (past one, two and
// several stores), rows cut by the scissor on either side, colours that
// wrap, vertices at sixteenths of a pixel, slivers whose middle vertex lies
// within a pixel of the long edge, and vertices far outside the frame (the
// sixteen-pixel variant sets its edges and per-pixel changes up on its own,
// dividing in doubles). Every frame word must come out the same.
TEST_F(Draw, GouraudWideRowsDrawWhatFourPixelRowsDraw) {
    if (!gouraudWideRowsAvailable) GTEST_SKIP() << "the host has no AVX-512";
    constexpr uint32_t WIDE = 256, ROWS = 96;
    writeReg(R_FRAME_1, frameValue(0, 4));
    writeReg(R_SCISSOR_1, scissorValue(7, 3, 241, 90));
    uint64_t seed = 0x9e3779b97f4a7c15ull;
    const auto next = [&] {
        seed ^= seed << 13;
        seed ^= seed >> 7;
        seed ^= seed << 17;
        return seed;
    };
    // Positions in sixteenths of a pixel, as XYZ2 takes them.
    const auto draw = [&](bool wide, const uint32_t (&c)[3], const Point (&p)[3]) {
        std::fill_n(vRamUL, WIDE * ROWS, BACKGROUND);
        gouraudWideRows = wide;
        primitive(TRIANGLE, IIP);
        for (int i = 0; i < 3; i++) {
            colour(c[i]);
            writeReg(R_XYZ2, uint64_t(uint32_t(p[i].x) & 0xffff) | uint64_t(uint32_t(p[i].y) & 0xffff) << 16);
        }
        return std::vector<uint32_t>(vRamUL, vRamUL + WIDE * ROWS);
    };
    int32_t drawn = 0;
    for (int32_t n = 0; n < 1000; n++) {
        const int32_t kind = n % 5;
        const int32_t span = kind == 0 ? 270 : kind == 1 ? 40 : kind == 2 ? 12 : kind == 3 ? 3000 : 60;
        const int32_t x0 = int32_t(next() % 300) - 30, y0 = int32_t(next() % 110) - 10;
        Point p[3];
        uint32_t c[3];
        for (int i = 0; i < 3; i++) {
            p[i] = {(x0 + int32_t(next() % uint64_t(span)) - span / 2) * 16 + int32_t(next() % 16),
                    (y0 + int32_t(next() % uint64_t(span)) - span / 2) * 16 + int32_t(next() % 16)};
            c[i] = uint32_t(next()) & 0x00ffffff;
        }
        if (kind == 4) {   // the middle vertex a fraction of a pixel off the edge from p[0] to p[2]
            p[1] = {(p[0].x + p[2].x) / 2 + int32_t(next() % 33) - 16, (p[0].y + p[2].y) / 2};
        }
        SCOPED_TRACE(testing::Message() << "triangle " << n);
        const std::vector<uint32_t> four = draw(false, c, p);
        const std::vector<uint32_t> sixteen = draw(true, c, p);
        ASSERT_EQ(sixteen, four);
        drawn += std::count_if(four.begin(), four.end(), [](uint32_t w) { return w != BACKGROUND; }) > 0;
    }
    gouraudWideRows = gouraudWideRowsAvailable;
    EXPECT_GT(drawn, 400);   // most triangles reach the window
}

}  // namespace
