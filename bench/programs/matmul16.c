/* A 16-bit matrix multiply: int16 matrices, 32-bit sums scaled back to 16
   bits, as fixed-point code does. */
#include "bench_program.h"

/* Multiplies two seeded 20 by 20 matrices of 16-bit values and hashes the product row by row. */
#define N 20
static int16_t ma[N][N], mb[N][N], mc[N][N];

static NOINLINE void fill(uint32_t seed) {
    uint32_t i, j, x = seed;
    for (i = 0; i < N; i++)
        for (j = 0; j < N; j++) {
            x = x * 1103515245u + 12345u;
            ma[i][j] = (int16_t)(x >> 16);
            /* The shift after the cast keeps the sign and limits mb to -4096..4095. */
            mb[i][j] = (int16_t)((x >> 8) & 0xFFFF) >> 3;
        }
}

static NOINLINE void multiply(void) {
    uint32_t i, j, k;
    for (i = 0; i < N; i++)
        for (j = 0; j < N; j++) {
            int32_t s = 0;
            for (k = 0; k < N; k++) s += (int32_t)ma[i][k] * mb[k][j];
            /* Treats mb as having 12 fraction bits: 5 times 2048, or one half, adds 10240 and
               gives 2 here. */
            mc[i][j] = (int16_t)(s >> 12);
        }
}

static uint32_t run(uint32_t seed) {
    uint32_t i, j, h = 0;
    fill(seed);
    multiply();
    for (i = 0; i < N; i++)
        for (j = 0; j < N; j++) h = h * 31u + (uint16_t)mc[i][j];
    return h;
}

BENCH_MAIN(7, 0x6192853a)
