// The drawing state record and its refresh.
#include "gs/gs_draw_state.h"
#include <algorithm>
#include "gs/gs_prim.h"

// Rebuilds the one shared drawing record from the current register records; the flag starts true,
// so the first use fills it.
DrawState drawState;
bool drawStateStale = true;

void refreshDrawState() {
    DrawState& s = drawState;
    s.clip = currentClipWindow();
    s.clipUntextured = s.clip;
    s.clipUntextured.y1 = std::min(s.clip.y1, UNTEXTURED_LAST_ROW);
    s.fbp = gsfb->fbp;
    s.zbp = zbuf->zbp;
    s.fbw = gsfb->fbw;
    // With fbp 0, fbw 640, y1 447 and x1 639 this gives 286719.
    s.untexturedLastWord = s.fbp + int64_t(s.clipUntextured.y1) * s.fbw + s.clipUntextured.x1;
    s.ofx = offset->ofx;
    s.ofy = offset->ofy;
    s.writer = selectDrawPixel();
    s.alphaZeroPasses = alphaPassesFor(s.writer, 0);
    // Set last, since triangleDrawer is handed the record filled in above.
    s.triangle = triangleDrawer(s);
    drawStateStale = false;
}
