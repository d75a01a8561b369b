/* 64-bit integer arithmetic on a 32-bit ABI: a 64-bit generator, products,
   carries, constant and variable shifts, comparisons and a few divisions
   (through the runtime's 64-bit division). */
#include "bench_program.h"

static NOINLINE uint64_t mix(uint64_t x, uint64_t y) {
    x += y * 0x9E3779B97F4A7C15ull;
    x ^= x >> 29;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 32;
    return x;
}

static NOINLINE uint64_t shifty(uint64_t x, uint32_t s) { return (x << (s & 63)) ^ (x >> ((s * 7) & 63)); }

static NOINLINE int64_t signed_walk(int64_t a, int64_t b) {
    uint32_t i;
    for (i = 0; i < 16; i++) {
        if (a > b) a -= b >> 3;
        else b -= a >> 2;
        a = a * 3 + (int64_t)i;
        b = (b ^ (a << 5)) - 0x123456789ll;
        a >>= 1;   /* arithmetic */
    }
    return a + b;
}

static uint32_t run(uint32_t seed) {
    uint64_t x = seed, acc = 0;
    uint32_t i;
    for (i = 0; i < 96; i++) {
        x = x * 6364136223846793005ull + 1442695040888963407ull;
        acc += mix(x, acc);
        acc ^= shifty(acc, (uint32_t)(x >> 58));
        if ((i & 15) == 0) acc += x / ((acc >> 40) | 3) + x % 1000003u;
    }
    acc += (uint64_t)signed_walk((int64_t)x, (int64_t)acc);
    return (uint32_t)acc ^ (uint32_t)(acc >> 32);
}

BENCH_MAIN(99, 0x33e37bcd)
