// The typed accessors that other modules (kernel calls, the DMA controller)
// use on a block they have already resolved.
#include "memory/block_access.h"
#include "memory/r5900_memory.h"

using namespace blockaccess;

// The cast inside put drops the bits above each width, so WriteB of 0x1234 stores only 0x34 and
// leaves the neighbouring bytes alone.
void MipsMemoryWriteDW(uint8_t* block, uint64_t offset, uint64_t value) { put<uint64_t>(block, offset, value); }
void MipsMemoryWriteW(uint8_t* block, uint64_t offset, uint64_t value) { put<uint32_t>(block, offset, value); }
void MipsMemoryWriteHW(uint8_t* block, uint64_t offset, uint64_t value) { put<uint16_t>(block, offset, value); }
void MipsMemoryWriteB(uint8_t* block, uint64_t offset, uint64_t value) { put<uint8_t>(block, offset, value); }

// Bits 0-63 come from the lower address. The upper half's offset is cut to 32 bits again inside
// get, so a start of 0xFFFFFFF8 wraps to 0.
void MipsMemoryReadDQ(uint8_t* block, uint64_t offset, Quad* dest) {
    dest->lo = get<uint64_t>(block, offset);
    dest->hi = get<uint64_t>(block, uint32_t(offset) + 8ull);
}
// The loads from here down zero-extend into lo and leave hi as it was.
void MipsMemoryReadDW(uint8_t* block, uint64_t offset, Quad* dest) { dest->lo = get<uint64_t>(block, offset); }
void MipsMemoryReadW(uint8_t* block, uint64_t offset, Quad* dest) { dest->lo = get<uint32_t>(block, offset); }
void MipsMemoryReadHW(uint8_t* block, uint64_t offset, Quad* dest) { dest->lo = get<uint16_t>(block, offset); }
void MipsMemoryReadB(uint8_t* block, uint64_t offset, Quad* dest) { dest->lo = get<uint8_t>(block, offset); }
