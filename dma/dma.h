// The DMA controller: reacts to the guest's accesses to the DMA register
// block. Channel 2 (GIF) moves packets from main RAM to the GS module, in
// normal or chain mode; channel 5 (SIF0) is acknowledged without moving data;
// D_STAT decides which channels' completion handlers are enabled.
#pragma once
#include <cstdint>

// Handles the pending store (decodes the register, may start a transfer) and
// traces the pending load. Runs inside every store into the block, once per
// run-procedure turn, and around the D_STAT update of _EnableDmac.
void DmaUpdate();

// The register copy of one channel, on standard output.
void DmaPrintChannelInfo(uint8_t channel);

// The memory map's routes into the controller: a store is recorded and
// handled at once, a load is recorded for the next DmaUpdate's trace.
void DmaRegisterStored(uint64_t regOffset, uint64_t value);
void DmaRegisterLoaded(uint64_t regOffset, uint64_t value);
