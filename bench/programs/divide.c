/* Division by values known only at run time (each followed by the
   compiler's division check) and records whose words are not aligned
   (packed structures, read and written a part of a word at a time):
   greatest common divisors, digit counts in varying bases, signed
   quotients and remainders. */
#include "bench_program.h"

struct __attribute__((packed)) record {
    uint8_t tag;
    uint32_t value;
    uint16_t weight;
    uint32_t key;
    int32_t delta;
};

static struct record records[48];

static NOINLINE uint32_t gcd(uint32_t a, uint32_t b) {
    while (b) {
        const uint32_t t = a % b;
        a = b;
        b = t;
    }
    return a;
}

static NOINLINE uint32_t digits(uint32_t v, uint32_t base) {
    uint32_t n = 1;
    while (v >= base) {
        v /= base;
        n++;
    }
    return n;
}

static NOINLINE int32_t scaled(int32_t x, int32_t by) { return x / by + x % by; }

static NOINLINE void fill(uint32_t seed) {
    uint32_t i, x = seed;
    for (i = 0; i < 48; i++) {
        x = x * 1103515245u + 12345u;
        records[i].tag = (uint8_t)(x >> 24);
        records[i].value = x ^ (x >> 7);
        records[i].weight = (uint16_t)(x >> 9);
        records[i].key = (x >> 3) | 1u;
        records[i].delta = (int32_t)(x >> 1) - 0x40000000;
    }
}

static uint32_t run(uint32_t seed) {
    uint32_t i, h = 0;
    fill(seed);
    for (i = 0; i < 48; i++) {
        const struct record* r = &records[i];
        h = h * 31u + gcd(r->value, r->key);
        h += digits(r->value, 2u + r->tag % 15u);
        h ^= (uint32_t)scaled(r->delta, (int32_t)(r->weight % 500u) - 250 + (r->weight % 500u == 250u));
        h += r->value / (r->weight | 1u);
    }
    return h;
}

BENCH_MAIN(21, 0x90cdd15d)
