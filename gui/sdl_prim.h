// One-pixel straight lines into an SDL surface.
#pragma once
#include <cstdint>
#include <SDL/SDL.h>

constexpr int32_t SDL_TG_ALPHA = 1;      // blend with alpha
constexpr int32_t SDL_TG_ANTIALIAS = 2;  // blend the two minor-axis neighbours
constexpr int32_t SDL_TG_LOCK = 8;       // lock the surface around the drawing

void SDL_drawLine_TG(SDL_Surface* surface, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                     uint32_t colour, uint8_t alpha, int32_t flags);
