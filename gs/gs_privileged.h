// Privileged-register side of the module (the stores and loads themselves are
// entry points in gs.h).
#pragma once

// Points gsmode and gsdspfb at the circuit PMODE shows and dBuf at its frame
// buffer.
void gsRefreshDisplay();
