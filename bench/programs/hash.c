/* A long straight-line function over many registers: SHA-256's compression
   with its 64 rounds written out, over a buffer of a few blocks. */
#include "bench_program.h"

/* Hashes a fixed three-byte message as a self-check, then a seeded 300-byte one, with SHA-256.
   sha256 copies and pads the message in a shared static block, and compress works through it 64
   bytes at a time, each call updating the eight words the next one starts from. The rounds are
   macros that work on compress's locals by name, a to h and w0 to w15, so they expand only where
   those exist. */
static const uint32_t k256[64] = {
    0x428a2f98, 0x71374491, 0xb5c0fbcf, 0xe9b5dba5, 0x3956c25b, 0x59f111f1, 0x923f82a4, 0xab1c5ed5,
    0xd807aa98, 0x12835b01, 0x243185be, 0x550c7dc3, 0x72be5d74, 0x80deb1fe, 0x9bdc06a7, 0xc19bf174,
    0xe49b69c1, 0xefbe4786, 0x0fc19dc6, 0x240ca1cc, 0x2de92c6f, 0x4a7484aa, 0x5cb0a9dc, 0x76f988da,
    0x983e5152, 0xa831c66d, 0xb00327c8, 0xbf597fc7, 0xc6e00bf3, 0xd5a79147, 0x06ca6351, 0x14292967,
    0x27b70a85, 0x2e1b2138, 0x4d2c6dfc, 0x53380d13, 0x650a7354, 0x766a0abb, 0x81c2c92e, 0x92722c85,
    0xa2bfe8a1, 0xa81a664b, 0xc24b8b70, 0xc76c51a3, 0xd192e819, 0xd6990624, 0xf40e3585, 0x106aa070,
    0x19a4c116, 0x1e376c08, 0x2748774c, 0x34b0bcb5, 0x391c0cb3, 0x4ed8aa4a, 0x5b9cca4f, 0x682e6ff3,
    0x748f82ee, 0x78a5636f, 0x84c87814, 0x8cc70208, 0x90befffa, 0xa4506ceb, 0xbef9a3f7, 0xc67178f2};

/* n must be 1 to 31: a count of 0 would shift by 32, which is undefined. */
#define ROR(x, n) (((x) >> (n)) | ((x) << (32 - (n))))
#define S0(x) (ROR(x, 2) ^ ROR(x, 13) ^ ROR(x, 22))
#define S1(x) (ROR(x, 6) ^ ROR(x, 11) ^ ROR(x, 25))
#define G0(x) (ROR(x, 7) ^ ROR(x, 18) ^ ((x) >> 3))
#define G1(x) (ROR(x, 17) ^ ROR(x, 19) ^ ((x) >> 10))
#define CH(x, y, z) (((x) & (y)) ^ (~(x) & (z)))
#define MAJ(x, y, z) (((x) & (y)) | ((z) & ((x) | (y))))

/* Sixteen message words in w0..w15, updated in place from round 16 on. */
#define W(i) w##i
/* Instead of moving eight values, a round changes only d and h, and the next call names them one
   place on, so the new h is its a. wi must appear just once here, because from round 16 on it is
   an assignment. */
#define ROUND(a, b, c, d, e, f, g, h, i, wi)                          \
    do {                                                              \
        const uint32_t t1 = h + S1(e) + CH(e, f, g) + k256[i] + (wi); \
        const uint32_t t2 = S0(a) + MAJ(a, b, c);                     \
        d += t1;                                                      \
        h = t1 + t2;                                                  \
    } while (0)
/* Before the update W(i0) still holds the word from 16 rounds ago; the others are 15, 7 and 2
   rounds back, modulo 16. For round 16 this is w0 += G1(w14) + w9 + G0(w1). Words must be expanded
   in rising order, since round 18 needs the w0 made in round 16. */
#define EXPAND(i0, i1, i9, i14) (W(i0) += G1(W(i14)) + W(i9) + G0(W(i1)))
#define EIGHT(base, w0_, w1_, w2_, w3_, w4_, w5_, w6_, w7_)        \
    ROUND(a, b, c, d, e, f, g, h, base + 0, w0_);                   \
    ROUND(h, a, b, c, d, e, f, g, base + 1, w1_);                   \
    ROUND(g, h, a, b, c, d, e, f, base + 2, w2_);                   \
    ROUND(f, g, h, a, b, c, d, e, base + 3, w3_);                   \
    ROUND(e, f, g, h, a, b, c, d, base + 4, w4_);                   \
    ROUND(d, e, f, g, h, a, b, c, base + 5, w5_);                   \
    ROUND(c, d, e, f, g, h, a, b, base + 6, w6_);                   \
    ROUND(b, c, d, e, f, g, h, a, base + 7, w7_)
