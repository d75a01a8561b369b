// The DMA controller: reacts to stores into the DMA register block.
#pragma once
#include <cstdint>

extern uint64_t nb_dma_transfert;
void DmaUpdate();
