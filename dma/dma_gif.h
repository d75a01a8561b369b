// Channel 2's transfers: a normal block or a chain of DMA tags from main RAM,
// handed to the GS module in place.
#pragma once

// The data a start of channel 2 moves, by the mode in the low byte of CHCR.
void DmaTransferChannel2();
