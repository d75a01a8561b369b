/* The multimedia instructions through inline assembly: packed arithmetic with
   and without saturation, compares, rearrangements, shifts, the packed
   multiplies and divides into HI and LO, the funnel shift and the quadword
   loads that ignore the low address bits, over operands chosen at the lane
   limits. The host build computes the same block with portable C, lane by
   lane, so the two must agree. */
#include "guest.h"

/* Applies multimedia operations to quadwords from `inputs` and stores the outcomes as 64-bit
   entries in `results`. The g_ functions exist in two forms with the same names and signatures,
   instructions for the guest and lane arithmetic for the host, so main and its two operation
   tables serve both builds. Most outcomes land in `out` and go through putq to put, which advances
   the shared cursor `count`. An entry's position follows from table order and input order, which
   both builds therefore share. */
typedef struct {
    uint32_t w[4];
} __attribute__((aligned(16))) q128;

/* The size is the exact total: 35 * 6 * 2 = 420 entries for `packed`, 6 * 6 * 6 = 216 for
   `withHiLo`, 6 sign counts, 36 words from g_madds and 14 halves from the unaligned loads. Adding
   an input or an operation means resizing it, because main compares count with it. */
uint64_t results[692];
static uint32_t count;

static void put(uint64_t v) {
    if (count < sizeof results / sizeof results[0]) results[count++] = v;
}
/* The low doubleword goes first, so a quadword takes two consecutive entries. */
static void putq(const q128* q) {
    put((uint64_t)q->w[1] << 32 | q->w[0]);
    put((uint64_t)q->w[3] << 32 | q->w[2]);
}

/* main pairs an entry with the next one, or with the one after that for `withHiLo`, wrapping at
   the end. The all-zero quadword thereby also serves as a divisor. */
q128 inputs[] = {
    {{0x00000001, 0xFFFFFFFF, 0x7FFFFFFF, 0x80000000}},
    {{0xFFFFFFFF, 0x00000001, 0x00000001, 0x80000000}},
    {{0x7FFF8000, 0xFFFF0001, 0x80017FFE, 0x00000000}},
    {{0x807F01FF, 0x7F80FF01, 0x00FF8001, 0x12345678}},
    {{0x9ABCDEF0, 0x0F0F0F0F, 0xDEADBEEF, 0x00010002}},
    {{0x00000000, 0x00000000, 0x00000000, 0x00000000}},
};
#define NIN (sizeof inputs / sizeof inputs[0])

/* A quadword at an address that is not a multiple of 16: LQ fetches the
   aligned quadword around it. */
uint8_t unaligned_source[48] __attribute__((aligned(16)));

#ifndef ZOLV_NATIVE_REFERENCE

/* a travels in $8 as the first source and b in $9 as the second. The operands are passed as
   addresses, so the "memory" clobber is what tells the compiler that the block reads *a and *b and
   writes *d. */
#define THREE(name, op)                                                                                   \
    static void name(q128* d, const q128* a, const q128* b) {                                             \
        __asm__ volatile("lq $8, 0(%1)\n\tlq $9, 0(%2)\n\t" op " $10, $8, $9\n\tsq $10, 0(%0)"            \
                         : : "r"(d), "r"(a), "r"(b) : "$8", "$9", "$10", "memory");                       \
    }
/* For instructions with a single source, which is b. The unused a keeps the signature equal to Op,
   so these functions fit in the same table. */
#define TWO(name, op)                                                                                     \
    static void name(q128* d, const q128* a, const q128* b) {                                             \
        (void)a;                                                                                          \
        __asm__ volatile("lq $9, 0(%1)\n\t" op " $10, $9\n\tsq $10, 0(%0)" : : "r"(d), "r"(b)             \
                         : "$9", "$10", "memory");                                                        \
    }
/* HI and LO are set from a and b first, the result register and both of
   them are stored: three quadwords at d. */
#define HILO(name, op)                                                                                    \
    static void name(q128* d, const q128* a, const q128* b) {                                             \
        __asm__ volatile("lq $8, 0(%1)\n\tlq $9, 0(%2)\n\tpmthi $9\n\tpmtlo $8\n\t" op " $10, $8, $9\n\t" \
                         "sq $10, 0(%0)\n\tpmfhi $11\n\tsq $11, 16(%0)\n\tpmflo $11\n\tsq $11, 32(%0)"    \
                         : : "r"(d), "r"(a), "r"(b) : "$8", "$9", "$10", "$11", "memory");                \
    }
