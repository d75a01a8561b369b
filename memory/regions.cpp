// The four host blocks behind the guest address map: allocation and release.
#include <cstdlib>
#include "memory/r5900_memory.h"
#include "memory/services.h"

uint8_t* MipsMemory = nullptr;
uint8_t* SpecialAreaMemory = nullptr;
uint8_t* GSAreaMemory = nullptr;
uint8_t* BiosMemory = nullptr;

// Zero-filled so that a guest never sees what the host left in the block;
// an allocation made twice keeps the first block instead of leaking it.
static uint8_t allocBlock(uint8_t*& block, uint32_t size, const char* okLine, const char* koLine) {
    if (!block) block = static_cast<uint8_t*>(calloc(size_t(size) + MEMORY_SPARE_BYTES, 1));
    Services.log(block ? okLine : koLine);
    return block != nullptr;
}

uint8_t MipsMemoryAlloc() {
    return allocBlock(MipsMemory, MAIN_RAM_SIZE, "R5900:Allocation Main Memory 32 Mbits...OK",
                      "R5900:Allocation Main Memory 32 Mbits...KO");
}

uint8_t MipsSpecialAreaMemoryAlloc() {
    return allocBlock(SpecialAreaMemory, SPECIAL_AREA_SIZE,
                      "R5900:Allocation Special Memory 64 kbytes... OK",
                      "R5900:Allocation Special Memory 64 kbytes... KO");
}

uint8_t MipsGSAreaMemoryAlloc() {
    return allocBlock(GSAreaMemory, GS_AREA_SIZE,
                      "RR5900:Allocation GS Register Memory 4288 bytes... OK",
                      "RR5900:Allocation GS Register Memory 4288 bytes... kO");
}

uint8_t MipsBiosMemoryAlloc() {
    return allocBlock(BiosMemory, BIOS_AREA_SIZE, "R5900:Allocation BIOS Memory 4 M bytes... OK ",
                      "R5900:Allocation BIOS Memory 4 M bytes... KO ");
}

static void freeBlock(uint8_t*& block) {
    free(block);
    block = nullptr;
}

void FreeAllMemory() {
    freeBlock(MipsMemory);
    freeBlock(SpecialAreaMemory);
    freeBlock(GSAreaMemory);
    freeBlock(BiosMemory);
    Services.memoryReleased();
    Services.log("FreeMemory: Main - SpecialArea - GS Register - Bios");
}
