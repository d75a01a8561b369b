// The guest address map, written once: which block an address names and at
// what offset, for the dispatchers, the loads' and stores' plain-RAM fast path
// and the readers from outside the guest (memory dumps, the word at pc).
#pragma once
#include <cstdint>
#include <initializer_list>

enum class GuestArea : uint8_t { MainRam, SpecialArea, GSRegisters, Bios, Unmapped };
enum class GuestAccess : uint8_t { Load, Store };

struct GuestLocation {
    GuestArea area;
    uint32_t offset;    // into the area's block (main RAM, special area, BIOS)
    uint32_t address;   // the address as the map saw it last (after the kernel
                        // segment's fold), which refusal messages show
    uint32_t runBytes;  // bytes from here on that land in the same block at
                        // consecutive offsets (0 when unmapped)
};

// Main RAM is seen through three windows, each leaving out its first megabyte
// (where the console's kernel would live, which this machine does not have).
constexpr uint32_t GUEST_RAM_WINDOW_FIRST = 0x00100000u;
constexpr uint32_t GUEST_RAM_WINDOW_SIZE = 0x01F00000u;
inline bool MipsInRamWindow(uint32_t a, uint32_t windowBase) {
    return a - (windowBase + GUEST_RAM_WINDOW_FIRST) < GUEST_RAM_WINDOW_SIZE;
}

// The part of the map served with nothing but a move: the first RAM window at
// its physical addresses and through the cached kernel segment (0x80000000
// upwards, which folds onto it), where compiled code keeps its data and stack.
// Hot callers move such addresses themselves with MipsRamAt.
inline bool MipsIsPlainRam(uint32_t a) { return MipsInRamWindow(a & 0x7FFFFFFFu, 0); }
inline uint32_t MipsRamOffset(uint32_t a) { return a & 0x1FFFFFFu; }

// Where an access to `a` lands. Loads see the BIOS (also through the kernel
// segments, before the fold); stores have no BIOS route.
inline GuestLocation MipsLocate(uint32_t a, GuestAccess access) {
    if (MipsIsPlainRam(a)) return {GuestArea::MainRam, MipsRamOffset(a), a & 0x1FFFFFFFu, 0x2000000u - MipsRamOffset(a)};
    if (a >= 0x10000000u && a <= 0x1000FFFFu) return {GuestArea::SpecialArea, a & 0xFFFFu, a, 0x10010000u - a};
    if (a >= 0x12000000u && a <= 0x12001080u) return {GuestArea::GSRegisters, 0, a, 0x12001081u - a};
    if (access == GuestAccess::Load) {
        for (uint32_t bios : {0x1FC00000u, 0x9FC00000u, 0xBFC00000u})
            if (a - bios < 0x400000u) return {GuestArea::Bios, a - bios, a, 0x400000u - (a - bios)};
    }
    if (a >= 0x80000000u && a <= 0x9FFFFFFFu) a &= 0x1FFFFFFu;
    for (uint32_t window : {0u, 0x20000000u, 0x30000000u})
        if (MipsInRamWindow(a, window)) return {GuestArea::MainRam, MipsRamOffset(a), a, 0x2000000u - MipsRamOffset(a)};
    return {GuestArea::Unmapped, 0, a, 0};
}
