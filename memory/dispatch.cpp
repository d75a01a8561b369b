// The guest address map: MipsMemoryWrite and MipsMemoryRead decide which block
// an effective address names and move the value with the width's accessor.
#include <cstdio>
#include "memory/block_access.h"
#include "memory/code_watch.h"
#include "memory/r5900_memory.h"
#include "memory/services.h"

using namespace blockaccess;

namespace {

// The offset is sign-extended before the sum and the carry out of 32 bits is dropped: base
// 0x00100010 with offset -16 gives 0x00100000.
inline uint32_t effectiveAddress(uint64_t base, int32_t offset) {
    return uint32_t(base + uint64_t(int64_t(offset)));
}

// The format must hold exactly one %llx, which the cast of the address matches. A line longer than
// the buffer is cut off, not overrun.
uint8_t refuseWrite(const char* format, uint32_t address) {
    char line[96];
    snprintf(line, sizeof line, format, (unsigned long long)address);
    Services.log(line);
    Services.pauseForAccess(address);
    return 0;
}

}  // namespace

// RAM stores use the offset the map worked out, while the device routes get the raw base and
// offset and reduce them themselves.
uint8_t MipsMemoryWrite(Quad value, dataType type, uint64_t base, int32_t offset) {
    const GuestLocation at = MipsLocate(effectiveAddress(base, offset), GuestAccess::Store);
    switch (at.area) {
    case GuestArea::SpecialArea: return MipsSpecialMemWrite(SpecialAreaMemory, value, type, base, offset);
    case GuestArea::GSRegisters: return MipsGSAreaMemWrite(GSAreaMemory, value, type, base, offset);
    case GuestArea::MainRam: break;
    // A store to a BIOS address ends here too, since the map gives stores no BIOS route and
    // reports them as Unmapped.
    default: return refuseWrite("Mem:Write:NEED SPECIAL HANDLE ADD :  %llx\n", at.address);
    }

    // At most 0x1FFFFFF, so a 16-byte store starting on the last byte of RAM runs into the spare
    // bytes behind the block.
    const uint32_t off = at.offset;
    switch (type) {
        case DT_DQ:
            put<uint64_t>(MipsMemory, off, value.lo);
            put<uint64_t>(MipsMemory, off + 8u, value.hi);
            break;
        case DT_DW: put<uint64_t>(MipsMemory, off, value.lo); break;
        case DT_W: put<uint32_t>(MipsMemory, off, value.lo); break;
        case DT_HW: put<uint16_t>(MipsMemory, off, value.lo); break;
        case DT_B: put<uint8_t>(MipsMemory, off, value.lo); break;
        default:
            Services.log("Mem:Write DataType Not Handled\n");
            Services.pauseForAccess(at.address);
            return 0;
    }
    // Must follow the move, so that the hook finds the new bytes already in RAM. Refused widths
    // have returned above and report nothing.
    MipsNoteRamStore(off, type == DT_DQ ? 16 : type == DT_DW ? 8 : type == DT_W ? 4 : type == DT_HW ? 2 : 1);
    return 1;
}

// Loads narrower than 128 bits zero-extend into lo and leave hi unchanged, so a caller that needs
// a signed value must extend it itself.
uint8_t MipsMemoryRead(Quad* dest, dataType type, uint64_t base, int32_t offset) {
    const GuestLocation at = MipsLocate(effectiveAddress(base, offset), GuestAccess::Load);
    switch (at.area) {
    case GuestArea::SpecialArea: return MipsSpecialMemRead(SpecialAreaMemory, dest, type, base, offset);
    case GuestArea::GSRegisters: return MipsGSAreaMemRead(GSAreaMemory, dest, type, base, offset);
    case GuestArea::Bios: return MipsBiosAreaMemRead(BiosMemory, dest, type, base, offset);
    case GuestArea::MainRam: break;
    // The address is the one after the kernel segment's fold: a load from 0x80000010 misses the
    // RAM window, folds to 0x10 and is reported as 0x10.
    case GuestArea::Unmapped:
        printf("Mem:Read:NEED SPECIAL HANDLE ADD :  %llx\n", (unsigned long long)at.address);
        Services.pauseForAccess(at.address);
        return 0;
    }

    const uint32_t off = at.offset;
    switch (type) {
        case DT_DQ:
            dest->lo = get<uint64_t>(MipsMemory, off);
            dest->hi = get<uint64_t>(MipsMemory, off + 8u);
            break;
        case DT_DW: dest->lo = get<uint64_t>(MipsMemory, off); break;
        case DT_W: dest->lo = get<uint32_t>(MipsMemory, off); break;
        case DT_HW: dest->lo = get<uint16_t>(MipsMemory, off); break;
        case DT_B: dest->lo = get<uint8_t>(MipsMemory, off); break;
        default:
            printf("Mem:Read DataType Not Handled\n");
            Services.pauseForAccess(at.address);
            return 0;
    }
    return 1;
}
