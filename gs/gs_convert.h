// Frame converters: the displayed rectangle of a frame buffer in local memory
// turned into the pixels of an output surface at 15, 16, 24 or 32 bits, either
// centred at its own size or stretched over the whole output.
#pragma once
#include <cstdint>
#include "gs/gs_state.h"

// Where the pixels go. `w` and `h` are the surface's own size and `pitch` its
// row length in bytes: no converter writes outside them, whatever the
// configured output size says.
struct BlitOutput {
    uint8_t* pixels;
    int32_t pitch;
    int32_t w, h;
};

// Where they come from: local memory, the first word of the shown frame
// buffer and its width in pixels. Word indexes wrap at the end of local
// memory, as every other access of the module does.
struct BlitSource {
    const uint32_t* vram;
    uint32_t base;
    int32_t fbw;
};

// `rect` is the display rectangle inside the frame buffer; `width` and
// `height` the configured output size, which positions (centred forms) or
// scales (stretched forms) the picture.
using ScrBlitFunction = void (*)(const BlitOutput& out, const BlitSource& src, const DisplayMode& rect,
                                 int32_t width, int32_t height);

void ScrBlit15(const BlitOutput&, const BlitSource&, const DisplayMode&, int32_t, int32_t);
void ScrBlit16(const BlitOutput&, const BlitSource&, const DisplayMode&, int32_t, int32_t);
void ScrBlit24(const BlitOutput&, const BlitSource&, const DisplayMode&, int32_t, int32_t);
void ScrBlit32(const BlitOutput&, const BlitSource&, const DisplayMode&, int32_t, int32_t);
void ScrBlit15S(const BlitOutput&, const BlitSource&, const DisplayMode&, int32_t, int32_t);
void ScrBlit16S(const BlitOutput&, const BlitSource&, const DisplayMode&, int32_t, int32_t);
void ScrBlit24S(const BlitOutput&, const BlitSource&, const DisplayMode&, int32_t, int32_t);
void ScrBlit32S(const BlitOutput&, const BlitSource&, const DisplayMode&, int32_t, int32_t);

// Channel masks of a surface laid out as the converters of `depth` write it
// (red highest; alpha in byte 3 at 32 bits). False for other depths.
struct ScrBlitMasks { uint32_t r, g, b, a; };
bool ScrBlitMasksFor(int32_t depth, ScrBlitMasks& masks);

// The converter for a depth (15, 16, 24, 32), stretched or centred; none for
// any other depth.
ScrBlitFunction ScrBlitFor(int32_t depth, bool stretch);
