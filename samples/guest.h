/* What guest programs may use: fixed-width types, the memory helpers of the
   runtime, kernel calls, and a few operations written so that the compiler
   keeps to instructions the emulator executes. Nothing of a C library is
   linked.

   The same sources are also compiled for the host (ZOLV_NATIVE_REFERENCE),
   where they compute the values the emulated run must reproduce; there the
   host's own headers provide the types and memory helpers. */
#ifndef ZOLV_GUEST_H
#define ZOLV_GUEST_H

#ifdef ZOLV_NATIVE_REFERENCE
#include <stddef.h>
#include <stdint.h>
#include <string.h>
#else
typedef signed char int8_t;
typedef unsigned char uint8_t;
typedef short int16_t;
typedef unsigned short uint16_t;
typedef int int32_t;
typedef unsigned int uint32_t;
typedef long long int64_t;
typedef unsigned long long uint64_t;
typedef unsigned int size_t;

void* memcpy(void* dst, const void* src, size_t n);
void* memmove(void* dst, const void* src, size_t n);
void* memset(void* dst, int c, size_t n);
int memcmp(const void* a, const void* b, size_t n);

/* A kernel call: number in v1, first argument in a0, result in v0. */
static inline uint32_t guest_syscall(int32_t number, uint32_t a0) {
    register int32_t v1_ __asm__("$3") = number;
    register uint32_t a0_ __asm__("$4") = a0;
    register uint32_t v0_ __asm__("$2");
    __asm__ volatile("syscall" : "=r"(v0_) : "r"(v1_), "r"(a0_) : "memory");
    return v0_;
}
#endif

/* The compiler writes ~x and variable 64-bit shifts with NOR, which the
   emulator does not execute; these spell the same operations without it. */
static inline uint32_t guest_not32(uint32_t x) {
    uint32_t ones = 0xFFFFFFFFu;
    __asm__("" : "+r"(ones)); /* hides the constant, or x ^ ones becomes NOR again */
    return x ^ ones;
}

static inline uint64_t guest_shl64(uint64_t x, uint32_t s) {
    uint32_t lo = (uint32_t)x, hi = (uint32_t)(x >> 32);
    s &= 63;
    if (s >= 32) return (uint64_t)(lo << (s - 32)) << 32;
    if (s == 0) return x;
    hi = (hi << s) | (lo >> (32 - s));
    return ((uint64_t)hi << 32) | (uint32_t)(lo << s);
}

static inline uint64_t guest_shr64(uint64_t x, uint32_t s) {
    uint32_t lo = (uint32_t)x, hi = (uint32_t)(x >> 32);
    s &= 63;
    if (s >= 32) return hi >> (s - 32);
    if (s == 0) return x;
    lo = (lo >> s) | (hi << (32 - s));
    return ((uint64_t)(hi >> s) << 32) | lo;
}

static inline int64_t guest_sar64(int64_t x, uint32_t s) {
    uint32_t lo = (uint32_t)x;
    int32_t hi = (int32_t)((uint64_t)x >> 32);
    s &= 63;
    if (s >= 32) return (int64_t)(hi >> (s - 32));
    if (s == 0) return x;
    lo = (lo >> s) | ((uint32_t)hi << (32 - s));
    return (int64_t)(((uint64_t)(uint32_t)(hi >> s) << 32) | lo);
}

#endif