/* The divide writes HI and LO but no general register, so a zero quadword fills d[0] and the
   layout stays that of HILO. Clearing HI and LO first gives lanes with a zero divisor a known
   content instead of leftovers from an earlier operation. */
#define DIVIDE(name, op)                                                                                  \
    static void name(q128* d, const q128* a, const q128* b) {                                             \
        __asm__ volatile("lq $8, 0(%1)\n\tlq $9, 0(%2)\n\tpmthi $0\n\tpmtlo $0\n\t" op " $8, $9\n\t"      \
                         "sq $0, 0(%0)\n\tpmfhi $11\n\tsq $11, 16(%0)\n\tpmflo $11\n\tsq $11, 32(%0)"     \
                         : : "r"(d), "r"(a), "r"(b) : "$8", "$9", "$11", "memory");                       \
    }
/* Loads HI from b and LO from a, since the instruction reads nothing else, and stores one
   quadword. */
#define FROMHL(name, op)                                                                                  \
    static void name(q128* d, const q128* a, const q128* b) {                                             \
        __asm__ volatile("lq $8, 0(%1)\n\tlq $9, 0(%2)\n\tpmthi $9\n\tpmtlo $8\n\t" op " $10\n\t"         \
                         "sq $10, 0(%0)" : : "r"(d), "r"(a), "r"(b) : "$8", "$9", "$10", "memory");       \
    }

/* Each name generated here needs a counterpart in the host branch, because the tables below refer
   to it in both builds. */
THREE(g_paddw, "paddw")
THREE(g_psubh, "psubh")
THREE(g_paddsb, "paddsb")
THREE(g_psubsw, "psubsw")
THREE(g_padduh, "padduh")
THREE(g_psubub, "psubub")
THREE(g_pcgtw, "pcgtw")
THREE(g_pceqh, "pceqh")
THREE(g_pmaxh, "pmaxh")
THREE(g_pminw, "pminw")
THREE(g_padsbh, "padsbh")
THREE(g_pextlb, "pextlb")
THREE(g_pextuh, "pextuh")
THREE(g_ppach, "ppach")
THREE(g_pinth, "pinth")
THREE(g_pinteh, "pinteh")
THREE(g_pcpyld, "pcpyld")
THREE(g_pcpyud, "pcpyud")
THREE(g_pand, "pand")
THREE(g_pnor, "pnor")
THREE(g_pxor, "pxor")
THREE(g_psravw, "psravw")
TWO(g_pabsh, "pabsh")
TWO(g_pexew, "pexew")
TWO(g_prot3w, "prot3w")
TWO(g_prevh, "prevh")
TWO(g_pcpyh, "pcpyh")
TWO(g_pext5, "pext5")
TWO(g_ppac5, "ppac5")
static void g_psllh(q128* d, const q128* a, const q128* b) {
    (void)a;
    /* A shift by 15 leaves just bit 0 of each halfword, moved to the top: 0x0001 becomes 0x8000. */
    __asm__ volatile("lq $9, 0(%1)\n\tpsllh $10, $9, 15\n\tsq $10, 0(%0)" : : "r"(d), "r"(b) : "$9", "$10", "memory");
}
static void g_psraw(q128* d, const q128* a, const q128* b) {
    (void)a;
    /* A shift by 31 spreads the sign, so each word becomes 0 or all ones. */
    __asm__ volatile("lq $9, 0(%1)\n\tpsraw $10, $9, 31\n\tsq $10, 0(%0)" : : "r"(d), "r"(b) : "$9", "$10", "memory");
}
static void g_qfsrv(q128* d, const q128* a, const q128* b) {
    /* mtsab has to come before qfsrv, which takes its shift amount, here three bytes, from the
       register mtsab sets. */
    __asm__ volatile("lq $8, 0(%1)\n\tlq $9, 0(%2)\n\tli $11, 3\n\tmtsab $11, 0\n\tqfsrv $10, $8, $9\n\t"
                     "sq $10, 0(%0)" : : "r"(d), "r"(a), "r"(b) : "$8", "$9", "$10", "$11", "memory");
}
HILO(g_pmulth, "pmulth")
HILO(g_pmaddw, "pmaddw")
HILO(g_pmsubh, "pmsubh")
HILO(g_phmadh, "phmadh")
DIVIDE(g_pdivw, "pdivw")
DIVIDE(g_pdivuw, "pdivuw")
FROMHL(g_pmfhl_lw, "pmfhl.lw")
FROMHL(g_pmfhl_slw, "pmfhl.slw")
FROMHL(g_pmfhl_sh, "pmfhl.sh")

