// Prints digests of GS local memory while a long pseudo-random stream of
// primitives is drawn through GSwrite, for checking that a change to the
// rasterisers or the register path keeps every pixel and every Z word:
//
//   build-old/tools/zolv_draw_digest 7 30000 > old.txt
//   build/tools/zolv_draw_digest 7 30000 > new.txt
//   cmp old.txt new.txt
//
// A third argument, `narrow`, draws Gouraud triangles with the four-pixel
// rows also on hosts that have the sixteen-pixel ones.
//
// The stream (fixed by the seed) mixes triangles, strips and fans (flat,
// Gouraud, textured by UV and by S/T/Q) with every other primitive type, and
// every so often new frame, Z and texture bases (some near the top of local
// memory, so that rows wrap), frame widths, scissors, offsets, alpha and
// depth tests, in both contexts. Between the vertices of a primitive, now and
// then one register that decides how it is drawn changes alone (the
// primitive's attributes through PRMODECONT and PRMODE as well), so that
// whatever a build works out from them once must follow every change.
// A line is printed every 16 primitives, with the running digest and the
// digest of the whole memory at that point.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "gs/gs.h"
#include "gs/gs_regs.h"
#include "gs/gs_state.h"
#include "gs/gs_triangle.h"

namespace {

uint64_t state;

uint64_t next() {   // xorshift64
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
}
uint64_t below(uint64_t n) { return next() % n; }

void reg(uint32_t r, uint64_t value) {
    uint32_t w[2];
    std::memcpy(w, &value, sizeof w);
    GSwrite(w, r);
}

uint64_t memoryDigest() {   // FNV-1a over 64-bit words
    uint64_t h = 1469598103934665603ull;
    for (uint32_t i = 0; i < VRAM_WORDS; i += 2)
        h = (h ^ (uint64_t(vRamUL[i]) | uint64_t(vRamUL[i + 1]) << 32)) * 1099511628211ull;
    return h;
}

uint32_t floatWord(float f) {
    uint32_t w;
    std::memcpy(&w, &f, sizeof w);
    return w;
}

// New buffers and tests for one of the two contexts.
void newSetUp() {
    const uint64_t c = next() & 1;
    const uint64_t fbw = below(4) != 0 ? 1 + below(4) : below(64);            // units of 64 pixels
    const uint64_t fbp = below(4) == 0 ? 0x1f0 + below(16) : below(512);      // units of 2048 words
    reg(0x4c + uint32_t(c), fbp | fbw << 16 | below(64) << 24);
    reg(0x4e + uint32_t(c), below(512) | below(16) << 24);
    uint64_t x0 = below(300), y0 = below(300), x1 = below(2048), y1 = below(2048);
    if (below(2) != 0) {
        x0 = below(16);
        y0 = below(16);
        x1 = 64 + below(256);
        y1 = 64 + below(256);
    }
    reg(0x40 + uint32_t(c), x0 | x1 << 16 | y0 << 32 | y1 << 48);
    reg(0x47 + uint32_t(c), (below(3) == 0 ? 1 : 0) | below(8) << 1 | below(256) << 4 | below(2) << 16 |
                                below(4) << 17);
    reg(0x18 + uint32_t(c), (below(4) == 0 ? below(65536) : 0) | (below(4) == 0 ? below(65536) : 0) << 32);
    reg(0x06 + uint32_t(c), below(16384) | below(64) << 14 | below(11) << 26 | below(11) << 30 |
                                below(4) << 35);
}

// One register that decides how primitives are drawn, with a random value,
// in context c.
void oneChange(uint64_t c) {
    switch (below(10)) {
    case 0: reg(0x4c + uint32_t(c), below(512) | (1 + below(4)) << 16 | below(64) << 24); break;   // FRAME
    case 1: reg(0x4e + uint32_t(c), below(512) | below(16) << 24); break;                          // ZBUF
    case 2: reg(0x40 + uint32_t(c), below(64) | (64 + below(600)) << 16 | below(64) << 32 | (64 + below(600)) << 48); break;
    case 3: reg(0x47 + uint32_t(c), (next() & 1) | below(8) << 1 | below(256) << 4 | below(2) << 16 | below(4) << 17); break;
    case 4: reg(0x18 + uint32_t(c), (below(2) == 0 ? below(256) << 4 : 0) | (below(2) == 0 ? below(256) << 4 : 0) << 32); break;
    case 5: reg(0x06 + uint32_t(c), below(16384) | below(64) << 14 | below(11) << 26 | below(11) << 30 | below(4) << 35); break;
    case 6: reg(0x1a, next() & 1); break;                                                      // PRMODECONT
    case 7: reg(0x1b, (next() & 1) << 3 | uint64_t(below(3) == 0) << 4 | (next() & 1) << 8 | c << 9); break;  // PRMODE
    case 8: reg(0x00, (3 + below(3)) | (next() & 1) << 3 | uint64_t(below(3) == 0) << 4 | c << 9); break;     // PRIM
    default: reg(0x42 + uint32_t(c), next() & 0xff); break;                                  // ALPHA
    }
}

// One primitive of three to six vertices: small, medium, anywhere in the
// 4096-pixel space, or thin.
void newPrimitive() {
    const uint64_t type = below(10) < 8 ? 3 + below(3) : below(8);
    reg(0x00, type | (next() & 1) << 3 | uint64_t(below(3) == 0) << 4 | (next() & 1) << 8 |
                  uint64_t(below(4) == 0) << 9);
    const int32_t vertices = 3 + int32_t(below(4));
    const uint64_t shape = below(4);
    const int32_t cx = int32_t(below(700)), cy = int32_t(below(500));
    for (int32_t i = 0; i < vertices; i++) {
        if (i > 0 && below(12) == 0) oneChange(below(4) == 0 ? next() & 1 : uint64_t(prim->ctxt & 1));
        const uint32_t q = below(2) != 0 ? 0x3f800000u : uint32_t(next());
        reg(0x01, (next() & 0xffffffff) | uint64_t(q) << 32);
        if (below(2) != 0) {
            reg(0x03, below(2048) << 4 | below(2048) << 20 | below(16) | below(16) << 16);
        } else {
            const float s = float(int32_t(below(4000)) - 1000) / 997.0f;
            const float t = float(int32_t(below(4000)) - 1000) / 991.0f;
            reg(0x02, floatWord(s) | uint64_t(floatWord(t)) << 32);
        }
        int32_t x, y;
        switch (shape) {
        case 0: x = cx + int32_t(below(14)) - 2; y = cy + int32_t(below(14)) - 2; break;
        case 1: x = cx + int32_t(below(120)) - 60; y = cy + int32_t(below(120)) - 60; break;
        case 2: x = int32_t(below(4096)); y = int32_t(below(4096)); break;
        default: x = cx + int32_t(below(3)); y = cy + int32_t(below(200)) - 100; break;
        }
        const uint64_t xy = uint64_t(uint32_t(x & 0xfff) << 4 | uint32_t(below(16))) |
                            uint64_t(uint32_t(y & 0xfff) << 4 | uint32_t(below(16))) << 16;
        const uint64_t z = below(3) == 0 ? next() & 0xffffffff
                                         : (below(4) == 0 ? 0xffffffffu - below(100) : below(1000));
        switch (below(8)) {
        case 0: reg(0x04, xy | (z & 0xffffff) << 32 | below(256) << 56); break;   // XYZF2
        case 1: reg(0x0d, xy | z << 32); break;                                    // XYZ3
        default: reg(0x05, xy | z << 32); break;                                   // XYZ2
        }
    }
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3 && !(argc == 4 && std::strcmp(argv[3], "narrow") == 0)) {
        std::fprintf(stderr, "usage: %s SEED PRIMITIVES [narrow]\n", argv[0]);
        return 1;
    }
    if (argc == 4) gouraudWideRows = false;
    state = std::strtoull(argv[1], nullptr, 0) * 2654435761u + 1;
    const long primitives = std::strtol(argv[2], nullptr, 0);
    if (GSinit() != 0) return 1;
    for (uint32_t i = 0; i < VRAM_WORDS; i++) vRamUL[i] = uint32_t(next());
    uint64_t running = 0;
    for (long n = 0; n < primitives; n++) {
        if (below(8) == 0) newSetUp();
        newPrimitive();
        if ((n & 15) == 15) {
            const uint64_t now = memoryDigest();
            running = running * 31 + now;
            std::printf("%ld %016llx %016llx\n", n + 1, static_cast<unsigned long long>(running),
                        static_cast<unsigned long long>(now));
        }
    }
    GSshutdown();
    return 0;
}
