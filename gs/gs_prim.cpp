// Vertex queue and primitive assembly: the kick, the queue steps, and the
// primitive functions that prepare their vertices for the rasterisers.
// Triangles and lines keep their vertices where they are and are clipped
// pixel by pixel; only sprites, being axis-aligned, clamp their corners.
#include "gs/gs_prim.h"
#include <algorithm>
#include <array>
#include <cmath>
#include "gs/gs_draw_state.h"
#include "gs/gs_line.h"
#include "gs/gs_pixel.h"
#include "gs/gs_sprite.h"
#include "gs/gs_triangle.h"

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

// The primitive function changes no register: the type it was called for
// is still the type whose rule steps the queue.
template <int32_t TYPE>
void completeAs(bool draw) {
    if (draw && norender == 0) primTable[TYPE](gsvertex);
    if constexpr (TYPE == 2 || TYPE == 4) stepGSvertex();
    else if constexpr (TYPE == 5) stepGSfanvertex();
    else primC = 0;
}

const KickCompletion kickCompletions[8] = {completeAs<0>, completeAs<1>, completeAs<2>, completeAs<3>,
                                           completeAs<4>, completeAs<5>, completeAs<6>, completeAs<7>};
KickRule kick = {primTableC[0], completeAs<0>};

// ---------------------------------------------------------------------------
// Vertex preparation

namespace {

// The private copies a primitive works on, with the drawing offset removed.
template <size_t N>
std::array<Vertex, N> prepared(const Vertex* queue) {
    std::array<Vertex, N> out;
    for (size_t i = 0; i < N; i++) {
        out[i] = queue[i];
        out[i].x -= offset->ofx;
        out[i].y -= offset->ofy;
    }
    return out;
}

// Texel coordinates from S, T, Q are held to this range: far beyond any
// texture, and small enough that their 16.16 forms and the differences
// between two of them stay inside 32 bits in the rasteriser.
constexpr double STQ_LIMIT = 16384.0;

int32_t texelFromRatio(double texel) {
    if (std::isnan(texel)) return 0;
    return int32_t(std::clamp(texel, -STQ_LIMIT, STQ_LIMIT - 1.0));
}

inline void clampTo(int32_t& value, int32_t low, int32_t high) {
    if (value < low) value = low;
    if (value > high) value = high;
}

}  // namespace

// A sprite's corners are clamped into the clip window taken as a half-open
// rectangle: the scissor's and the frame's last column and row are included,
// so either corner may end up one past them. An end corner there still
// covers the last column; a start corner there covers nothing.
void clipVertex(Vertex* v) {
    clampTo(v->x, scissor->x0, scissor->x1 + 1);
    clampTo(v->y, scissor->y0, scissor->y1 + 1);
    clampTo(v->x, 0, gsfb->fbw);
    clampTo(v->y, 0, gsfb->fbh);
    if (v->y > UNTEXTURED_LAST_ROW + 1) v->y = UNTEXTURED_LAST_ROW + 1;
}

// As clipVertex, but a corner moved onto the scissor rectangle takes its
// texel coordinates along, so texels stay one per pixel; no row limit.
void clipVertexT(Vertex* v) {
    const int32_t xEnd = scissor->x1 + 1, yEnd = scissor->y1 + 1;
    if (v->x < scissor->x0) {
        v->u += scissor->x0 - v->x;
        v->x = scissor->x0;
    } else if (v->x > xEnd) {
        v->u -= v->x - xEnd;
        v->x = xEnd;
    }
    if (v->y < scissor->y0) {
        v->v += scissor->y0 - v->y;
        v->y = scissor->y0;
    } else if (v->y > yEnd) {
        v->v -= v->y - yEnd;
        v->y = yEnd;
    }
    clampTo(v->x, 0, gsfb->fbw);
    clampTo(v->y, 0, gsfb->fbh);
    clampTo(v->u, 0, gsfb->fbw);
    clampTo(v->v, 0, gsfb->fbh);
}

void STQtoUV(Vertex* v) {
    if (v->q == 0.0f) {
        v->u = 0;
        v->v = 0;
        return;
    }
    const double q = v->q;
    v->u = texelFromRatio((double(v->s) / q) * tex0->tw);
    v->v = texelFromRatio((double(v->t) / q) * tex0->th);
}

// ---------------------------------------------------------------------------
// Primitives

void primPoint(Vertex* queue) {
    const Vertex p = prepared<1>(queue)[0];
    const ClipWindow clip = currentClipWindow();
    if (p.x < clip.x0 || p.x > clip.x1 || p.y < clip.y0 || p.y > clip.y1) return;
    vRamUL[pixelWord(gsfb->fbp, p.x, p.y)] = rgba;
}

void primLine(Vertex* queue) {
    const std::array<Vertex, 2> v = prepared<2>(queue);
    if (prim->iip == 1) drawLineG(v.data());
    else drawLineF(v.data());
}

// Textured triangles draw copies of the queue with the offset off and the
// texture coordinates in texels.
static void texturedTriangle(Vertex* queue) {
    std::array<Vertex, 3> v = prepared<3>(queue);
    if (prim->fst == 0)
        for (Vertex& p : v) STQtoUV(&p);
    const bool modulate = tex0->tfx == 0;
    if (prim->iip == 1) drawTriangleGT(v.data());
    else if (test->zte == 1) modulate ? drawTriangleFTModulate_Z(v.data()) : drawTriangleFTDecal_Z(v.data());
    else modulate ? drawTriangleFTModulate(v.data()) : drawTriangleFTDecal(v.data());
}

// Untextured rasterisers take the offset off as they read the queue.
PrimFunction triangleDrawer(const DrawState& s) {
    if (prim->tme == 1) return texturedTriangle;
    return untexturedQueueDrawer(s, prim->iip == 1, test->zte == 1);
}

void primTriangle(Vertex* queue) { currentDrawState().triangle(queue); }

void primSprite(Vertex* queue) {
    std::array<Vertex, 2> v = prepared<2>(queue);
    if (prim->tme == 0) {
        for (Vertex& p : v) clipVertex(&p);
        if (test->zte == 1) drawSprite_Z(v.data());
        else drawSprite(v.data());
        return;
    }
    for (Vertex& p : v) {
        if (prim->fst == 0) STQtoUV(&p);
        clipVertexT(&p);
    }
    drawSpriteT(v.data());
}

void primNull(Vertex*) {}
