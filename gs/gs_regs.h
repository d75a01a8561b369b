// General-register writes of the GS: GSwrite decodes one 64-bit register
// value into the state records of gs_state.h, gsSetCtxt selects the drawing
// context whose records the current pointers name.
#pragma once
#include <cstdint>
#include <cstring>
#include "gs/gs_prim.h"
#include "gs/gs_state.h"

// `data` holds the 64-bit value as two 32-bit words, low word first. Register
// numbers without a record change nothing; after every call the current
// pointers name the context of the primitive record in use.
void GSwrite(const uint32_t* data, uint32_t reg);

// RGBAQ and XYZ2, the two writes of nearly every vertex, decoded inline for
// the callers that write registers one after another: GSwrite itself and the
// GIF parser's run of A+D quadwords.
inline void gsWriteRGBAQ(uint64_t v) {
    Vertex& slot = buildingVertex();
    const uint32_t q = uint32_t(v >> 32);
    slot.rgba = uint32_t(v);
    std::memcpy(&slot.q, &q, sizeof q);
    rgba = uint32_t(v);
}
inline void gsWriteXYZ2(uint64_t v) {
    Vertex& slot = buildingVertex();
    slot.x = int32_t((v >> 4) & 0xfff);
    slot.y = int32_t((v >> 20) & 0xfff);
    slot.z = uint32_t(v >> 32);
    vertexKick(true);
}

// GSwrite with those two inline.
inline void gsWriteInline(const uint32_t* data, uint32_t reg) {
    if (reg == 0x05) gsWriteXYZ2(uint64_t(data[0]) | uint64_t(data[1]) << 32);
    else if (reg == 0x01) gsWriteRGBAQ(uint64_t(data[0]) | uint64_t(data[1]) << 32);
    else GSwrite(data, reg);
}

// c is 0 or 1 (only bit 0 is used).
void gsSetCtxt(int32_t c);
