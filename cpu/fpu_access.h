// How the FPU executors reach their registers: single-precision values in
// bits 0-31 of an fpr entry through fprPtr, copied bytewise so the integer
// storage behind the pointer is never read through a float lvalue; and the
// control word FCR31, its condition bit and its flags.
#pragma once
#include <cstdint>
#include <cstring>
#include "cpu/r5900.h"

inline float fpuGet(uint32_t i) {
    float f;
    std::memcpy(&f, MipsCpu.fprPtr[i], sizeof f);
    return f;
}
inline void fpuSet(uint32_t i, float f) { std::memcpy(MipsCpu.fprPtr[i], &f, sizeof f); }
inline uint32_t fpuBits(uint32_t i) {
    uint32_t w;
    std::memcpy(&w, MipsCpu.fprPtr[i], sizeof w);
    return w;
}
inline void fpuSetBits(uint32_t i, uint32_t w) { std::memcpy(MipsCpu.fprPtr[i], &w, sizeof w); }

inline float floatOfBits(uint32_t w) {
    float f;
    std::memcpy(&f, &w, sizeof f);
    return f;
}
inline uint32_t bitsOfFloat(float f) {
    uint32_t w;
    std::memcpy(&w, &f, sizeof w);
    return w;
}

// FCR31: the condition, the flags of the last operation (invalid, division
// by zero, overflow, underflow) and their sticky twins, which only a CTC1
// clears. Every other bit reads as zero.
constexpr uint64_t FCR31_C = 1ull << 23;
constexpr uint64_t FCR31_I = 1ull << 17, FCR31_D = 1ull << 16, FCR31_O = 1ull << 15, FCR31_U = 1ull << 14;
constexpr uint64_t FCR31_SI = 1ull << 6, FCR31_SD = 1ull << 5, FCR31_SO = 1ull << 4, FCR31_SU = 1ull << 3;
constexpr uint64_t FCR31_WRITABLE = FCR31_C | FCR31_I | FCR31_D | FCR31_O | FCR31_U | FCR31_SI | FCR31_SD |
                                    FCR31_SO | FCR31_SU;
// FCR0, the implementation and revision number, read-only.
constexpr uint32_t FCR0_VALUE = 0x2E30;

// The largest finite single: what the processor gives where IEEE arithmetic
// would give an infinity.
constexpr uint32_t LARGEST_SINGLE = 0x7F7FFFFF;

inline bool conditionC() { return (MipsCpu.fcr31 & FCR31_C) != 0; }

// Clearing the condition takes bits 32-63 with it, as the processor's 32-bit
// control register has no upper half.
inline void setConditionC(bool c) {
    if (c)
        MipsCpu.fcr31 |= FCR31_C;
    else
        MipsCpu.fcr31 &= 0xFFFFFFFFull & ~FCR31_C;
}

// Invalid operation (I and SI) or division by zero (D and SD).
inline void raiseInvalid() { MipsCpu.fcr31 |= FCR31_I | FCR31_SI; }
inline void raiseDivideByZero() { MipsCpu.fcr31 |= FCR31_D | FCR31_SD; }