static uint64_t g_plzcw(uint32_t lo, uint32_t hi) {
    uint32_t r0, r1;
    /* Joins hi and lo in $8. Shifting lo up and back down clears the upper half, which would
       otherwise spoil hi in the OR when lo is negative. r0 and r1 are written after both inputs
       have been read, so they may share registers with them. */
    __asm__ volatile("dsll32 $8, %2, 0\n\tdsll32 $9, %3, 0\n\tdsrl32 $9, $9, 0\n\tor $8, $8, $9\n\t"
                     "plzcw $10, $8\n\tsll %0, $10, 0\n\tdsra32 %1, $10, 0"
                     : "=r"(r0), "=r"(r1) : "r"(hi), "r"(lo) : "$8", "$9", "$10");
    return (uint64_t)r1 << 32 | r0;
}

/* MADD accumulates into HI:LO, MADD1 into HI1:LO1; DIV1 divides in pipeline 1. */
static void g_madds(int32_t a, int32_t b, uint32_t out[6]) {
    uint32_t lo, hi, lo1, hi1, rd, q1;
    /* The second madd adds the same product again and copies the new low word to rd, so LO and rd
       both show twice a * b. HI1 and LO1 must be read before div1 replaces them with remainder and
       quotient. The outputs are early-clobber because several are written while a and b are still
       needed. */
    __asm__ volatile("mthi $0\n\tmtlo $0\n\tmthi1 $0\n\tmtlo1 $0\n\t"
                     "madd $0, %6, %7\n\tmadd %4, %6, %7\n\tmadd1 $0, %7, %7\n\tmfhi %0\n\tmflo %1\n\t"
                     "mfhi1 %2\n\tmflo1 %3\n\tdiv1 $0, %6, %7\n\tmflo1 %5"
                     : "=&r"(hi), "=&r"(lo), "=&r"(hi1), "=&r"(lo1), "=&r"(rd), "=&r"(q1)
                     : "r"(a), "r"(b));
    out[0] = hi;
    out[1] = lo;
    out[2] = hi1;
    out[3] = lo1;
    out[4] = rd;
    out[5] = q1;
}

/* p may have any alignment. It goes to lq unchanged, so the rounding down is left to the
   instruction. */
static void g_lq_at(q128* d, const uint8_t* p) {
    __asm__ volatile("lq $8, 0(%1)\n\tsq $8, 0(%0)" : : "r"(d), "r"(p) : "$8", "memory");
}

#else /* the host's portable reference */

/* These helpers copy bytes instead of casting pointers, which avoids aliasing trouble. Lane 0 is
   the lowest address and matches the low end of the register on a little-endian host. */
static void lanes8(const q128* q, uint8_t* b) { memcpy(b, q->w, 16); }
static void lanes16(const q128* q, uint16_t* h) { memcpy(h, q->w, 16); }
static void from8(q128* q, const uint8_t* b) { memcpy(q->w, b, 16); }
static void from16(q128* q, const uint16_t* h) { memcpy(q->w, h, 16); }

/* Works in 64 bits so that sums and differences of narrower lanes arrive exact and are limited
   afterwards, not wrapped first. */
static int64_t clamp(int64_t v, int64_t lo, int64_t hi) { return v < lo ? lo : v > hi ? hi : v; }

/* Unsigned addition wraps per word without a carry into the next lane: 0x7FFFFFFF + 1 gives
   0x80000000. */
