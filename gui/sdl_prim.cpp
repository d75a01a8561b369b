// Minimal body until line drawing is built.
#include "gui/sdl_prim.h"

void SDL_drawLine_TG(SDL_Surface*, int32_t, int32_t, int32_t, int32_t, uint32_t, uint8_t, int32_t) {}
