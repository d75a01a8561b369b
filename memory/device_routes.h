// The devices behind the special areas of the address map. Memory knows
// neither the DMA controller nor the GS module: the shell fills in these
// routes at start-up. Until it does, stores into the DMA block are only kept
// and the GS registers read as zero.
#pragma once
#include <cstdint>

struct MipsDeviceRoutesRecord {
    // A store into the DMA register block (offset 0x8000-0xFFFF of the special
    // area), after the backing store took it; the device reacts before the
    // guest's store completes.
    void (*dmaStored)(uint64_t regOffset, uint64_t value);
    // A load from the DMA register block, with the value it returned.
    void (*dmaLoaded)(uint64_t regOffset, uint64_t value);
    // The GS privileged registers, by their full guest address.
    void (*gsWrite32)(uint32_t address, uint32_t value);
    void (*gsWrite64)(uint32_t address, uint32_t low, uint32_t high);
    uint32_t (*gsRead32)(uint32_t address);
    uint64_t (*gsRead64)(uint32_t address);
};

extern MipsDeviceRoutesRecord MipsDeviceRoutes;

// Puts back the unconnected routes.
void MipsDisconnectDevices();
