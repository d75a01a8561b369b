// Sprites: axis-aligned rectangles from a start corner (inclusive) to an end
// corner (exclusive), plain, depth-tested or textured one texel per pixel
// (32-bit texels modulated by the current colour, 8- and 4-bit ones through
// the CLUT). The corners come clamped into the clip window.
#pragma once
#include "gs/gs_state.h"

void drawSprite(const Vertex* v);
void drawSprite_Z(const Vertex* v);
void drawSpriteT(const Vertex* v);
