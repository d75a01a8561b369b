// Minimal body until the DMA controller is built: stores into the DMA register
// block are accepted and forgotten.
#include "dma/dma.h"
#include "kernel/ps2bios.h"

uint64_t nb_dma_transfert = 0;

void DmaUpdate() {
    Ps2Bios.lastDmaWrite.pending = 0;
    Ps2Bios.lastDmaRead.pending = 0;
}
