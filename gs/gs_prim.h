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

// Called by GSwrite once an XYZ write has stored x, y, z (and f) in slot
// primC. `draw` is true for XYZF2/XYZ2 and false for XYZF3/XYZ3, which step
// the queue without drawing. Inline: it runs on every vertex.
inline void vertexKick(bool draw) {
    primC++;
    const int32_t type = prim->type & 7;
    if (primC < primTableC[type]) return;
    if (draw && norender == 0) primTable[type](gsvertex);
    switch (prim->type & 7) {
    case 2: case 4: stepGSvertex(); break;
    case 5: stepGSfanvertex(); break;
    default: primC = 0; break;
    }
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
