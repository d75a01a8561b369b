/* Memory traffic of every width: signed and unsigned byte, halfword and word
   loads, 64-bit values, narrowing stores, unaligned fields and copies at odd
   offsets, overlapping moves, fills and comparisons. */
#include "guest.h"

/* Moves fixed data through memory at different widths and alignments and records what is read back
   in `results`. main fills the global arrays, rereads them through other types or offsets, and
   passes the values to put, which appends at `count` until the array is full. Larger regions are
   first reduced to one value by fold. Later steps reuse earlier contents: the copy loop and the
   comparisons read `buffer` as the narrowing stores left it. */
uint64_t results[128];
static uint32_t count;

static void put(uint64_t v) {
    if (count < sizeof results / sizeof results[0]) results[count++] = v;
}

int8_t bytes[16] = {0, 1, -1, 127, -128, 64, -64, 5, -5, 100, -100, 33, -33, 2, -2, 9};
int16_t halves[8] = {0, 1, -1, 32767, -32768, 1234, -1234, 0x5A5A};
uint16_t uhalves[8] = {0, 1, 0xFFFF, 0x8000, 0x7FFF, 0xABCD, 0x1234, 0xFF00};
int32_t wordsv[8] = {0, 1, -1, 0x7FFFFFFF, (int32_t)0x80000000, 123456789, -987654321, 0x0F0F0F0F};
uint64_t dwordsv[6] = {0, 0xFFFFFFFFFFFFFFFFull, 0x0123456789ABCDEFull, 0x8000000000000001ull,
                       0x00000000FFFFFFFFull, 0xCAFEBABEDEADBEEFull};
union {
    uint8_t b[96];
    uint16_t h[48];
    uint32_t w[24];
    uint64_t d[12];
} buffer;
uint8_t scratch[96];

/* Without padding an element takes 19 bytes, with word at offset 1, half at 5, dword at 7 and
   sword at 15. Hashing the array therefore covers field bytes alone. */
struct __attribute__((packed)) Unaligned {
    uint8_t tag;
    uint32_t word;
    uint16_t half;
    uint64_t dword;
    int32_t sword;
};

struct __attribute__((packed)) Unaligned packed[4];

struct Record {
    uint8_t kind;
    int16_t delta;
    uint32_t value;
    uint64_t wide;
};

struct Record records[4];

static uint64_t fold(const uint8_t* p, uint32_t n) {
    uint64_t h = 0xCBF29CE484222325ull;
    uint32_t i;
    for (i = 0; i < n; i++) h = (h ^ p[i]) * 0x100000001B3ull;
    return h;
}

int main(void) {
    uint32_t i, j;
    uint64_t sum = 0;

    /* sign and zero extension on load */
    for (i = 0; i < 16; i++) {
        int32_t s = bytes[i];
        uint32_t u = (uint8_t)bytes[i];
        sum = sum * 131 + (uint32_t)s + ((uint64_t)u << 40);
    }
    put(sum);
    for (i = 0; i < 8; i++) {
        int32_t s = halves[i];
        uint32_t u = uhalves[i];
        put(((uint64_t)(uint32_t)s << 32) | u);
        /* For -1 this stores all ones, while the next line zero-extends first and stores
           0x2FFFFFFFD. */
        put((uint64_t)(int64_t)wordsv[i]);
        put((uint64_t)(uint32_t)wordsv[i] * 3);
    }

    /* narrowing stores, then reading back wider */
    for (i = 0; i < 96; i++) buffer.b[i] = (uint8_t)(i * 37 + 11);
    for (i = 0; i < 8; i++) {
        buffer.h[i + 8] = (uint16_t)wordsv[i];
        buffer.w[i + 12] = (uint32_t)dwordsv[i % 6];
        /* The order of these stores is part of the result, because d and w overlap: on pass 5,
           w[17] replaces bytes 4 to 7 of the d[8] written on pass 4. On pass 6 the addition wraps
           around to 5. */
        buffer.d[i % 4 + 8] = dwordsv[(i + 1) % 6] + i;
        buffer.b[i * 3] = (uint8_t)halves[i];
    }
    for (i = 0; i < 12; i++) put(buffer.d[i]);

    /* unaligned fields */
    for (i = 0; i < 4; i++) {
        packed[i].tag = (uint8_t)i;
        packed[i].word = (uint32_t)wordsv[i + 2] ^ 0x55AA55AAu;
        packed[i].half = uhalves[i + 3];
        packed[i].dword = dwordsv[i + 1];
        packed[i].sword = wordsv[7 - i];
    }
    for (i = 0; i < 4; i++) {
        put(packed[i].word + ((uint64_t)packed[i].half << 32));
        put(packed[i].dword ^ (uint64_t)(int64_t)packed[i].sword);
    }
    put(fold((const uint8_t*)packed, sizeof packed));

    /* copies at every alignment, overlapping moves, fills */
    for (i = 0; i < 8; i++) {
        for (j = 0; j < 96; j++) scratch[j] = 0;
        /* i and 7 - i differ in parity, so source and destination are never aligned alike. */
        memcpy(scratch + i, buffer.b + (7 - i), 40 + i);
        /* The source starts below the destination for i < 2, coincides with it at i = 2 and lies
           above it afterwards, so a correct move needs both copy directions. */
        memmove(scratch + 3, scratch + i + 1, 30);
        memmove(scratch + i + 2, scratch, 25);
        memset(scratch + 60 + i, 0xA0 + (int)i, 9);
        put(fold(scratch, 96));
    }
    /* Just the sign is tested, since the size of a nonzero memcmp result is not specified. */
    put((uint32_t)(memcmp(buffer.b, scratch, 8) < 0) | (uint32_t)(memcmp(scratch, buffer.b, 8) > 0) << 1);
    put((uint32_t)(memcmp(buffer.b + 1, buffer.b + 1, 20) == 0));

    /* structs with padding: element-wise writes and a whole-struct copy */
    for (i = 0; i < 4; i++) {
        records[i].kind = (uint8_t)(0xF0 + i);
        records[i].delta = (int16_t)(-300 * (int32_t)i);
        records[i].value = (uint32_t)wordsv[i] * 7u;
        records[i].wide = dwordsv[i] >> 3;
    }
    records[0] = records[3];
    /* The fields are combined one by one because the padding byte after kind has no defined value
       to hash. The uint16_t cast keeps a delta of -900 to 0xFC7C instead of spreading its sign
       upward. */
    for (i = 0; i < 4; i++)
        put(records[i].kind + ((uint64_t)(uint16_t)records[i].delta << 8) + ((uint64_t)records[i].value << 24) +
            records[i].wide);

    /* byte swaps and halfword arithmetic through memory */
    for (i = 0; i < 6; i++) {
        uint64_t v = dwordsv[i], r = 0;
        /* The byte at the lowest address ends up on top, so in little-endian memory
           0x0123456789ABCDEF becomes 0xEFCDAB8967452301. */
        for (j = 0; j < 8; j++) r = (r << 8) | ((const uint8_t*)&v)[j];
        put(r);
    }

    put(count);
    return 0;
}
