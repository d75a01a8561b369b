// Vertex queue and primitive assembly: the vertex kick that the XYZ register
// writes end in, the per-type primitive table and the primitive functions.
#pragma once
#include <cstdint>
#include "gs/gs_state.h"

// Queue steps after a completed primitive: strips drop the oldest vertex,
// fans drop the second and keep the first.
void stepGSvertex();
void stepGSfanvertex();

// One function per primitive type; each takes the queue (gsvertex).
using PrimFunction = void (*)(Vertex* queue);
extern PrimFunction primTable[8];
extern const int32_t primTableC[8];   // vertices per primitive of each type

// primTableC of the type of the primitive in use, which every kick compares
// with. GSwrite renews it after each write of a register other than the
// vertex registers (any of which might change the type or the record in
// use), GSinit once the record is chosen. Always 0 to 3, so that primC
// stays below 3 between kicks whatever it holds.
extern int32_t kickVertices;
inline void renewKickVertices() { kickVertices = prim ? primTableC[prim->type & 7] : primTableC[0]; }

// Called by GSwrite once an XYZ write has stored x, y, z (and f) in slot
// primC. `draw` is true for XYZF2/XYZ2 and false for XYZF3/XYZ3, which step
// the queue without drawing. Inline: it runs on every vertex; the rest of a
// kick that completes a primitive (draw it, step the queue) is not, so that
// the writes that only fill a slot stay short.
void completePrimitive(bool draw);
inline void vertexKick(bool draw) {
    if (++primC >= kickVertices) completePrimitive(draw);
}

void primPoint(Vertex* queue);
void primLine(Vertex* queue);
void primTriangle(Vertex* queue);
void primSprite(Vertex* queue);
void primNull(Vertex* queue);

// The function primTriangle hands the queue to under drawing state `s` and the
// primitive in use (part of refreshing the drawing state).
struct DrawState;
PrimFunction triangleDrawer(const DrawState& s);

// Vertex preparation for the rasterisers.
void clipVertex(Vertex* v);
void clipVertexT(Vertex* v);
void STQtoUV(Vertex* v);