static void g_paddw(q128* d, const q128* a, const q128* b) {
    int i;
    for (i = 0; i < 4; i++) d->w[i] = a->w[i] + b->w[i];
}
static void g_psubh(q128* d, const q128* a, const q128* b) {
    uint16_t x[8], y[8];
    int i;
    lanes16(a, x);
    lanes16(b, y);
    for (i = 0; i < 8; i++) x[i] = (uint16_t)(x[i] - y[i]);
    from16(d, x);
}
static void g_paddsb(q128* d, const q128* a, const q128* b) {
    uint8_t x[16], y[16];
    int i;
    lanes8(a, x);
    lanes8(b, y);
    /* The int8_t casts restore the sign that the byte array drops: 0x7F + 0x01 is 128 and is
       stored as 0x7F. */
    for (i = 0; i < 16; i++) x[i] = (uint8_t)clamp((int8_t)x[i] + (int8_t)y[i], -128, 127);
    from8(d, x);
}
static void g_psubsw(q128* d, const q128* a, const q128* b) {
    int i;
    /* The subtraction is widened first, because 0x80000000 minus 1 does not fit 32 bits. It clamps
       back to 0x80000000. */
    for (i = 0; i < 4; i++)
        d->w[i] = (uint32_t)clamp((int64_t)(int32_t)a->w[i] - (int32_t)b->w[i], -2147483648LL, 2147483647LL);
}
static void g_padduh(q128* d, const q128* a, const q128* b) {
    uint16_t x[8], y[8];
    int i;
    lanes16(a, x);
    lanes16(b, y);
    for (i = 0; i < 8; i++) x[i] = (uint16_t)clamp((int64_t)x[i] + y[i], 0, 0xFFFF);
    from16(d, x);
}
static void g_psubub(q128* d, const q128* a, const q128* b) {
    uint8_t x[16], y[16];
    int i;
    lanes8(a, x);
    lanes8(b, y);
    /* The difference is taken as int so that it can go negative: 0x01 - 0x80 becomes 0 rather than
       0x81. */
    for (i = 0; i < 16; i++) x[i] = (uint8_t)clamp((int)x[i] - y[i], 0, 255);
    from8(d, x);
}
static void g_pcgtw(q128* d, const q128* a, const q128* b) {
    int i;
    /* A true lane becomes all ones, usable as a mask. The comparison is signed, so 0x80000000
       counts as the smallest value. */
    for (i = 0; i < 4; i++) d->w[i] = (int32_t)a->w[i] > (int32_t)b->w[i] ? 0xFFFFFFFFu : 0;
}
static void g_pceqh(q128* d, const q128* a, const q128* b) {
    uint16_t x[8], y[8];
    int i;
    lanes16(a, x);
    lanes16(b, y);
    for (i = 0; i < 8; i++) x[i] = x[i] == y[i] ? 0xFFFF : 0;
    from16(d, x);
}
static void g_pmaxh(q128* d, const q128* a, const q128* b) {
    uint16_t x[8], y[8];
    int i;
    lanes16(a, x);
    lanes16(b, y);
    /* Lanes are stored unsigned, so the casts decide the outcome: between 0xFFFF and 0x0001 the
       result is 0x0001. */
    for (i = 0; i < 8; i++) x[i] = (int16_t)x[i] > (int16_t)y[i] ? x[i] : y[i];
    from16(d, x);
}
static void g_pminw(q128* d, const q128* a, const q128* b) {
    int i;
    for (i = 0; i < 4; i++) d->w[i] = (int32_t)a->w[i] < (int32_t)b->w[i] ? a->w[i] : b->w[i];
}
static void g_padsbh(q128* d, const q128* a, const q128* b) {
    uint16_t x[8], y[8];
    int i;
    lanes16(a, x);
    lanes16(b, y);
    /* The lower four halfwords subtract and the upper four add, both wrapping. */
    for (i = 0; i < 8; i++) x[i] = (uint16_t)(i < 4 ? x[i] - y[i] : x[i] + y[i]);
    from16(d, x);
}
/* Lane rearrangements: lane i of the result is lane pick[i] of b's lanes
   followed by a's (b is the rt operand, a the rs one). */
