/* Integer arithmetic: 32- and 64-bit sums with carries, products, quotients
   and remainders of every sign, shifts and bit tricks, over a table of inputs
   the compiler cannot see through. */
#include "guest.h"

/* One run fills 157 entries: 16 + 48 + 12 + 36 + 32 + 12 results and the closing count. Anything
   past 160 would be dropped by put, so enlarge this when adding tests. */
uint64_t results[160];
static uint32_t count;

static void put(uint64_t v) {
    if (count < sizeof results / sizeof results[0]) results[count++] = v;
}

uint32_t words[] = {0, 1, 2, 7, 0x7FFFFFFF, 0x80000000, 0xFFFFFFFF, 0xFFFFFFFE, 0x12345678, 0x9ABCDEF0,
                    0x00010000, 0xFFFF0000, 1000003, 0xDEADBEEF, 31, 33};
uint64_t dwords[] = {0, 1, 0xFFFFFFFFull, 0x100000000ull, 0x7FFFFFFFFFFFFFFFull, 0x8000000000000000ull,
                     0xFFFFFFFFFFFFFFFFull, 0x0123456789ABCDEFull, 0xFEDCBA9876543210ull, 1000000007ull,
                     0x00000000FFFFFFFEull, 0x80000000ull};

#define NW (sizeof words / sizeof words[0])
#define ND (sizeof dwords / sizeof dwords[0])

/* Each round clears the lowest set bit, so 0xF0 takes four rounds and 0 takes none. */
static uint32_t popcount32(uint32_t x) {
    uint32_t n = 0;
    while (x) {
        x &= x - 1;
        n++;
    }
    return n;
}

static uint32_t reverse32(uint32_t x) {
    uint32_t r = 0;
    int i;
    for (i = 0; i < 32; i++) {
        r = (r << 1) | (x & 1);
        x >>= 1;
    }
    return r;
}

/* Binary search for the largest root whose square is at most v; 10 gives 3. The midpoint rounds up
   because with lo 3 and hi 4 a rounded-down one would stay at 3 and never end. hi starts at
   0xFFFFFFFF, whose square still fits in 64 bits. */
static uint32_t isqrt64(uint64_t v) {
    uint64_t lo = 0, hi = 0xFFFFFFFFull;
    while (lo < hi) {
        uint64_t mid = lo + (hi - lo + 1) / 2;
        if (mid * mid <= v && mid <= 0xFFFFFFFFull)
            lo = mid;
        else
            hi = mid - 1;
    }
    return (uint32_t)lo;
}

int main(void) {
    uint32_t i, j;
    uint64_t acc = 0x9E3779B97F4A7C15ull;

    /* word sums, differences, products, comparisons */
    for (i = 0; i < NW; i++) {
        for (j = 0; j < NW; j++) {
            uint32_t a = words[i], b = words[j];
            int32_t sa = (int32_t)a, sb = (int32_t)b;
            uint32_t h = a + b;
            h ^= (a - b) * 3u;
            h += a * b;
            /* Packs signed less, unsigned less and equal into bits 0 to 2: 0xFFFFFFFF against 1
               gives 1, since it is -1 when signed, and the reverse gives 2. */
            h ^= (uint32_t)(sa < sb) | (uint32_t)(a < b) << 1 | (uint32_t)(sa == sb) << 2;
            /* High word of the signed product; the unsigned one follows. For 0xFFFFFFFF squared
               they differ: 0 here, 0xFFFFFFFE there. */
            h += (uint32_t)((int64_t)sa * sb >> 32);
            h ^= (uint32_t)((uint64_t)a * b >> 32);
            if (b != 0) {
                h += a / b;
                h ^= a % b;
                /* The quotient of the most negative word and -1 does not fit in 32 bits and is
                   undefined in C, so that pair is left out. */
                if (!(sa == (int32_t)0x80000000 && sb == -1)) {
                    h += (uint32_t)(sa / sb);
                    h ^= (uint32_t)(sa % sb);
                }
            }
            /* acc is not reset between rows, so a wrong result changes its own row's entry and can
               carry into the later ones. */
            acc = acc * 6364136223846793005ull + h;
        }
        put(acc);
    }

    /* word shifts, constant and variable */
    for (i = 0; i < NW; i++) {
        /* The mask keeps the count below 32, as C requires; for i = 0 it is words[3], 7. */
        uint32_t a = words[i], s = words[(i + 3) % NW] & 31;
        int32_t sa = (int32_t)a;
        put(((uint64_t)(a << s) << 32) | (a >> s));
        put(((uint64_t)(uint32_t)(sa >> s) << 32) | (uint32_t)(sa >> 7));
        put(((uint64_t)(a << 5) << 32) | (a >> 27) | (uint32_t)(sa >> 31));
    }

    /* doubleword arithmetic: carries, borrows, products, quotients */
    for (i = 0; i < ND; i++) {
        /* Starts afresh for each row, unlike acc above, so a mismatch points to one left operand. */
        uint64_t h = 0;
        for (j = 0; j < ND; j++) {
            uint64_t a = dwords[i], b = dwords[j];
            int64_t sa = (int64_t)a, sb = (int64_t)b;
            h = h * 31 + (a + b);
            h ^= a - b;
            h += a * b;
            h ^= (uint64_t)(sa < sb) | (uint64_t)(a < b) << 1 | (uint64_t)(a == b) << 2 | (uint64_t)(sa <= sb) << 3;
            if (b != 0) {
                h += a / b;
                h ^= a % b;
                if (!(sa == (int64_t)0x8000000000000000ull && sb == -1)) {
                    h += (uint64_t)(sa / sb);
                    h ^= (uint64_t)(sa % sb);
                }
            }
        }
        put(h);
    }

    /* doubleword shifts */
    for (i = 0; i < ND; i++) {
        uint64_t a = dwords[i];
        /* Kept within 0 to 63 so that both s and 63 - s are valid doubleword shift counts. */
        uint32_t s = words[i % NW] & 63;
        put(guest_shl64(a, s) ^ guest_shr64(a, 63 - s));
        put((uint64_t)guest_sar64((int64_t)a, s));
        put((a << 13) ^ (a >> 7) ^ (uint64_t)((int64_t)a >> 40) ^ (a << 40) ^ (a >> 32));
    }

    /* bit tricks */
    for (i = 0; i < NW; i++) {
        uint32_t a = words[i];
        put(((uint64_t)popcount32(a) << 32) | reverse32(a));
        /* The term a & (0u - a) isolates the lowest set bit: 0x12345678 gives 8. */
        put(((uint64_t)guest_not32(a) << 32) | (a & (0u - a)) | ((a | 0x0F0F0000u) ^ 0x5A5A));
    }
    for (i = 0; i < ND; i++) put(isqrt64(dwords[i]));

    /* The argument is taken before put advances the counter, so the last entry holds 156, the
       number of results before it. */
    put(count);
    return 0;
}
