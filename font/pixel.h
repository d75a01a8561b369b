// Raw pixels of an SDL surface of 1 to 4 bytes a pixel: the one reader and
// writer the font's glyph work and the GUI's lines share. The pixels must be
// reachable (a locked or lock-free surface) and the point on the surface:
// callers check the bounds, these only move bytes.
#pragma once
#include <cstdint>
#include <SDL/SDL.h>

inline uint8_t* PixelAddress(SDL_Surface* s, int x, int y) {
    return static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
}

// The stored value; a 3-byte pixel as its bytes in memory order, low first.
// Surfaces of any other depth read as 0.
inline uint32_t ReadRawPixel(SDL_Surface* s, int x, int y) {
    const uint8_t* p = PixelAddress(s, x, y);
    switch (s->format->BytesPerPixel) {
    case 1: return *p;
    case 2: return *reinterpret_cast<const uint16_t*>(p);
    case 3: return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16;
    case 4: return *reinterpret_cast<const uint32_t*>(p);
    default: return 0;
    }
}

// Stores the low bytes of `pixel`; other depths are left alone.
inline void WriteRawPixel(SDL_Surface* s, int x, int y, uint32_t pixel) {
    uint8_t* p = PixelAddress(s, x, y);
    switch (s->format->BytesPerPixel) {
    case 1: *p = uint8_t(pixel); break;
    case 2: *reinterpret_cast<uint16_t*>(p) = uint16_t(pixel); break;
    case 3:
        p[0] = uint8_t(pixel);
        p[1] = uint8_t(pixel >> 8);
        p[2] = uint8_t(pixel >> 16);
        break;
    case 4: *reinterpret_cast<uint32_t*>(p) = pixel; break;
    default: break;
    }
}
