/* Byte-level bitmap work: lines drawn into a one-bit-per-pixel picture,
   bits counted through a table, a first-free search as an allocator does,
   and rows shifted and inverted. */
#include "bench_program.h"

/* Draws 24 seeded lines into a picture of one bit per pixel, counts its set bits, changes the rows
   in place and counts again. The altered picture then fills the allocation map that 40 searches
   take bits from, so each stage works on what the one before left behind. Both counts and the bit
   numbers go into the returned hash. */
#define WIDTH 128
#define HEIGHT 64
#define STRIDE (WIDTH / 8)
static uint8_t picture[HEIGHT * STRIDE];
static uint8_t bits_of[256];
static uint8_t used[64];

static void set_pixel(int32_t x, int32_t y) {
    /* The leftmost pixel is a byte's top bit: x = 10 sets 0x20 in byte 1 of the row. As unsigned,
       a negative coordinate becomes huge, so one compare rejects both sides. */
    if ((uint32_t)x < WIDTH && (uint32_t)y < HEIGHT) picture[y * STRIDE + (x >> 3)] |= (uint8_t)(0x80 >> (x & 7));
}

static NOINLINE void line(int32_t x0, int32_t y0, int32_t x1, int32_t y1) {
    const int32_t dx = x1 > x0 ? x1 - x0 : x0 - x1, sx = x0 < x1 ? 1 : -1;
    const int32_t dy = y1 > y0 ? y0 - y1 : y1 - y0, sy = y0 < y1 ? 1 : -1;
    int32_t err = dx + dy;
    for (;;) {
        int32_t e2;
        set_pixel(x0, y0);
        if (x0 == x1 && y0 == y1) break;
        /* Both tests must use the error from before either step; from (0,0) to (3,1) that gives
           (1,0) and (2,1) between the ends. */
        e2 = 2 * err;
        if (e2 >= dy) {
            err += dy;
            x0 += sx;
        }
        if (e2 <= dx) {
            err += dx;
            y0 += sy;
        }
    }
}

static NOINLINE uint32_t count_bits(const uint8_t* p, uint32_t n) {
    uint32_t c = 0;
    while (n--) c += bits_of[*p++];
    return c;
}

/* The first clear bit of `used`, set; -1 when all are taken. */
static NOINLINE int32_t take_first_free(void) {
    uint32_t i, b;
    for (i = 0; i < sizeof used; i++) {
        if (used[i] == 0xFF) continue;
        for (b = 0; b < 8; b++)
            if (!(used[i] & (1u << b))) {
                used[i] |= (uint8_t)(1u << b);
                return (int32_t)(i * 8 + b);
            }
    }
    return -1;
}

static NOINLINE void shift_rows(void) {
    uint32_t y, x;
    for (y = 0; y < HEIGHT; y += 2) {
        uint8_t* row = picture + y * STRIDE;
        uint8_t carry = 0;
        for (x = 0; x < STRIDE; x++) {
            const uint8_t b = row[x];
            /* The pixel leaving one byte enters the next at the top: 0x01, 0x80 becomes 0x00,
               0xC0. */
            row[x] = (uint8_t)((b >> 1) | carry);
            carry = (uint8_t)(b << 7);
        }
        row = picture + (y + 1) * STRIDE;
        for (x = 0; x < STRIDE; x++) row[x] = (uint8_t)~row[x];
    }
}

static uint32_t run(uint32_t seed) {
    uint32_t i, h, x = seed;
    /* Entry i >> 1 is already filled, so 13 gets 1 + bits_of[6] = 3. */
    for (i = 0; i < 256; i++) bits_of[i] = (uint8_t)((i & 1) + bits_of[i >> 1]);
    for (i = 0; i < sizeof picture; i++) picture[i] = 0;
    for (i = 0; i < 24; i++) {
        x = x * 1103515245u + 12345u;
        line((int32_t)(x >> 25), (int32_t)((x >> 10) & 63), (int32_t)((x >> 3) & 127), (int32_t)((x >> 17) & 63));
    }
    h = count_bits(picture, sizeof picture);
    shift_rows();
    h = h * 31u + count_bits(picture, sizeof picture);
    for (i = 0; i < sizeof used; i++) used[i] = picture[i * 7] | 0x11;
    for (i = 0; i < 40; i++) h = h * 3u + (uint32_t)take_first_free();
    return h;
}

BENCH_MAIN(11, 0xe54ab541)
