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

// How a kick goes for the type of the primitive in use: the number of queued
// vertices that completes a primitive (primTableC of the type, always 0 to 3,
// so that primC stays below 3 between kicks whatever it holds) and what
// completes it: draw it, unless `draw` is false (XYZF3, XYZ3) or norender is
// set, then step the queue by the type's rule. GSwrite renews it after each
// write of a register other than the vertex registers (any of which might
// change the type or the record in use), GSinit once the record is chosen.
using KickCompletion = void (*)(bool draw);
struct KickRule {
    int32_t vertices;
    KickCompletion complete;
};
extern KickRule kick;
extern const KickCompletion kickCompletions[8];
inline void renewKick() {
    const int32_t type = prim ? prim->type & 7 : 0;
    kick = {primTableC[type], kickCompletions[type]};
}

// Called by GSwrite once an XYZ write has stored x, y, z (and f) in slot
// primC; `draw` is true for XYZF2/XYZ2. Inline: it runs on every vertex.
inline void vertexKick(bool draw) {
    if (++primC >= kick.vertices) kick.complete(draw);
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
