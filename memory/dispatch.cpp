// The guest address map: MipsMemoryWrite and MipsMemoryRead decide which block
// an effective address names and move the value with the width's accessor.
#include <cstdio>
#include "memory/block_access.h"
#include "memory/code_watch.h"
#include "memory/r5900_memory.h"
#include "memory/services.h"

using namespace blockaccess;

namespace {

inline uint32_t effectiveAddress(uint64_t base, int32_t offset) {
    return uint32_t(base + uint64_t(int64_t(offset)));
}

inline bool inSpecialArea(uint32_t a) { return a >= 0x10000000u && a <= 0x1000FFFFu; }
inline bool inGSArea(uint32_t a) { return a >= 0x12000000u && a <= 0x12001080u; }
inline bool inKernelSegment(uint32_t a) { return a >= 0x80000000u && a <= 0x9FFFFFFFu; }

inline bool inBios(uint32_t a) {
    return (a >= 0x1FC00000u && a <= 0x1FFFFFFFu) || (a >= 0x9FC00000u && a <= 0x9FFFFFFFu) ||
           (a >= 0xBFC00000u && a <= 0xBFFFFFFFu);
}

// The first megabyte of each alias is left out on purpose: it is where the
// console's kernel lives, which this machine does not provide.
inline bool inMainRam(uint32_t a) {
    return (a >= 0x00100000u && a <= 0x01FFFFFFu) || (a >= 0x20100000u && a <= 0x21FFFFFFu) ||
           (a >= 0x30100000u && a <= 0x31FFFFFFu);
}

uint8_t refuseWrite(const char* format, uint32_t address) {
    char line[96];
    snprintf(line, sizeof line, format, (unsigned long long)address);
    Services.log(line);
    Services.pauseForAccess(address);
    return 0;
}

}  // namespace

uint8_t MipsMemoryWrite(Quad value, dataType type, uint64_t base, int32_t offset) {
    uint32_t a = effectiveAddress(base, offset);
    if (inSpecialArea(a)) return MipsSpecialMemWrite(SpecialAreaMemory, value, type, base, offset);
    if (inGSArea(a)) return MipsGSAreaMemWrite(GSAreaMemory, value, type, base, offset);
    if (inKernelSegment(a)) a &= 0x1FFFFFFu;
    if (!inMainRam(a)) return refuseWrite("Mem:Write:NEED SPECIAL HANDLE ADD :  %llx\n", a);

    const uint32_t off = a & 0x1FFFFFFu;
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
            Services.pauseForAccess(a);
            return 0;
    }
    MipsNoteRamStore(off, type == DT_DQ ? 16 : type == DT_DW ? 8 : type == DT_W ? 4 : type == DT_HW ? 2 : 1);
    return 1;
}

uint8_t MipsMemoryRead(Quad* dest, dataType type, uint64_t base, int32_t offset) {
    uint32_t a = effectiveAddress(base, offset);
    if (inSpecialArea(a)) return MipsSpecialMemRead(SpecialAreaMemory, dest, type, base, offset);
    if (inGSArea(a)) return MipsGSAreaMemRead(GSAreaMemory, dest, type, base, offset);
    // Checked before the fold so that 0x9FC00000 upwards reads the BIOS, not RAM.
    if (inBios(a)) return MipsBiosAreaMemRead(BiosMemory, dest, type, base, offset);
    if (inKernelSegment(a)) a &= 0x1FFFFFFu;
    if (!inMainRam(a)) {
        printf("Mem:Read:NEED SPECIAL HANDLE ADD :  %llx\n", (unsigned long long)a);
        Services.pauseForAccess(a);
        return 0;
    }

    const uint32_t off = a & 0x1FFFFFFu;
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
            Services.pauseForAccess(a);
            return 0;
    }
    return 1;
}