static void pick8(q128* d, const q128* a, const q128* b, const uint8_t pick[16]) {
    /* The lanes are gathered in r before d is written, so d may be the same quadword as a or b. */
    uint8_t ba[32], r[16];
    int i;
    lanes8(b, ba);
    lanes8(a, ba + 16);
    for (i = 0; i < 16; i++) r[i] = ba[pick[i]];
    from8(d, r);
}
static void pick16(q128* d, const q128* a, const q128* b, const uint8_t pick[8]) {
    uint16_t ba[16], r[8];
    int i;
    lanes16(b, ba);
    lanes16(a, ba + 8);
    for (i = 0; i < 8; i++) r[i] = ba[pick[i]];
    from16(d, r);
}
static void g_pextlb(q128* d, const q128* a, const q128* b) {
    /* Interleaves the low eight bytes of both operands, with b in the even result lanes. */
    static const uint8_t lane[16] = {0, 16, 1, 17, 2, 18, 3, 19, 4, 20, 5, 21, 6, 22, 7, 23};
    pick8(d, a, b, lane);
}
static void g_pextuh(q128* d, const q128* a, const q128* b) {
    /* Indexes 4 to 7 are the upper halfwords of b and 12 to 15 those of a. */
    static const uint8_t lane[8] = {4, 12, 5, 13, 6, 14, 7, 15};
    pick16(d, a, b, lane);
}
static void g_ppach(q128* d, const q128* a, const q128* b) {
    /* Keeps the even halfwords, those of b in the lower half and those of a in the upper half. */
    static const uint8_t lane[8] = {0, 2, 4, 6, 8, 10, 12, 14};
    pick16(d, a, b, lane);
}
static void g_pinth(q128* d, const q128* a, const q128* b) {
    /* Pairs the lower half of b with the upper half of a, unlike g_pextuh, which takes the upper
       half of both. */
    static const uint8_t lane[8] = {0, 12, 1, 13, 2, 14, 3, 15};
    pick16(d, a, b, lane);
}
static void g_pinteh(q128* d, const q128* a, const q128* b) {
    static const uint8_t lane[8] = {0, 8, 2, 10, 4, 12, 6, 14};
    pick16(d, a, b, lane);
}
static void g_pcpyld(q128* d, const q128* a, const q128* b) {
    /* b supplies the lower doubleword here, whereas in g_pcpyud a does. r is complete before *d
       changes, so overlapping operands do no harm. */
    q128 r = {{b->w[0], b->w[1], a->w[0], a->w[1]}};
    *d = r;
}
static void g_pcpyud(q128* d, const q128* a, const q128* b) {
    q128 r = {{a->w[2], a->w[3], b->w[2], b->w[3]}};
    *d = r;
}
static void g_pand(q128* d, const q128* a, const q128* b) {
    int i;
    for (i = 0; i < 4; i++) d->w[i] = a->w[i] & b->w[i];
}
static void g_pnor(q128* d, const q128* a, const q128* b) {
    int i;
    for (i = 0; i < 4; i++) d->w[i] = ~(a->w[i] | b->w[i]);
}
static void g_pxor(q128* d, const q128* a, const q128* b) {
    int i;
    for (i = 0; i < 4; i++) d->w[i] = a->w[i] ^ b->w[i];
}
/* The assembler writes psravw rd, rt, rs: here a is shifted by the low bits
   of b, per even word, each result sign-extended into its doubleword. */
static void g_psravw(q128* d, const q128* a, const q128* b) {
    int i;
    for (i = 0; i < 4; i += 2) {
        /* Words 1 and 3 of both operands are ignored, and the mask keeps the shift count within 0
           to 31. */
        const int32_t v = (int32_t)a->w[i] >> (b->w[i] & 31);
        d->w[i] = (uint32_t)v;
        d->w[i + 1] = v < 0 ? 0xFFFFFFFFu : 0;
    }
}
static void g_pabsh(q128* d, const q128* a, const q128* b) {
    uint16_t y[8];
    int i;
    (void)a;
    lanes16(b, y);
    /* The negation happens in 32 bits, so -32768 becomes 32768 and is then limited to 0x7FFF. */
    for (i = 0; i < 8; i++) y[i] = (uint16_t)clamp(((int16_t)y[i] < 0 ? -(int32_t)(int16_t)y[i] : (int16_t)y[i]), 0, 0x7FFF);
    from16(d, y);
}
static void g_pexew(q128* d, const q128* a, const q128* b) {
    q128 r = {{b->w[2], b->w[1], b->w[0], b->w[3]}};
    (void)a;
    *d = r;
}
static void g_prot3w(q128* d, const q128* a, const q128* b) {
    q128 r = {{b->w[1], b->w[2], b->w[0], b->w[3]}};
    (void)a;
    *d = r;
}
static void g_prevh(q128* d, const q128* a, const q128* b) {
    /* Reverses the halfwords within each doubleword. The indexes stay below 8, so the result does
       not depend on a. */
    static const uint8_t lane[8] = {3, 2, 1, 0, 7, 6, 5, 4};
    pick16(d, a, b, lane);
}
static void g_pcpyh(q128* d, const q128* a, const q128* b) {
    static const uint8_t lane[8] = {0, 0, 0, 0, 4, 4, 4, 4};
    pick16(d, a, b, lane);
}
static void g_pext5(q128* d, const q128* a, const q128* b) {
    int i;
    (void)a;
    for (i = 0; i < 4; i++) {
        const uint32_t x = b->w[i] & 0xFFFF;
        /* Spreads the 5-5-5-1 bit fields of the low halfword over four bytes, each field at the
           top of its byte with zeros below. 0x8001 becomes 0x80000008, and 0x7FFF becomes
           0x00F8F8F8. */
        d->w[i] = (x & 31) << 3 | ((x >> 5) & 31) << 11 | ((x >> 10) & 31) << 19 | (x >> 15) << 31;
    }
}
static void g_ppac5(q128* d, const q128* a, const q128* b) {
    int i;
    (void)a;
    for (i = 0; i < 4; i++) {
        const uint32_t x = b->w[i];
        /* Reverses g_pext5 and drops the low bits of each byte: 0x80000008 packs back to 0x8001. */
        d->w[i] = ((x >> 3) & 31) | ((x >> 11) & 31) << 5 | ((x >> 19) & 31) << 10 | (x >> 31) << 15;
    }
}
static void g_psllh(q128* d, const q128* a, const q128* b) {
    uint16_t y[8];
    int i;
    (void)a;
    lanes16(b, y);
    for (i = 0; i < 8; i++) y[i] = (uint16_t)(y[i] << 15);
    from16(d, y);
}
static void g_psraw(q128* d, const q128* a, const q128* b) {
    int i;
    (void)a;
    for (i = 0; i < 4; i++) d->w[i] = (uint32_t)((int32_t)b->w[i] >> 31);
}
/* Shift amount three bytes: the 256-bit a:b moved down 24 bits. */
static void g_qfsrv(q128* d, const q128* a, const q128* b) {
    uint8_t pair[32];
    memcpy(pair, b->w, 16);
    memcpy(pair + 16, a->w, 16);
    /* Starting at byte 3 takes the last 13 bytes of b followed by the first 3 bytes of a. */
    memcpy(d->w, pair + 3, 16);
}

