// The choices a drawer makes from the registers (clip window, buffers,
// alpha and depth tests, the drawer itself) are kept between primitives: a
// register written between two draws must reach the second one exactly as
// if the module had been set up with its new value from the start.
#include <utility>
#include "draw_fixture.h"
#include "gs/gs_triangle.h"

namespace {

constexpr uint64_t FLAT = TRIANGLE, GOURAUD = TRIANGLE | IIP, TEXTURED = TRIANGLE | TME | FST;
constexpr uint64_t CONTEXT_2 = 1 << 9;
constexpr uint32_t R_PRMODE = 0x1b, R_FRAME_2 = 0x4d, R_ZBUF_2 = 0x4f, R_SCISSOR_2 = 0x41,
                   R_TEST_2 = 0x48;
constexpr uint32_t TEXTURE = 0x8000, DEPTH = 0x8000;

using Writes = std::vector<std::pair<uint32_t, uint64_t>>;

struct StateChange {
    const char* what;
    uint64_t prim;        // PRIM written while setting up
    Writes setUp;         // further registers, after PRIM
    uint32_t reg;         // the register that changes...
    uint64_t before, after;
};

const Tex0Fields decal{TEXTURE / 64, 1, 0, 6, 6, 1};
const Tex0Fields modulate{TEXTURE / 64, 1, 0, 6, 6, 0};
const Tex0Fields decalElsewhere{TEXTURE / 64 + 32, 1, 0, 6, 6, 1};

const StateChange changes[] = {
    {"TEST: an alpha test that never passes", GOURAUD, {}, R_TEST_1, 0, testValue(1, 0, 0, 0, 0)},
    {"TEST: the alpha reference against a flat colour", FLAT, {}, R_TEST_1, testValue(1, 5, 0x10, 0, 0),
     testValue(1, 5, 0xf0, 0, 0)},
    {"TEST: the depth test switched on", FLAT, {}, R_TEST_1, 0, testValue(0, 0, 0, 1, 2)},
    {"TEST: depth test ALWAYS to GEQUAL", FLAT, {}, R_TEST_1, testValue(0, 0, 0, 1, 1), testValue(0, 0, 0, 1, 2)},
    {"TEST: depth test GEQUAL to NEVER", FLAT, {}, R_TEST_1, testValue(0, 0, 0, 1, 2), testValue(0, 0, 0, 1, 0)},
    {"FRAME: another base", GOURAUD, {}, R_FRAME_1, frameValue(0, 1), frameValue(2, 1)},
    {"FRAME: another width", FLAT, {}, R_FRAME_1, frameValue(0, 1), frameValue(0, 2)},
    {"FRAME: rows that pass the end of local memory", GOURAUD, {}, R_FRAME_1, frameValue(0, 1),
     frameValue(511, 2)},
    {"FRAME: flat rows that pass the end of local memory", FLAT, {}, R_FRAME_1, frameValue(0, 1),
     frameValue(511, 2)},
    {"FRAME: a window ending on the last word", GOURAUD, {}, R_FRAME_1, frameValue(0, 1), frameValue(511, 1)},
    {"FRAME: a width of 0", GOURAUD, {}, R_FRAME_1, frameValue(0, 1), frameValue(0, 0)},
    {"ZBUF: another base", FLAT, {{R_TEST_1, testValue(0, 0, 0, 1, 2)}}, R_ZBUF_1, 1, 3},
    {"SCISSOR: a smaller window", GOURAUD, {}, R_SCISSOR_1, scissorValue(0, 0, 63, 31),
     scissorValue(3, 2, 20, 12)},
    {"SCISSOR: a smaller window for flat triangles", FLAT, {}, R_SCISSOR_1, scissorValue(0, 0, 63, 31),
     scissorValue(3, 2, 20, 12)},
    {"XYOFFSET: a drawing offset", GOURAUD, {}, R_XYOFFSET_1, 0, uint64_t(2 << 4) | uint64_t(3 << 4) << 32},
    {"PRIM: flat to Gouraud", FLAT, {}, R_PRIM, FLAT, GOURAUD},
    {"PRIM: flat to depth-tested by the context's TEST", FLAT, {{R_TEST_2, testValue(0, 0, 0, 1, 2)}}, R_PRIM,
     FLAT, FLAT | CONTEXT_2},
    {"PRIM: Gouraud to textured", GOURAUD, {}, R_PRIM, GOURAUD, TEXTURED},
    {"PRIM: the second context's frame and scissor", GOURAUD, {}, R_PRIM, GOURAUD, GOURAUD | CONTEXT_2},
    {"PRMODE: the attributes PRMODECONT selects", TRIANGLE, {{R_PRMODECONT, 0}, {R_PRIM, TRIANGLE}}, R_PRMODE, 0,
     IIP},
    {"PRMODECONT: back to the attributes of PRIM", GOURAUD, {{R_PRMODECONT, 0}, {R_PRIM, TRIANGLE}},
     R_PRMODECONT, 0, 1},
    {"TEX0: decal to modulate", TEXTURED, {}, R_TEX0_1, tex0Value(decal), tex0Value(modulate)},
    {"TEX0: another texture", TEXTURED, {}, R_TEX0_1, tex0Value(decal), tex0Value(decalElsewhere)},
};

class KeptState : public Draw {
protected:
    // Local memory as every run starts: the background, a Z buffer at
    // words 2048 and 6144 half way up the range, a texture of distinct words.
    void resetMemory() {
        for (uint32_t i = 0; i < VRAM_WORDS; i++) vRamUL[i] = BACKGROUND;
        for (uint32_t i = 0; i < 4096; i++) vRamUL[ZBUF_BASE + i] = vRamUL[3 * 2048 + i] = DEPTH;
        for (uint32_t i = 0; i < 64 * 64; i++) vRamUL[TEXTURE + i] = 0x01000000u * (i & 0xff) + i * 0x10203;
    }

