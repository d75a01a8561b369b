/*
 * Keeps the DMA controller's shared state, zero at start-up, and its GIF sink.
 */
#include "dma/dma_state.h"
#include "gs/gs.h"

DmaStateRecord DmaState;
uint64_t nb_dma_transfert = 0;
DmaGifSink dmaGifSink = GSgifTransfer;