/* Returns halfword i sign-extended, ready for a signed multiplication. */
static int32_t half(const q128* q, int i) {
    uint16_t h[8];
    lanes16(q, h);
    return (int16_t)h[i];
}
/* HI = b and LO = a before the instruction; d[0] = rd, d[1] = HI, d[2] = LO. */
static void halfMultiply(q128* d, const q128* a, const q128* b, int mode) {
    /* HI and LO start from the operands because the accumulating modes combine products with their
       old contents. The copies also leave a and b readable while the slots change. */
    q128 hi = *b, lo = *a;
    int i;
    for (i = 0; i < 8; i++) {
        /* The largest product, -32768 squared, is 2^30 and fits an int. Conversion to unsigned
           makes the later additions and subtractions wrap. */
        const uint32_t p = (uint32_t)(half(a, i) * half(b, i));
        /* products 0,1 -> LO words 0,1; 2,3 -> HI 0,1; 4,5 -> LO 2,3; 6,7 -> HI 2,3 */
        uint32_t* slot = ((i & 2) ? hi.w : lo.w) + ((i & 4) ? 2 : 0) + (i & 1);
        *slot = mode == 0 ? p : mode == 1 ? *slot + p : *slot - p;
    }
    /* For mode 3 this loop overwrites all eight words, so nothing from the loop above remains.
       Each pair of products leaves its sum in one word and the odd product in the next. */
    if (mode == 3) {
        for (i = 0; i < 4; i++) {
            const uint32_t odd = (uint32_t)(half(a, 2 * i + 1) * half(b, 2 * i + 1));
            const uint32_t even = (uint32_t)(half(a, 2 * i) * half(b, 2 * i));
            uint32_t* w = ((i & 1) ? hi.w : lo.w) + ((i & 2) ? 2 : 0);
            w[0] = odd + even;
            w[1] = odd;
        }
    }
    /* rd collects words 0 and 2 of LO and HI, alternating. The full HI and LO follow in the order
       in which HILO stores them. */
    d[0].w[0] = lo.w[0];
    d[0].w[1] = hi.w[0];
    d[0].w[2] = lo.w[2];
    d[0].w[3] = hi.w[2];
    d[1] = hi;
    d[2] = lo;
}
static void g_pmulth(q128* d, const q128* a, const q128* b) { halfMultiply(d, a, b, 0); }
static void g_pmsubh(q128* d, const q128* a, const q128* b) { halfMultiply(d, a, b, 2); }
static void g_phmadh(q128* d, const q128* a, const q128* b) { halfMultiply(d, a, b, 3); }
static void g_pmaddw(q128* d, const q128* a, const q128* b) {
    q128 hi = *b, lo = *a;
    int i;
    for (i = 0; i < 4; i += 2) {
        /* The accumulator takes its high word from HI and its low word from LO, before this pass
           replaces both. With a word 1 and b word 0x7FFF8000 it is 0x7FFF800000000001, and adding
           the product gives 0x7FFF80007FFF8001. */
        const uint64_t acc = (uint64_t)hi.w[i] << 32 | lo.w[i];
        const uint64_t r = acc + (uint64_t)((int64_t)(int32_t)a->w[i] * (int32_t)b->w[i]);
        d[0].w[i] = (uint32_t)r;
        d[0].w[i + 1] = (uint32_t)(r >> 32);
        lo.w[i] = (uint32_t)r;
        /* HI and LO receive the two halves as sign-extended words, whereas d[0] keeps the 64-bit
           sum in one piece. */
        lo.w[i + 1] = (int32_t)r < 0 ? 0xFFFFFFFFu : 0;
        hi.w[i] = (uint32_t)(r >> 32);
        hi.w[i + 1] = (int32_t)(r >> 32) < 0 ? 0xFFFFFFFFu : 0;
    }
    d[1] = hi;
    d[2] = lo;
}
/* Dividing lanes: a zero divisor leaves the lane's HI and LO (cleared
   before), and the quotient that overflows wraps. */
