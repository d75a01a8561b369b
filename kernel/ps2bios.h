// The state shared by the emulated kernel calls, the special-area routes and
// the DMA controller.
#pragma once
#include <cstdint>
#include "memory/quad.h"

struct DmaRegAccess {
    uint8_t pending;      // 1 = not yet handled by the DMA controller
    uint64_t regOffset;   // offset within the 64 KB special area
    uint64_t value;
};

struct DmaChannelRegs {
    uint64_t chcr, madr, qwc, tadr, asr0, asr1, sadr;
};

struct DmacHandler {
    uint8_t enabled;     // interrupt-mask bit of the last D_STAT store
    uint64_t start;      // first instruction of the handler
    uint32_t end;        // just after the handler's first jr ra
    uint64_t returnPc;   // where the guest resumes once the handler returned
};

struct SemaRecord {
    uint64_t address;
    uint16_t count, maxCount, initCount;
};

struct Ps2BiosRecord {
    DmaRegAccess lastDmaWrite;
    DmaRegAccess lastDmaRead;
    int16_t runningHandler;      // 5 while the channel-5 handler runs, -1 once returned
    Quad savedRegs[34];
    DmaChannelRegs dmaChannel[10];
    DmacHandler dmacHandler[10];
    uint8_t semaCount;
    SemaRecord sema[32];
    uint64_t dmaTransferCount;
};

extern Ps2BiosRecord Ps2Bios;
