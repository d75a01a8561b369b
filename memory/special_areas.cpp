// Routes of the non-RAM areas: the I/O register area with its watched DMA
// register block, the GS privileged registers (held by the GS module) and the
// read-only BIOS area.
#include <cstdio>
#include "memory/block_access.h"
#include "memory/device_routes.h"
#include "memory/r5900_memory.h"
#include "memory/services.h"
#include "memory/emulator_flags.h"

using namespace blockaccess;

namespace {

constexpr uint64_t DMA_BLOCK_START = 0x8000;

// Keeps all 64 bits of the sum; each route then masks or cuts it to the range it needs.
inline uint64_t sum(uint64_t base, int32_t offset) { return base + uint64_t(int64_t(offset)); }

// Prints the line as text, not as a format, and returns 0 so that a route can hand the refusal
// straight back.
uint8_t refuse(const char* line, uint64_t address) {
    printf("%s", line);
    Services.pauseForAccess(uint32_t(address));
    return 0;
}

// Serves both DMA slots: the backing block has already taken or supplied the value, so nothing is
// left to do.
void keepDmaAccess(uint64_t, uint64_t) {}
void ignoreGsWrite32(uint32_t, uint32_t) {}
void ignoreGsWrite64(uint32_t, uint32_t, uint32_t) {}
uint32_t zeroGsRead32(uint32_t) { return 0; }
uint64_t zeroGsRead64(uint32_t) { return 0; }

// The order must follow the fields of MipsDeviceRoutesRecord.
constexpr MipsDeviceRoutesRecord unconnected = {keepDmaAccess, keepDmaAccess, ignoreGsWrite32,
                                                ignoreGsWrite64, zeroGsRead32, zeroGsRead64};

}  // namespace

MipsDeviceRoutesRecord MipsDeviceRoutes = unconnected;

void MipsDisconnectDevices() { MipsDeviceRoutes = unconnected; }

// The low 16 bits pick the place in the block: 0x1000A000 becomes 0xA000, which is past 0x8000 and
// so also goes to the DMA route. That route gets the whole of lo, even after a 32-bit store.
uint8_t MipsSpecialMemWrite(uint8_t* block, Quad value, dataType type, uint64_t base, int32_t offset) {
    const uint64_t off = sum(base, offset) & 0xFFFF;
    uint8_t served = 1;
    if (type == DT_DW) put<uint64_t>(block, off, value.lo);
    else if (type == DT_W) put<uint32_t>(block, off, value.lo);
    else served = refuse("MemSpecial:Write DataType Not Handled\n", sum(base, offset));

    // The DMA controller sees every store into its block, refused widths
    // included, and reacts before the guest's store instruction completes.
    if (off >= DMA_BLOCK_START) MipsDeviceRoutes.dmaStored(off, value.lo);
    return served;
}

uint8_t MipsSpecialMemRead(uint8_t* block, Quad* dest, dataType type, uint64_t base, int32_t offset) {
    const uint64_t off = sum(base, offset) & 0xFFFF;
    uint8_t served = 1;
    if (type == DT_DW) dest->lo = get<uint64_t>(block, off);
    else if (type == DT_W) dest->lo = get<uint32_t>(block, off);
    else served = refuse("MemSpecial:Read DataType Not Handled\n", sum(base, offset));

    // Called after the load so that the device sees the value read. It receives a copy and cannot
    // change what the guest gets.
    if (off >= DMA_BLOCK_START) MipsDeviceRoutes.dmaLoaded(off, dest->lo);
    return served;
}

// The block parameter is unnamed because nothing is kept here: the value goes to the GS routes,
// and until those are connected it is dropped.
uint8_t MipsGSAreaMemWrite(uint8_t*, Quad value, dataType type, uint64_t base, int32_t offset) {
    const uint32_t reg = uint32_t(sum(base, offset));
    if (type == DT_DW) {
        if (debug_gs == 1)
            printf("%8.8llx: GSwrite64 at %lx with %llx\n", (unsigned long long)Services.cpuPc(),
                   (unsigned long)reg, (unsigned long long)value.lo);
        // The 64-bit value travels as two words, low first: 0x1122334455667788 is passed as
        // 0x55667788 and 0x11223344.
        MipsDeviceRoutes.gsWrite64(reg, uint32_t(value.lo), uint32_t(value.lo >> 32));
    } else if (type == DT_W) {
        if (debug_gs == 1)
            printf("%8.8llx: GSwrite32 at %lx with %llx\n", (unsigned long long)Services.cpuPc(),
                   (unsigned long)reg, (unsigned long long)value.lo);
        MipsDeviceRoutes.gsWrite32(reg, uint32_t(value.lo));
    } else {
        return refuse("MemGSArea:Write DataType Not Handled\n", reg);
    }
    return 1;
}

uint8_t MipsGSAreaMemRead(uint8_t*, Quad* dest, dataType type, uint64_t base, int32_t offset) {
    const uint64_t address = sum(base, offset);
    const uint32_t reg = uint32_t(address);
    if (type == DT_DW) {
        // Read once into dest and traced from there, so that switching the trace on causes no
        // second device read.
        dest->lo = MipsDeviceRoutes.gsRead64(reg);
        if (debug_gs == 1)
            printf("%8.8llx: GSread64 at %llx with %llx\n", (unsigned long long)Services.cpuPc(),
                   (unsigned long long)address, (unsigned long long)dest->lo);
    } else if (type == DT_W) {
        dest->lo = MipsDeviceRoutes.gsRead32(reg);
        if (debug_gs == 1)
            printf("%8.8llx: GSread32 at %llx with %llx\n", (unsigned long long)Services.cpuPc(),
                   (unsigned long long)address, (unsigned long long)dest->lo);
    } else {
        return refuse("MemGSArea:Read DataType Not Handled\n", address);
    }
    return 1;
}

// The mask folds the three BIOS windows onto one block: 0x1FC00010, 0x9FC00010 and 0xBFC00010 all
// give offset 0x10. Only 32-bit and 8-bit loads are served, both zero-extended.
uint8_t MipsBiosAreaMemRead(uint8_t* block, Quad* dest, dataType type, uint64_t base, int32_t offset) {
    const uint64_t off = sum(base, offset) & 0x3FFFFF;
    if (type == DT_W) dest->lo = get<uint32_t>(block, off);
    else if (type == DT_B) dest->lo = get<uint8_t>(block, off);
    else return refuse("MemBIOS:Read DataType Not Handled\n", sum(base, offset));
    return 1;
}