static void packedDivide(q128* d, const q128* a, const q128* b, int isSigned) {
    q128 zero = {{0, 0, 0, 0}};
    int i;
    /* All three quadwords are cleared up front, so a skipped lane reads as zero, and d[0] matches
       the zero that DIVIDE stores. */
    d[0] = zero;
    d[1] = zero;
    d[2] = zero;
    for (i = 0; i < 4; i += 2) {
        uint32_t q, r;
        if (b->w[i] == 0) continue;
        if (isSigned) {
            const int32_t n = (int32_t)a->w[i], m = (int32_t)b->w[i];
            /* 0x80000000 divided by -1 has no int result and is undefined in C, so it must be
               caught before / and % are evaluated. */
            const int over = n == (int32_t)0x80000000 && m == -1;
            q = over ? 0x80000000u : (uint32_t)(n / m);
            r = over ? 0 : (uint32_t)(n % m);
        } else {
            q = a->w[i] / b->w[i];
            r = a->w[i] % b->w[i];
        }
        d[2].w[i] = q;
        /* The quotient is sign-extended even in the unsigned case: 0x9ABCDEF0 / 1 sets the word
           above it to all ones. */
        d[2].w[i + 1] = (int32_t)q < 0 ? 0xFFFFFFFFu : 0;
        d[1].w[i] = r;
        d[1].w[i + 1] = (int32_t)r < 0 ? 0xFFFFFFFFu : 0;
    }
}
static void g_pdivw(q128* d, const q128* a, const q128* b) { packedDivide(d, a, b, 1); }
static void g_pdivuw(q128* d, const q128* a, const q128* b) { packedDivide(d, a, b, 0); }
/* HI = b, LO = a. */
static void g_pmfhl_lw(q128* d, const q128* a, const q128* b) {
    /* Words 0 and 2 are used; each LO word is followed by its HI word. */
    q128 r = {{a->w[0], b->w[0], a->w[2], b->w[2]}};
    *d = r;
}
static void g_pmfhl_slw(q128* d, const q128* a, const q128* b) {
    int i;
    for (i = 0; i < 4; i += 2) {
        /* HI and LO words form one 64-bit value that is limited to 32 bits. With LO word 1 and HI
           word 0xFFFFFFFF it is -4294967295, so the result is 0x80000000 with all ones above it. */
        const int64_t v = (int64_t)((uint64_t)b->w[i] << 32 | a->w[i]);
        const int64_t s = clamp(v, -2147483648LL, 2147483647LL);
        d->w[i] = (uint32_t)s;
        d->w[i + 1] = s < 0 ? 0xFFFFFFFFu : 0;
    }
}
static void g_pmfhl_sh(q128* d, const q128* a, const q128* b) {
    /* The halfwords follow the same order in which the packed multiplies place products: two from
       LO, two from HI, then the upper pairs. */
    const uint32_t order[8] = {a->w[0], a->w[1], b->w[0], b->w[1], a->w[2], a->w[3], b->w[2], b->w[3]};
    uint16_t r[8];
    int i;
    for (i = 0; i < 8; i++) r[i] = (uint16_t)clamp((int32_t)order[i], -32768, 32767);
    from16(d, r);
}