    // The second context draws elsewhere: another frame and Z base, a
    // smaller scissor.
    void setUp(const StateChange& c, uint64_t value) {
        writeReg(R_FRAME_2, frameValue(4, 1));
        writeReg(R_ZBUF_2, 3);
        writeReg(R_SCISSOR_2, scissorValue(1, 1, 40, 25));
        writeReg(R_TEX0_1, tex0Value(decal));
        writeReg(R_PRIM, c.prim);
        for (const auto& [reg, v] : c.setUp) writeReg(reg, v);
        writeReg(c.reg, value);
    }

    // Vertex registers only: triangles of every size over the window, each
    // vertex with its own colour, depth and texel.
    void scene() {
        static const Point corners[][3] = {
            {{1, 1}, {30, 4}, {6, 28}}, {{20, 2}, {62, 9}, {40, 31}}, {{0, 20}, {50, 18}, {25, 40}},
            {{44, 0}, {47, 3}, {42, 6}}, {{-10, -5}, {80, 12}, {10, 45}},
        };
        uint32_t n = 0;
        for (const auto& tri : corners)
            for (const Point& p : tri) {
                n++;
                colour(0x40000000u * (n & 3) + n * 0x0b1d37);
                uv(n * 5 % 64, n * 11 % 64);
                vertex(p.x, p.y, DEPTH - 0x3000 + n * 0x600);
            }
    }

    std::vector<uint32_t> memory() const { return std::vector<uint32_t>(vRamUL, vRamUL + VRAM_WORDS); }

    // Local memory after the scene drawn with the register at `value`, in a
    // module started afresh.
    std::vector<uint32_t> freshDraw(const StateChange& c, uint64_t value) {
        Draw::SetUp();
        setUp(c, value);
        resetMemory();
        scene();
        return memory();
    }
};

// The first word where two pictures of local memory differ, -1 if none.
int64_t firstDifference(const std::vector<uint32_t>& a, const std::vector<uint32_t>& b) {
    for (size_t i = 0; i < a.size(); i++)
        if (a[i] != b[i]) return int64_t(i);
    return -1;
}

TEST_F(KeptState, ARegisterChangedBetweenTwoDrawsReachesTheSecond) {
    for (const StateChange& c : changes) {
        SCOPED_TRACE(c.what);
        const std::vector<uint32_t> before = freshDraw(c, c.before);
        const std::vector<uint32_t> after = freshDraw(c, c.after);
        ASSERT_NE(firstDifference(before, after), -1) << "the change must show in the picture";

        Draw::SetUp();
        setUp(c, c.before);
        resetMemory();
        scene();
        EXPECT_EQ(firstDifference(memory(), before), -1);
        writeReg(c.reg, c.after);
        resetMemory();
        scene();
        EXPECT_EQ(firstDifference(memory(), after), -1) << "word where the second draw differs";
    }
}

// How many vertices complete a primitive follows the record in use: PRIM
// with AC 0 changes the type under the queue, PRMODECONT swaps the record.
TEST_F(KeptState, TheVerticesThatCompleteAPrimitiveFollowTheTypeInUse) {
    recordDraws();
    writeReg(R_PRMODECONT, 0);
    writeReg(R_PRIM, SPRITE);     // record 0: sprites (AC 0 sets the type only)
    writeReg(R_PRMODECONT, 1);
    writeReg(R_PRIM, TRIANGLE);   // record 1: triangles, queue emptied
    const struct { const char* what; uint32_t reg; uint64_t value; size_t draws; } steps[] = {
        {"first vertex", R_XYZ2, 0, 0},
        {"second vertex of a triangle", R_XYZ2, 0, 0},
        {"sprites again", R_PRMODECONT, 0, 0},
        {"two queued and one more: a sprite", R_XYZ2, 0, 1},
        {"a point list under the same record", R_PRIM, POINT, 1},
        {"each vertex a point", R_XYZ2, 0, 2},
        {"back to triangles", R_PRMODECONT, 1, 2},
        {"one vertex of three", R_XYZ2, 0, 2},
    };
    for (const auto& step : steps) {
        SCOPED_TRACE(step.what);
        writeReg(step.reg, step.value);
        EXPECT_EQ(DrawLog::calls().size(), step.draws);
    }
    EXPECT_EQ(DrawLog::calls()[0].size(), 2u) << "drawn as a sprite";
    EXPECT_EQ(DrawLog::calls()[1].size(), 1u) << "drawn as a point";
}

// Starting the module again forgets what the registers had decided: straight
// after GSinit no frame has a width, and the rasteriser draws nothing.
TEST_F(KeptState, GSinitForgetsTheDecisions) {
    primitive(TRIANGLE, IIP);
    scene();
    ASSERT_GT(changedPixels(), 100);
    ASSERT_EQ(GSinit(), 0);
    resetMemory();
    const std::vector<uint32_t> empty = memory();
    Vertex v[3] = {};
    v[1].x = 20;
    v[2].y = 20;
    drawTriangleG(v);
    drawTriangleF(v);
    EXPECT_EQ(firstDifference(memory(), empty), -1);
}

}  // namespace
