// Triangle rasteriser: the eight drawers the primitive functions call, each
// with three prepared vertices (offset removed, texture coordinates in
// texels). One scanline walk with 16.16 edges serves all of them; they differ
// in the values carried along a row and in how a pixel's colour is formed.
// Pixels are clipped one by one to the scissor rectangle and the frame.
#pragma once
#include <cstdint>
#include "gs/gs_draw_state.h"
#include "gs/gs_state.h"

void drawTriangleF(const Vertex* v);              // flat, current colour
void drawTriangleF_Z(const Vertex* v);            // flat, depth-tested
void drawTriangleG(const Vertex* v);              // Gouraud colour, alpha 0
void drawTriangleGT(const Vertex* v);             // textured, texel unchanged
void drawTriangleFTDecal(const Vertex* v);        // textured, texel unchanged
void drawTriangleFTModulate(const Vertex* v);     // texel times the current colour
void drawTriangleFTDecal_Z(const Vertex* v);
void drawTriangleFTModulate_Z(const Vertex* v);

// The untextured drawers for vertices still holding the drawing offset, as
// they stand in the vertex queue: the primitive function passes the queue
// itself rather than copies with the offset taken off.
struct DrawOffset { int32_t x, y; };
void drawTriangleF(const Vertex* v, DrawOffset offset);
void drawTriangleF_Z(const Vertex* v, DrawOffset offset);
void drawTriangleG(const Vertex* v, DrawOffset offset);

// What drawTriangleG (gouraud), drawTriangleF_Z (depth) or drawTriangleF would
// do with the queue and the offset of the drawing state `s`, with the choices
// that hang on the registers already made: the primitive function picks it
// once per drawing state and hands it every queue. Valid until `s` goes stale.
using QueueDrawer = void (*)(Vertex* queue);
QueueDrawer untexturedQueueDrawer(const DrawState& s, bool gouraud, bool depth);

// Gouraud triangles fill their rows sixteen pixels a store where the host
// has AVX-512 (`gouraudWideRowsAvailable`), else four at a time; both draw
// the same words. Tests turn `gouraudWideRows` off to compare the two.
extern const bool gouraudWideRowsAvailable;
extern bool gouraudWideRows;

// (a * 1024) / b in 64 bits, truncated toward zero; the 32-bit form saturates
// at the ends of its range instead of losing the high bits.
int32_t shl10idiv(int64_t a, int64_t b);
int64_t shl10idiv64(int64_t a, int64_t b);