static uint32_t signCount(uint32_t w) {
    uint32_t n = 0;
    int i;
    /* Counts the bits below bit 31 that equal it, stopping at the first difference. 0x0F0F0F0F
       gives 3, 1 gives 30, and 0 and 0xFFFFFFFF both give 31. */
    for (i = 30; i >= 0 && ((w >> i) & 1) == (w >> 31); i--) n++;
    return n;
}
static uint64_t g_plzcw(uint32_t lo, uint32_t hi) { return (uint64_t)signCount(hi) << 32 | signCount(lo); }

static void g_madds(int32_t a, int32_t b, uint32_t out[6]) {
    /* twice stands for the two accumulating madd steps, and p1 for the single madd1 of b with
       itself. */
    const int64_t p = (int64_t)a * b, twice = p + p, p1 = (int64_t)b * b;
    out[0] = (uint32_t)((uint64_t)twice >> 32);
    out[1] = (uint32_t)twice;
    out[2] = (uint32_t)((uint64_t)p1 >> 32);
    out[3] = (uint32_t)p1;
    out[4] = (uint32_t)twice;
    /* A zero divisor is modelled as leaving LO1 alone, so the entry repeats the low word of p1.
       The overflowing quotient is handled apart because a / b would be undefined for it. */
    out[5] = b == 0 ? (uint32_t)p1 : (a == (int32_t)0x80000000 && b == -1) ? 0x80000000u : (uint32_t)(a / b);
}

static void g_lq_at(q128* d, const uint8_t* p) {
    const uintptr_t aligned = (uintptr_t)p & ~(uintptr_t)15;
    memcpy(d->w, (const void*)aligned, 16);
}

#endif

typedef void (*Op)(q128* d, const q128* a, const q128* b);
/* The position in this table fixes where results land, so a new operation in the middle moves the
   entries that follow. Functions listed here write one quadword. */
static const Op packed[] = {g_paddw,  g_psubh,  g_paddsb, g_psubsw, g_padduh, g_psubub, g_pcgtw,  g_pceqh,
                            g_pmaxh,  g_pminw,  g_padsbh, g_pextlb, g_pextuh, g_ppach,  g_pinth,  g_pinteh,
                            g_pcpyld, g_pcpyud, g_pand,   g_pnor,   g_pxor,   g_psravw, g_pabsh,  g_pexew,
                            g_prot3w, g_prevh,  g_pcpyh,  g_pext5,  g_ppac5,  g_psllh,  g_psraw,  g_qfsrv,
                            g_pmfhl_lw, g_pmfhl_slw, g_pmfhl_sh};
/* Kept apart because these functions write three quadwords at d, which is why `out` has three
   elements. */
static const Op withHiLo[] = {g_pmulth, g_pmaddw, g_pmsubh, g_phmadh, g_pdivw, g_pdivuw};

/* Kept out of the stack, whose alignment the compiler keeps at 8 bytes. */
static q128 out[3];

int main(void) {
    uint32_t i, j, k;
    for (k = 0; k < sizeof packed / sizeof packed[0]; k++)
        for (i = 0; i < NIN; i++) {
            /* The last input is paired with the first, so each entry serves once as a and once as
               b. */
            j = (i + 1) % NIN;
            packed[k](&out[0], &inputs[i], &inputs[j]);
            putq(&out[0]);
        }
    for (k = 0; k < sizeof withHiLo / sizeof withHiLo[0]; k++)
        for (i = 0; i < NIN; i++) {
            j = (i + 2) % NIN;
            withHiLo[k](out, &inputs[i], &inputs[j]);
            putq(&out[0]);
            putq(&out[1]);
            putq(&out[2]);
        }
    for (i = 0; i < NIN; i++) put(g_plzcw(inputs[i].w[0], inputs[i].w[1]));
    for (i = 0; i < NIN; i++) {
        /* m receives HI, LO, HI1, LO1, rd and the quotient, in the order both versions of g_madds
           use. */
        uint32_t m[6];
        g_madds((int32_t)inputs[i].w[0], (int32_t)inputs[i].w[1], m);
        for (k = 0; k < 6; k++) put(m[k]);
    }
    for (i = 0; i < sizeof unaligned_source; i++) unaligned_source[i] = (uint8_t)(i * 7 + 1);
    /* Offsets 0, 5, 10 and 15 load the quadword at 0, while 20, 25 and 30 load the one at 16. The
       repeats show that the low address bits have no effect. */
    for (i = 0; i < 32; i += 5) {
        g_lq_at(&out[0], unaligned_source + i);
        putq(&out[0]);
    }
    /* Returns 1 when fewer entries were stored than the array holds, for example after an
       operation was removed from a table. */
    return count == sizeof results / sizeof results[0] ? 0 : 1;
}
