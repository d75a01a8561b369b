// How a drawing fuzz input drives the GS module, shared by the libFuzzer
// target and the test that replays the kept inputs in every build.
//
// Layout of an input:
//   7 x 8 bytes     values (little-endian) for FRAME_1, ZBUF_1, TEX0_1,
//                   SCISSOR_1, TEST_1, TEXCLUT and TEXA, written first, so
//                   that every input starts from its own frame, Z, texture
//                   and colour-table bases
//   9 bytes a write a register choice (taken modulo the table below) and a
//                   64-bit value; at most 64 writes are used
// Missing bytes end the input early. The writes are those that build and
// draw primitives or change what they are drawn with.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>
#include "gs/gs.h"
#include "gs/gs_regs.h"
#include "gs/gs_state.h"

inline void runDrawFuzzInput(const uint8_t* data, size_t size) {
    if (GSinit() != 0) return;
    const auto write = [](uint32_t reg, const uint8_t* value) {
        uint32_t w[2];
        std::memcpy(w, value, 8);
        GSwrite(w, reg);
    };
    static constexpr uint32_t setup[7] = {0x4c, 0x4e, 0x06, 0x40, 0x47, 0x1c, 0x3b};
    size_t at = 0;
    for (const uint32_t reg : setup) {
        if (size - at < 8) return;
        write(reg, data + at);
        at += 8;
    }
    // PRIM, RGBAQ, ST, UV, XYZF2, XYZ2, XYZF3, XYZ3 (most of the table, so
    // that vertices are common), then the registers drawing reads.
    static constexpr uint32_t drawing[] = {
        0x00, 0x01, 0x02, 0x03, 0x04, 0x05, 0x0c, 0x0d, 0x00, 0x01, 0x03, 0x05, 0x05, 0x05,
        0x06, 0x07, 0x18, 0x19, 0x1a, 0x1b, 0x1c, 0x3b, 0x40, 0x41, 0x47, 0x48, 0x4c, 0x4d,
        0x4e, 0x4f,
    };
    for (int32_t n = 0; n < 64 && size - at >= 9; n++, at += 9)
        write(drawing[data[at] % (sizeof drawing / sizeof drawing[0])], data + at + 1);
}
