/* Calls through function pointers: a table of operations picked by data,
   and an insertion sort that compares through a callback. */
#include "bench_program.h"

/* Folds two workloads into one hash. First, 600 calls go through a table of operations, where bits
   of the running value pick the next one, so each target depends on the last result. Then one
   array is refilled and sorted three times, with a different comparison callback each time, and
   hashed in its sorted order. */
typedef uint32_t (*op_fn)(uint32_t, uint32_t);

static NOINLINE uint32_t op_add(uint32_t a, uint32_t b) { return a + b; }
static NOINLINE uint32_t op_sub(uint32_t a, uint32_t b) { return a - b; }
static NOINLINE uint32_t op_xor(uint32_t a, uint32_t b) { return a ^ b; }
static NOINLINE uint32_t op_mul(uint32_t a, uint32_t b) { return a * (b | 1u); }
/* Masking both counts keeps a rotation by 0 from shifting by 32, which C leaves undefined; it
   gives a | a. */
static NOINLINE uint32_t op_rot(uint32_t a, uint32_t b) { return (a << (b & 31)) | (a >> ((32 - b) & 31)); }
static NOINLINE uint32_t op_min(uint32_t a, uint32_t b) { return a < b ? a : b; }
static NOINLINE uint32_t op_max(uint32_t a, uint32_t b) { return a > b ? a : b; }
static NOINLINE uint32_t op_avg(uint32_t a, uint32_t b) { return (a >> 1) + (b >> 1); }

static op_fn const ops[8] = {op_add, op_sub, op_xor, op_mul, op_rot, op_min, op_max, op_avg};

typedef int (*cmp_fn)(const void*, const void*);

static int cmp_up(const void* a, const void* b) {
    const uint32_t x = *(const uint32_t*)a, y = *(const uint32_t*)b;
    /* A subtraction could wrap for full 32-bit words; only the low-byte comparison has a range
       small enough for one. */
    return x < y ? -1 : x > y;
}
static int cmp_down(const void* a, const void* b) { return cmp_up(b, a); }
static int cmp_low_byte(const void* a, const void* b) {
    const uint32_t x = *(const uint32_t*)a & 0xFF, y = *(const uint32_t*)b & 0xFF;
    return (int)x - (int)y;
}

static cmp_fn const cmps[3] = {cmp_up, cmp_down, cmp_low_byte};

static NOINLINE void sort_words(uint32_t* v, uint32_t n, cmp_fn cmp) {
    uint32_t i, j;
    for (i = 1; i < n; i++) {
        const uint32_t x = v[i];
        /* j > 0 is tested first, so v[-1] is never read; the strict > 0 leaves equal elements in
           their order. */
        for (j = i; j > 0 && cmp(&v[j - 1], &x) > 0; j--) v[j] = v[j - 1];
        v[j] = x;
    }
}

static uint32_t words[48];

static uint32_t run(uint32_t seed) {
    uint32_t i, k, acc = seed, h = 0;
    for (i = 0; i < 600; i++) {
        acc = ops[(acc >> 3) & 7](acc, i * 2654435761u);
        h ^= acc + i;
    }
    for (k = 0; k < 3; k++) {
        for (i = 0; i < 48; i++) words[i] = (seed + i) * 2246822519u ^ (k << 8);
        sort_words(words, 48, cmps[k]);
        for (i = 0; i < 48; i++) h = h * 16777619u ^ words[i];
    }
    return h;
}

BENCH_MAIN(0x1234, 0x8240586a)
