// Minimal body until frame pacing and the speed meter are built.
#include "dma/gs_update.h"

void ComputeInstructionsPerSec() {}

void GSUpdate() {}
