// The DMA controller's state: the last accesses to its register block, its
// copy of the channel registers, the completion handlers the guest registered
// and the transfer counters. The DMA-side kernel calls share this record with
// the controller.
#pragma once
#include <cstdint>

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
    uint32_t end;        // just after the handler's first jr ra; 0 = none registered
    uint64_t returnPc;   // where the guest resumes once the handler returned
};

constexpr int DMA_CHANNELS = 10;

struct DmaStateRecord {
    DmaRegAccess lastDmaWrite;
    DmaRegAccess lastDmaRead;
    DmaChannelRegs dmaChannel[DMA_CHANNELS];   // only channels 2 and 5 are served
    DmacHandler dmacHandler[DMA_CHANNELS];
    uint64_t dmaTransferCount;                  // channel-2 starts since start-up
};

extern DmaStateRecord DmaState;

// Channel-2 starts since the process began; never reset.
extern uint64_t nb_dma_transfert;

// Where channel 2 hands its GIF quadwords: the GS module's GSgifTransfer,
// unless a test or a fuzz target puts a recorder in its place.
using DmaGifSink = void (*)(uint32_t* data, uint32_t quadCount);
extern DmaGifSink dmaGifSink;
