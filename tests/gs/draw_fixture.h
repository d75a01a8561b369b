// Drawing through the module's register writes into a small frame: a frame
// buffer 64 pixels wide at word 0 (context 1), a scissor that covers the
// part the tests look at, and helpers for vertices, register values and the
// pictures the tests compare.
#pragma once
#include <cstring>
#include <string>
#include <vector>
#include "gs_fixture.h"

// Register numbers the drawing tests write.
enum : uint32_t {
    R_PRIM = 0x00, R_RGBAQ = 0x01, R_ST = 0x02, R_UV = 0x03, R_XYZF2 = 0x04, R_XYZ2 = 0x05,
    R_TEX0_1 = 0x06, R_XYZ3 = 0x0d, R_XYOFFSET_1 = 0x18, R_PRMODECONT = 0x1a, R_TEXCLUT = 0x1c,
    R_TEXA = 0x3b, R_SCISSOR_1 = 0x40, R_TEST_1 = 0x47, R_FRAME_1 = 0x4c, R_ZBUF_1 = 0x4e,
};

enum PrimType : uint32_t {
    POINT = 0, LINE = 1, LINE_STRIP = 2, TRIANGLE = 3, TRIANGLE_STRIP = 4, TRIANGLE_FAN = 5,
    SPRITE = 6, PRIM_RESERVED = 7,
};
enum PrimFlag : uint32_t { IIP = 1 << 3, TME = 1 << 4, FST = 1 << 8 };

constexpr uint32_t BACKGROUND = 0xdeadbeef;
constexpr int32_t FRAME_WIDTH = 64;
constexpr uint32_t ZBUF_BASE = 2048;   // ZBUF field 1: 32 rows below the frame's start

inline uint64_t scissorValue(uint32_t x0, uint32_t y0, uint32_t x1, uint32_t y1) {
    return uint64_t(x0) | uint64_t(x1) << 16 | uint64_t(y0) << 32 | uint64_t(y1) << 48;
}
// FRAME with a base in units of 2048 words and a width in units of 64 pixels.
inline uint64_t frameValue(uint32_t fbp, uint32_t fbw) { return uint64_t(fbp) | uint64_t(fbw) << 16; }
inline uint64_t testValue(uint32_t ate, uint32_t atst, uint32_t aref, uint32_t zte, uint32_t ztst) {
    return uint64_t(ate) | uint64_t(atst) << 1 | uint64_t(aref) << 4 | uint64_t(zte) << 16 |
           uint64_t(ztst) << 17;
}
// TEX0: base in units of 64 words, width in units of 64, PSM, log2 sizes,
// function (0 modulate, 1 decal), CLUT base, CLUT format and mode.
struct Tex0Fields {
    uint32_t tbp0 = 0, tbw = 1, psm = 0, tw = 6, th = 6, tfx = 1, cbp = 0, cpsm = 0, csm = 0;
};
inline uint64_t tex0Value(const Tex0Fields& t) {
    return uint64_t(t.tbp0) | uint64_t(t.tbw) << 14 | uint64_t(t.psm) << 20 | uint64_t(t.tw) << 26 |
           uint64_t(t.th) << 30 | uint64_t(t.tfx) << 35 | uint64_t(t.cbp) << 37 |
           uint64_t(t.cpsm) << 51 | uint64_t(t.csm) << 55;
}
inline uint32_t floatWord(float f) {
    uint32_t w;
    std::memcpy(&w, &f, sizeof w);
    return w;
}

struct Point { int32_t x, y; };

class Draw : public Gs {
protected:
    void SetUp() override {
        Gs::SetUp();
        for (uint32_t i = 0; i < VRAM_WORDS; i++) vRamUL[i] = BACKGROUND;
        writeReg(R_FRAME_1, frameValue(0, 1));
        writeReg(R_SCISSOR_1, scissorValue(0, 0, 63, 31));
        writeReg(R_ZBUF_1, 1);
        writeReg(R_TEST_1, 0);
    }

    void primitive(uint32_t type, uint32_t flags = 0) { writeReg(R_PRIM, type | flags); }
    void colour(uint32_t c, float q = 1.0f) { writeReg(R_RGBAQ, uint64_t(floatWord(q)) << 32 | c); }
    void uv(uint32_t u, uint32_t v) { writeReg(R_UV, uint64_t(u) << 4 | uint64_t(v) << 20); }
    void st(float s, float t) { writeReg(R_ST, uint64_t(floatWord(t)) << 32 | floatWord(s)); }
    void vertex(int32_t x, int32_t y, uint32_t z = 0, uint32_t reg = R_XYZ2) {
        writeReg(reg, uint64_t(uint32_t(x) & 0xfff) << 4 | uint64_t(uint32_t(y) & 0xfff) << 20 |
                          uint64_t(z) << 32);
    }
    void triangle(Point a, Point b, Point c, uint32_t flags = 0) {
        primitive(TRIANGLE, flags);
        for (const Point& p : {a, b, c}) vertex(p.x, p.y);
    }
    void sprite(Point a, Point b) {
        primitive(SPRITE);
        vertex(a.x, a.y);
        vertex(b.x, b.y);
    }

    // Frame and Z words of pixel (x, y), and of texture words at `base`.
    uint32_t& pixel(int32_t x, int32_t y) { return vRamUL[y * FRAME_WIDTH + x]; }
    uint32_t& depth(int32_t x, int32_t y) { return vRamUL[ZBUF_BASE + y * FRAME_WIDTH + x]; }

    // The top-left w x h pixels: '#' where the background was replaced.
    std::vector<std::string> picture(int32_t w, int32_t h) {
        std::vector<std::string> rows;
        for (int32_t y = 0; y < h; y++) {
            std::string row;
            for (int32_t x = 0; x < w; x++) row += pixel(x, y) == BACKGROUND ? '.' : '#';
            rows.push_back(row);
        }
        return rows;
    }
    // Number of frame words (the whole 64-wide frame area above the Z buffer) changed.
    int32_t changedPixels() {
        int32_t n = 0;
        for (uint32_t i = 0; i < ZBUF_BASE; i++) n += vRamUL[i] != BACKGROUND;
        return n;
    }
    void clearFrame() {
        for (uint32_t i = 0; i < ZBUF_BASE; i++) vRamUL[i] = BACKGROUND;
    }
};
