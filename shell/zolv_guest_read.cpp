// Guest memory for outside readers, through the address map of memory/.
#include "shell/zolv_guest_read.h"
#include <cstdio>
#include "memory/r5900_memory.h"

namespace {

// The block a load at `address` reads, with the location; null and a reason
// when nothing can be read there.
const char* unreadable(uint32_t address, GuestLocation& at, const uint8_t*& block) {
    at = MipsLocate(address, GuestAccess::Load);
    block = nullptr;
    switch (at.area) {
    case GuestArea::MainRam: block = MipsMemory; break;
    case GuestArea::SpecialArea: block = SpecialAreaMemory; break;
    case GuestArea::Bios: block = BiosMemory; break;
    // The GS module answers these loads from its register state; there is no
    // memory behind them to copy, and asking the module could change that state.
    case GuestArea::GSRegisters: return "it is a GS privileged register, which holds no memory";
    case GuestArea::Unmapped: return "no memory answers loads at that address";
    }
    if (!block) return "that memory has not been allocated";
    return nullptr;
}

}  // namespace

bool ZolvReadGuestByte(uint32_t address, uint8_t& value) {
    GuestLocation at;
    const uint8_t* block;
    if (unreadable(address, at, block)) return false;
    value = block[at.offset];
    return true;
}

bool ZolvCheckGuestRange(uint32_t address, uint32_t length, std::string& why) {
    uint64_t left = length;
    uint32_t a = address;
    while (left > 0) {
        GuestLocation at;
        const uint8_t* block;
        if (const char* reason = unreadable(a, at, block)) {
            char text[160];
            snprintf(text, sizeof text, "byte 0x%8.8x cannot be read: %s", unsigned(a), reason);
            why = text;
            return false;
        }
        const uint64_t run = at.runBytes < left ? at.runBytes : left;
        left -= run;
        a = uint32_t(a + run);
    }
    return true;
}

bool ZolvWriteGuestRange(uint32_t address, uint32_t length, FILE* out) {
    uint64_t left = length;
    uint32_t a = address;
    while (left > 0) {
        GuestLocation at;
        const uint8_t* block;
        if (unreadable(a, at, block)) return false;
        const uint64_t run = at.runBytes < left ? at.runBytes : left;
        if (fwrite(block + at.offset, 1, size_t(run), out) != run) return false;
        left -= run;
        a = uint32_t(a + run);
    }
    return true;
}
