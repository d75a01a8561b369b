// The 128-bit guest value and the access-width codes of the memory dispatchers.
#pragma once
#include <cstdint>

// bits 0-63 in lo (stored at the lower address), bits 64-127 in hi
struct Quad {
    uint64_t lo;
    uint64_t hi;
};

using dataType = uint8_t;
constexpr dataType DT_DQ = 1;     // 128 bits
constexpr dataType DT_DW = 2;     // 64 bits
constexpr dataType DT_W = 4;      // 32 bits
constexpr dataType DT_HW = 8;     // 16 bits
constexpr dataType DT_B = 0x10;   // 8 bits
