// What the triangle drawers need to know about the current context before
// their first pixel: the clip window, the buffer bases, the alpha test's
// writer and whether a row may run past the end of local memory. Worked out
// from the registers once after they change instead of for every triangle.
//
// Any write that can change an input (every general register but the vertex
// registers, a context switch, the module's start) marks the record stale;
// currentDrawState() brings it up to date before handing it out. Code that
// edits the register records directly, as some tests do, must call
// markDrawStateStale() afterwards.
#pragma once
#include <cstdint>
#include "gs/gs_pixel.h"

struct DrawState {
    ClipWindow clip;             // scissor cut to the frame, bounds inclusive
    ClipWindow clipUntextured;   // the same, no row below UNTEXTURED_LAST_ROW
    // Frame and Z buffer bases in words and the width both use.
    int64_t fbp, zbp, fbw;
    // Word index (not wrapped) of the last frame word an untextured
    // primitive can write: the bottom right corner of clipUntextured.
    int64_t untexturedLastWord;
    int32_t ofx, ofy;            // drawing offset
    int32_t writer;              // drawPixelT index the current TEST selects
    bool alphaZeroPasses;        // whether a colour with alpha 0 passes that test
    // What a triangle of the primitive in use is handed to, queue and all.
    void (*triangle)(Vertex* queue);
};

extern DrawState drawState;
extern bool drawStateStale;

inline void markDrawStateStale() { drawStateStale = true; }

// Recomputes drawState from the current context's and primitive's records
// and points drawPixel at its writer.
void refreshDrawState();

inline const DrawState& currentDrawState() {
    if (drawStateStale) refreshDrawState();
    return drawState;
}

// Whether an untextured row of the current window, with `spare` more words
// after its last one, can pass the end of local memory.
inline bool untexturedRowsPassEnd(const DrawState& s, int64_t spare = 0) {
    return s.untexturedLastWord + spare >= int64_t(VRAM_WORDS);
}
