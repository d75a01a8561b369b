// Vertex queue and primitive assembly: the vertex kick that the XYZ register
// writes end in, the per-type primitive table and the primitive functions.
#pragma once
#include <cstdint>
#include "gs/gs_state.h"

// Called by GSwrite once an XYZ write has stored x, y, z (and f) in slot
// primC. `draw` is true for XYZF2/XYZ2 and false for XYZF3/XYZ3, which step
// the queue without drawing.
void vertexKick(bool draw);

// Queue steps after a completed primitive: strips drop the oldest vertex,
// fans drop the second and keep the first.
void stepGSvertex();
void stepGSfanvertex();

// One function per primitive type; each takes the queue (gsvertex).
using PrimFunction = void (*)(Vertex* queue);
extern PrimFunction primTable[8];
extern const int32_t primTableC[8];   // vertices per primitive of each type

void primPoint(Vertex* queue);
void primLine(Vertex* queue);
void primTriangle(Vertex* queue);
void primSprite(Vertex* queue);
void primNull(Vertex* queue);

// Vertex preparation for the rasterisers.
void clipVertex(Vertex* v);
void clipVertexT(Vertex* v);
void STQtoUV(Vertex* v);