#define SIXTEEN_EXPANDED(base)                                                                          \
    EIGHT(base, EXPAND(0, 1, 9, 14), EXPAND(1, 2, 10, 15), EXPAND(2, 3, 11, 0), EXPAND(3, 4, 12, 1),     \
          EXPAND(4, 5, 13, 2), EXPAND(5, 6, 14, 3), EXPAND(6, 7, 15, 4), EXPAND(7, 8, 0, 5));            \
    EIGHT(base + 8, EXPAND(8, 9, 1, 6), EXPAND(9, 10, 2, 7), EXPAND(10, 11, 3, 8), EXPAND(11, 12, 4, 9), \
          EXPAND(12, 13, 5, 10), EXPAND(13, 14, 6, 11), EXPAND(14, 15, 7, 12), EXPAND(15, 0, 8, 13))

static NOINLINE void compress(uint32_t* state, const uint8_t* p) {
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    uint32_t e = state[4], f = state[5], g = state[6], h = state[7];
/* Reads big-endian whatever the machine's byte order and p's alignment: "abc" with its padding
   loads as w0 = 0x61626380. */
#define LOAD(i) ((uint32_t)p[4 * i] << 24 | (uint32_t)p[4 * i + 1] << 16 | (uint32_t)p[4 * i + 2] << 8 | p[4 * i + 3])
    uint32_t w0 = LOAD(0), w1 = LOAD(1), w2 = LOAD(2), w3 = LOAD(3), w4 = LOAD(4), w5 = LOAD(5);
    uint32_t w6 = LOAD(6), w7 = LOAD(7), w8 = LOAD(8), w9 = LOAD(9), w10 = LOAD(10), w11 = LOAD(11);
    uint32_t w12 = LOAD(12), w13 = LOAD(13), w14 = LOAD(14), w15 = LOAD(15);
    EIGHT(0, w0, w1, w2, w3, w4, w5, w6, w7);
    EIGHT(8, w8, w9, w10, w11, w12, w13, w14, w15);
    SIXTEEN_EXPANDED(16);
    SIXTEEN_EXPANDED(32);
    SIXTEEN_EXPANDED(48);
    /* The rounds alone could be run backwards; adding the old state prevents that. */
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
    state[4] += e;
    state[5] += f;
    state[6] += g;
    state[7] += h;
}

/* The whole hash of n bytes (n + 9 <= sizeof block * 8). */
static uint8_t block[64 * 6];

static NOINLINE void sha256(const uint8_t* msg, uint32_t n, uint32_t* out) {
    static const uint32_t init[8] = {0x6a09e667, 0xbb67ae85, 0x3c6ef372, 0xa54ff53a,
                                     0x510e527f, 0x9b05688c, 0x1f83d9ab, 0x5be0cd19};
    /* Leaves room for the 0x80 byte and an eight-byte length, rounded up to 64: n = 3 gives 64, n
       = 300 gives 320. */
    uint32_t i, padded = (n + 9 + 63) & ~63u;
    for (i = 0; i < 8; i++) out[i] = init[i];
    memcpy(block, msg, n);
    block[n] = 0x80;
    /* block still holds the previous message, so this clears its remains. It also zeroes the upper
       half of the length, of which only the low four bytes are written below. */
    for (i = n + 1; i < padded; i++) block[i] = 0;
    for (i = 0; i < 4; i++) block[padded - 1 - i] = (uint8_t)((n * 8u) >> (8 * i));
    for (i = 0; i < padded; i += 64) compress(out, block + i);
}

static uint8_t message[300];

static uint32_t run(uint32_t seed) {
    uint32_t digest[8], i, h = 0;
    /* the standard's example first: a wrong round gives a wrong digest */
    sha256((const uint8_t*)"abc", 3, digest);
    if (digest[0] != 0xba7816bf || digest[7] != 0xf20015ad) return 0;
    for (i = 0; i < sizeof message; i++) message[i] = (uint8_t)(i * seed);
    sha256(message, sizeof message, digest);
    for (i = 0; i < 8; i++) h ^= digest[i] + i;
    return h;
}

BENCH_MAIN(3, 0x13073430)
