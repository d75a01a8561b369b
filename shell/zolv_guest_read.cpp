// Decodes guest load addresses onto the memory blocks for outside readers.
#include "shell/zolv_guest_read.h"
#include <cstdio>
#include "memory/r5900_memory.h"

GuestLoadTarget ZolvLocateGuestLoad(uint32_t a) {
    // Same order as the load dispatcher: special area, GS registers, BIOS
    // (before the kernel fold, so kernel-segment BIOS addresses read the BIOS),
    // then the fold and the three main RAM windows.
    if (a >= 0x10000000u && a <= 0x1000FFFFu) return {GuestLoadArea::SpecialArea, a & 0xFFFFu};
    if (a >= 0x12000000u && a <= 0x12001080u) return {GuestLoadArea::GSRegisters, 0};
    if ((a >= 0x1FC00000u && a <= 0x1FFFFFFFu) || (a >= 0x9FC00000u && a <= 0x9FFFFFFFu) ||
        (a >= 0xBFC00000u && a <= 0xBFFFFFFFu))
        return {GuestLoadArea::Bios, a & 0x3FFFFFu};
    if (a >= 0x80000000u && a <= 0x9FFFFFFFu) a &= 0x1FFFFFFu;
    if ((a >= 0x00100000u && a <= 0x01FFFFFFu) || (a >= 0x20100000u && a <= 0x21FFFFFFu) ||
        (a >= 0x30100000u && a <= 0x31FFFFFFu))
        return {GuestLoadArea::MainRam, a & 0x1FFFFFFu};
    return {GuestLoadArea::Unmapped, 0};
}

// Why the byte cannot be read, or null when it can.
static const char* unreadable(uint32_t address, uint8_t** byte) {
    const GuestLoadTarget t = ZolvLocateGuestLoad(address);
    uint8_t* block = nullptr;
    switch (t.area) {
    case GuestLoadArea::MainRam: block = MipsMemory; break;
    case GuestLoadArea::SpecialArea: block = SpecialAreaMemory; break;
    case GuestLoadArea::Bios: block = BiosMemory; break;
    // The GS module answers these loads from its register state; there is no
    // memory behind them to copy, and asking the module could change that state.
    case GuestLoadArea::GSRegisters: return "it is a GS privileged register, which holds no memory";
    case GuestLoadArea::Unmapped: return "no memory answers loads at that address";
    }
    if (!block) return "that memory has not been allocated";
    *byte = block + t.offset;
    return nullptr;
}

bool ZolvReadGuestByte(uint32_t address, uint8_t& value) {
    uint8_t* byte = nullptr;
    if (unreadable(address, &byte)) return false;
    value = *byte;
    return true;
}

bool ZolvReadGuestRange(uint32_t address, uint32_t length, std::vector<uint8_t>& bytes,
                        std::string& why) {
    bytes.clear();
    std::vector<uint8_t> out;
    out.reserve(length);
    for (uint64_t i = 0; i < length; ++i) {
        const uint32_t a = uint32_t(address + i);
        uint8_t* byte = nullptr;
        if (const char* reason = unreadable(a, &byte)) {
            char text[160];
            snprintf(text, sizeof text, "byte 0x%8.8x cannot be read: %s", unsigned(a), reason);
            why = text;
            return false;
        }
        out.push_back(*byte);
    }
    bytes.swap(out);
    return true;
}
