// Vertex queue and primitive assembly. The queue is counted and stepped; the
// primitive functions do not draw anything yet.
#include "gs/gs_prim.h"

const int32_t primTableC[8] = {1, 2, 2, 3, 3, 3, 2, 0};
PrimFunction primTable[8] = {primPoint, primLine,     primLine,   primTriangle,
                             primTriangle, primTriangle, primSprite, primNull};

static void copySlot(Vertex& to, const Vertex& from) {
    to.x = from.x;
    to.y = from.y;
    to.z = from.z;
    to.f = from.f;
    if (prim->tme == 1 && prim->fst == 0) {
        to.s = from.s;
        to.t = from.t;
        to.q = from.q;
    }
    if (prim->tme == 1 && prim->fst == 1) {
        to.u = from.u;
        to.v = from.v;
    }
    if (prim->iip == 1) to.rgba = from.rgba;
}

void stepGSvertex() {
    primC--;
    for (int32_t i = 0; i < primC; i++) copySlot(gsvertex[i], gsvertex[i + 1]);
}

void stepGSfanvertex() {
    primC--;
    for (int32_t i = 1; i < primC; i++) copySlot(gsvertex[i], gsvertex[i + 1]);
}

void vertexKick(bool draw) {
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

// Not drawing yet.
void primPoint(Vertex*) {}
void primLine(Vertex*) {}
void primTriangle(Vertex*) {}
void primSprite(Vertex*) {}
void primNull(Vertex*) {}
void clipVertex(Vertex*) {}
void clipVertexT(Vertex*) {}
void STQtoUV(Vertex*) {}
