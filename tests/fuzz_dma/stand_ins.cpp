// The GS module is not part of this target: channel 2's data goes to the
// target's own checker, so reaching the module itself is a fault.
#include <cstdint>
#include <cstdlib>
#include "gs/gs.h"

void GSgifTransfer(uint32_t*, uint32_t) { abort(); }
