// Routes of the non-RAM areas: the I/O register area with its watched DMA
// register block, the GS privileged registers (held by the GS module) and the
// read-only BIOS area.
#include <cstdio>
#include "cpu/r5900.h"
#include "memory/block_access.h"
#include "memory/device_routes.h"
#include "memory/r5900_memory.h"
#include "shell/zolv_config.h"

using namespace blockaccess;

namespace {

constexpr uint64_t DMA_BLOCK_START = 0x8000;

inline uint64_t sum(uint64_t base, int32_t offset) { return base + uint64_t(int64_t(offset)); }

void refuse(const char* line) {
    printf("%s", line);
    MipsCpu.runMode = 1;
}

void keepDmaAccess(uint64_t, uint64_t) {}
void ignoreGsWrite32(uint32_t, uint32_t) {}
void ignoreGsWrite64(uint32_t, uint32_t, uint32_t) {}
uint32_t zeroGsRead32(uint32_t) { return 0; }
uint64_t zeroGsRead64(uint32_t) { return 0; }

constexpr MipsDeviceRoutesRecord unconnected = {keepDmaAccess, keepDmaAccess, ignoreGsWrite32,
                                                ignoreGsWrite64, zeroGsRead32, zeroGsRead64};

}  // namespace

MipsDeviceRoutesRecord MipsDeviceRoutes = unconnected;

void MipsDisconnectDevices() { MipsDeviceRoutes = unconnected; }

void MipsSpecialMemWrite(uint8_t* block, Quad value, dataType type, uint64_t base, int32_t offset) {
    const uint64_t off = sum(base, offset) & 0xFFFF;
    if (type == DT_DW) put<uint64_t>(block, off, value.lo);
    else if (type == DT_W) put<uint32_t>(block, off, value.lo);
    else refuse("MemSpecial:Write DataType Not Handled\n");

    // The DMA controller sees every store into its block, refused widths
    // included, and reacts before the guest's store instruction completes.
    if (off >= DMA_BLOCK_START) MipsDeviceRoutes.dmaStored(off, value.lo);
}

void MipsSpecialMemRead(uint8_t* block, Quad* dest, dataType type, uint64_t base, int32_t offset) {
    const uint64_t off = sum(base, offset) & 0xFFFF;
    if (type == DT_DW) dest->lo = get<uint64_t>(block, off);
    else if (type == DT_W) dest->lo = get<uint32_t>(block, off);
    else refuse("MemSpecial:Read DataType Not Handled\n");

    if (off >= DMA_BLOCK_START) MipsDeviceRoutes.dmaLoaded(off, dest->lo);
}

void MipsGSAreaMemWrite(uint8_t*, Quad value, dataType type, uint64_t base, int32_t offset) {
    const uint32_t reg = uint32_t(sum(base, offset));
    if (type == DT_DW) {
        if (debug_gs == 1)
            printf("%8.8llx: GSwrite64 at %lx with %llx\n", (unsigned long long)MipsCpu.pc,
                   (unsigned long)reg, (unsigned long long)value.lo);
        MipsDeviceRoutes.gsWrite64(reg, uint32_t(value.lo), uint32_t(value.lo >> 32));
    } else if (type == DT_W) {
        if (debug_gs == 1)
            printf("%8.8llx: GSwrite32 at %lx with %llx\n", (unsigned long long)MipsCpu.pc,
                   (unsigned long)reg, (unsigned long long)value.lo);
        MipsDeviceRoutes.gsWrite32(reg, uint32_t(value.lo));
    } else {
        refuse("MemGSArea:Write DataType Not Handled\n");
    }
}

void MipsGSAreaMemRead(uint8_t*, Quad* dest, dataType type, uint64_t base, int32_t offset) {
    const uint64_t address = sum(base, offset);
    const uint32_t reg = uint32_t(address);
    if (type == DT_DW) {
        dest->lo = MipsDeviceRoutes.gsRead64(reg);
        if (debug_gs == 1)
            printf("%8.8llx: GSread64 at %llx with %llx\n", (unsigned long long)MipsCpu.pc,
                   (unsigned long long)address, (unsigned long long)dest->lo);
    } else if (type == DT_W) {
        dest->lo = MipsDeviceRoutes.gsRead32(reg);
        if (debug_gs == 1)
            printf("%8.8llx: GSread32 at %llx with %llx\n", (unsigned long long)MipsCpu.pc,
                   (unsigned long long)address, (unsigned long long)dest->lo);
    } else {
        refuse("MemGSArea:Read DataType Not Handled\n");
    }
}

void MipsBiosAreaMemRead(uint8_t* block, Quad* dest, dataType type, uint64_t base, int32_t offset) {
    const uint64_t off = sum(base, offset) & 0x3FFFFF;
    if (type == DT_W) dest->lo = get<uint32_t>(block, off);
    else if (type == DT_B) dest->lo = get<uint8_t>(block, off);
    else refuse("MemBIOS:Read DataType Not Handled\n");
}
