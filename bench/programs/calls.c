/* Deep and leaf function calls and their returns, and recursion: chains of
   small functions the compiler may not inline, a recursion that is not a
   tail call at every level, Fibonacci and the eight-queens count. */
#include "bench_program.h"

static NOINLINE uint32_t leaf_a(uint32_t x) { return x * 3u + 1u; }
static NOINLINE uint32_t leaf_b(uint32_t x) { return (x >> 1) ^ 0x5A5Au; }
static NOINLINE uint32_t leaf_c(uint32_t x, uint32_t y) { return x + y * 7u; }
static NOINLINE uint32_t mid1(uint32_t x) { return leaf_c(leaf_a(x), leaf_b(x)); }
static NOINLINE uint32_t mid2(uint32_t x) { return mid1(x) ^ mid1(x + 1u); }

/* The square of the result keeps the compiler from turning it into a loop. */
static NOINLINE uint32_t deep(uint32_t x, uint32_t d) {
    uint32_t r;
    if (d == 0) return mid2(x);
    r = deep(x * 5u + d, d - 1u);
    return r * r + d;
}

static NOINLINE uint32_t fib(uint32_t n) { return n < 2 ? n : fib(n - 1) + fib(n - 2); }

static NOINLINE uint32_t queens(uint32_t cols, uint32_t d1, uint32_t d2, uint32_t all) {
    uint32_t n = 0, open;
    if (cols == all) return 1;
    open = all & ~(cols | d1 | d2);
    while (open) {
        const uint32_t bit = open & (0u - open);
        open -= bit;
        n += queens(cols | bit, ((d1 | bit) << 1) & all, (d2 | bit) >> 1, all);
    }
    return n;
}

static uint32_t run(uint32_t seed) {
    uint32_t i, h = 0;
    for (i = 0; i < 48; i++) h = h * 31u + deep(seed + i, 12);
    h += fib(14 + (seed & 1));
    h = h * 33u + queens(0, 0, 0, (1u << (6 + (seed & 1))) - 1u);
    return h;
}

BENCH_MAIN(6, 0x6c18da05)
