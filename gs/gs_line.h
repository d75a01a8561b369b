// Lines: an integer midpoint walk from the start point up to, not including,
// the end point, in the current colour, each point clipped to the scissor
// rectangle and the frame.
#pragma once
#include "gs/gs_state.h"

void drawLineF(const Vertex* v);
void drawLineG(const Vertex* v);   // Gouraud lines are drawn flat as well
