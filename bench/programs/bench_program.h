/* What every program of the benchmark suite shares: the loop count a host
   sets before the run (as compute.c's), the self-check, and the result the
   last pass computed, for a reader who wants to see it.

   A program defines `static uint32_t run(uint32_t seed)` and then writes
   BENCH_MAIN(seed, expected): main runs `iterations` passes of run(seed)
   and returns 0 when every pass gave `expected`, 1 at the first one that
   did not. The seed goes through an empty asm on each pass, so the compiler
   can neither fold a pass to a constant nor hoist it out of the loop. */
#ifndef ZOLV_BENCH_PROGRAM_H
#define ZOLV_BENCH_PROGRAM_H
#include "guest.h"

#define NOINLINE __attribute__((noinline))

/* A program whose pass is long may ask for fewer passes by default (the
   tests run the default, which also sets how long they take). */
#ifndef BENCH_DEFAULT_ITERATIONS
#define BENCH_DEFAULT_ITERATIONS 2
#endif
uint32_t iterations = BENCH_DEFAULT_ITERATIONS;
uint32_t checksum;

static inline uint32_t bench_hide(uint32_t x) {
    __asm__ volatile("" : "+r"(x));
    return x;
}

#define BENCH_MAIN(seed, expected)                     \
    int main(void) {                                   \
        uint32_t it, r = 0;                            \
        for (it = 0; it < iterations; it++) {          \
            r = run(bench_hide(seed));                 \
            checksum = r;                              \
            if (r != (uint32_t)(expected)) return 1;   \
        }                                              \
        return 0;                                      \
    }

#endif
