// Minimal bodies until guest memory is built: allocation reports success.
#include "memory/r5900_memory.h"

uint8_t* MipsMemory = nullptr;
uint8_t* SpecialAreaMemory = nullptr;
uint8_t* GSAreaMemory = nullptr;
uint8_t* BiosMemory = nullptr;

uint8_t MipsMemoryAlloc() { return 1; }
uint8_t MipsSpecialAreaMemoryAlloc() { return 1; }
uint8_t MipsGSAreaMemoryAlloc() { return 1; }
uint8_t MipsBiosMemoryAlloc() { return 1; }
void FreeAllMemory() {}
void MipsMemoryWrite(Quad, dataType, uint64_t, int32_t) {}
void MipsMemoryRead(Quad*, dataType, uint64_t, int32_t) {}
