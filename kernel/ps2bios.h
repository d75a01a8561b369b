// The state of the emulated kernel services: the DMA-completion handler being
// run and the registers it interrupted, and the semaphore table. The DMA
// controller's own state (register copies, registered handlers, counters)
// lives with it, in dma/dma_state.h.
#pragma once
#include <cstdint>
#include "memory/quad.h"

struct SemaRecord {
    uint64_t address;
    uint16_t count, maxCount, initCount;
};

struct Ps2BiosRecord {
    int16_t runningHandler;      // 5 while the channel-5 handler runs, -1 once returned
    Quad savedRegs[34];          // gpr (r0-r31, HI, LO) when the handler started
    uint8_t semaCount;
    SemaRecord sema[32];
};

extern Ps2BiosRecord Ps2Bios;
