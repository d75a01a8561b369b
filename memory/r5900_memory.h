// Guest memory: the four host blocks, the guest address map, the typed
// accessors and the routes of the special, GS and BIOS areas.
#pragma once
#include <cstdint>
#include "memory/address_map.h"
#include "memory/quad.h"

constexpr uint32_t MAIN_RAM_SIZE = 0x2000000;      // 32 MB
constexpr uint32_t SPECIAL_AREA_SIZE = 0x10000;    // 64 KB
constexpr uint32_t GS_AREA_SIZE = 0x10C0;          // 4288 bytes
constexpr uint32_t BIOS_AREA_SIZE = 0x400000;      // 4 MB

// Zero bytes allocated after each block: the windows test only the first byte
// of an access, so a 16-byte access starting in the last byte of a region ends
// here instead of outside the host block.
constexpr uint32_t MEMORY_SPARE_BYTES = 16;

extern uint8_t* MipsMemory;
extern uint8_t* SpecialAreaMemory;
extern uint8_t* GSAreaMemory;
extern uint8_t* BiosMemory;

uint8_t MipsMemoryAlloc();
uint8_t MipsSpecialAreaMemoryAlloc();
uint8_t MipsGSAreaMemoryAlloc();
uint8_t MipsBiosMemoryAlloc();
void FreeAllMemory();

// The host byte of a plain-RAM address (see MipsIsPlainRam).
inline uint8_t* MipsRamAt(uint32_t address) { return MipsMemory + MipsRamOffset(address); }

// Both return 1 when the access was served and 0 when it was refused (the
// refusal has then been reported and the CPU asked to pause).
uint8_t MipsMemoryWrite(Quad value, dataType type, uint64_t base, int32_t offset);
uint8_t MipsMemoryRead(Quad* dest, dataType type, uint64_t base, int32_t offset);

// Typed accessors: little-endian, unaligned, offset = low 32 bits.
void MipsMemoryWriteDW(uint8_t* block, uint64_t offset, uint64_t value);
void MipsMemoryWriteW(uint8_t* block, uint64_t offset, uint64_t value);
void MipsMemoryWriteHW(uint8_t* block, uint64_t offset, uint64_t value);
void MipsMemoryWriteB(uint8_t* block, uint64_t offset, uint64_t value);
void MipsMemoryReadDQ(uint8_t* block, uint64_t offset, Quad* dest);
void MipsMemoryReadDW(uint8_t* block, uint64_t offset, Quad* dest);
void MipsMemoryReadW(uint8_t* block, uint64_t offset, Quad* dest);
void MipsMemoryReadHW(uint8_t* block, uint64_t offset, Quad* dest);
void MipsMemoryReadB(uint8_t* block, uint64_t offset, Quad* dest);

// Routes of the non-RAM areas, given the unreduced base and offset.
// Each returns 1 when served, 0 when the width was refused.
uint8_t MipsSpecialMemWrite(uint8_t* block, Quad value, dataType type, uint64_t base, int32_t offset);
uint8_t MipsSpecialMemRead(uint8_t* block, Quad* dest, dataType type, uint64_t base, int32_t offset);
uint8_t MipsGSAreaMemWrite(uint8_t* block, Quad value, dataType type, uint64_t base, int32_t offset);
uint8_t MipsGSAreaMemRead(uint8_t* block, Quad* dest, dataType type, uint64_t base, int32_t offset);
uint8_t MipsBiosAreaMemRead(uint8_t* block, Quad* dest, dataType type, uint64_t base, int32_t offset);
