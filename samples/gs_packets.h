/* Talking to the Graphics Synthesizer from a guest program: GIF packets built
   in main RAM and sent through DMA channel 2 in normal mode, and the display
   registers of circuit 1. Register values are built as two 32-bit halves so
   that the compiler needs no 64-bit arithmetic. */
#ifndef ZOLV_GS_PACKETS_H
#define ZOLV_GS_PACKETS_H

#include "guest.h"

/* General registers, written as A+D pairs. */
enum {
    GS_PRIM = 0x00,
    GS_RGBAQ = 0x01,
    GS_UV = 0x03,
    GS_XYZ2 = 0x05,
    GS_TEX0_1 = 0x06,
    GS_XYOFFSET_1 = 0x18,
    GS_PRMODECONT = 0x1a,
    GS_SCISSOR_1 = 0x40,
    GS_TEST_1 = 0x47,
    GS_FRAME_1 = 0x4c,
    GS_BITBLTBUF = 0x50,
    GS_TRXPOS = 0x51,
    GS_TRXREG = 0x52,
    GS_TRXDIR = 0x53
};

/* Primitive types and attribute bits of PRIM. */
enum {
    PRIM_POINT = 0,
    PRIM_LINE = 1,
    PRIM_LINE_STRIP = 2,
    PRIM_TRIANGLE = 3,
    PRIM_TRIANGLE_STRIP = 4,
    PRIM_TRIANGLE_FAN = 5,
    PRIM_SPRITE = 6,
    PRIM_IIP = 1 << 3,  /* Gouraud */
    PRIM_TME = 1 << 4,  /* textured */
    PRIM_FST = 1 << 8   /* texture coordinates from UV */
};

/* Pixel storage modes used here. */
enum { PSM_CT32 = 0x00, PSM_T8 = 0x13 };

#define GS_RGB(r, g, b) ((uint32_t)(r) | (uint32_t)(g) << 8 | (uint32_t)(b) << 16 | 0x80u << 24)

/* A packet under construction: quadwords of four words each. */
typedef struct {
    uint32_t* q;      /* 16-byte aligned */
    uint32_t count;   /* quadwords written */
    uint32_t limit;   /* quadwords the buffer holds */
    uint32_t tag;     /* quadword of the open A+D tag */
} gs_packet;

static inline void pk_start(gs_packet* p, uint32_t* buffer, uint32_t quadwords) {
    p->q = buffer;
    p->count = 0;
    p->limit = quadwords;
    p->tag = 0;
}

static inline uint32_t* pk_next(gs_packet* p) {
    uint32_t* at = p->q + 4 * p->count;
    if (p->count < p->limit) p->count++;
    return at;
}

/* A PACKED tag with one A+D descriptor; its loop count is filled in by
   pk_ad_end. */
static inline void pk_ad_begin(gs_packet* p) {
    p->tag = p->count;
    pk_next(p);
}

static inline void pk_ad(gs_packet* p, uint32_t reg, uint32_t lo, uint32_t hi) {
    uint32_t* w = pk_next(p);
    w[0] = lo;
    w[1] = hi;
    w[2] = reg;
    w[3] = 0;
}

static inline void pk_ad_end(gs_packet* p) {
    uint32_t* w = p->q + 4 * p->tag;
    w[0] = (p->count - p->tag - 1) | 1u << 15;   /* NLOOP, EOP */
    w[1] = 1u << 28;                             /* NREG 1, FLG 0 (PACKED) */
    w[2] = 0xE;                                  /* A+D */
    w[3] = 0;
}

/* Local-memory upload of `words` 32-bit words (a multiple of four) into a
   buffer `dbw64` x 64 pixels wide at word `dest`, as a rectangle of w x h
   words: BITBLTBUF, TRXPOS, TRXREG, TRXDIR, then the IMAGE tag and data. */
static inline void pk_upload(gs_packet* p, uint32_t dest, uint32_t dbw64, uint32_t w, uint32_t h,
                             const uint32_t* data, uint32_t words) {
    uint32_t i;
    uint32_t* t;
    pk_ad_begin(p);
    pk_ad(p, GS_BITBLTBUF, 0, (dest / 64) | dbw64 << 16 | (uint32_t)PSM_CT32 << 24);
    pk_ad(p, GS_TRXPOS, 0, 0);
    pk_ad(p, GS_TRXREG, w, h);
    pk_ad(p, GS_TRXDIR, 0, 0);
    pk_ad_end(p);
    t = pk_next(p);
    t[0] = words / 4;      /* NLOOP in quadwords */
    t[1] = 2u << 26;       /* FLG 2: IMAGE */
    t[2] = 0;
    t[3] = 0;
    for (i = 0; i + 4 <= words; i += 4) {
        uint32_t* d = pk_next(p);
        d[0] = data[i];
        d[1] = data[i + 1];
        d[2] = data[i + 2];
        d[3] = data[i + 3];
    }
}

/* Hands the packet to the GS: DMA channel 2, normal transfer from memory. The
   transfer is over when the store that starts it completes. */
static inline void pk_send(gs_packet* p) {
    *(volatile uint32_t*)0x1000A010 = (uint32_t)p->q;   /* MADR */
    *(volatile uint32_t*)0x1000A020 = p->count;          /* QWC */
    *(volatile uint32_t*)0x1000A000 = 0x101;             /* CHCR: from memory, start */
}

/* Vertex and colour register values. */
static inline void pk_rgba(gs_packet* p, uint32_t rgba) { pk_ad(p, GS_RGBAQ, rgba, 0x3f800000); }
static inline void pk_xy(gs_packet* p, int32_t x, int32_t y) {
    pk_ad(p, GS_XYZ2, ((uint32_t)x << 4 & 0xFFFF) | ((uint32_t)y << 4 & 0xFFFF) << 16, 0);
}
static inline void pk_uv(gs_packet* p, int32_t u, int32_t v) {
    pk_ad(p, GS_UV, ((uint32_t)u << 4 & 0x7FFF) | ((uint32_t)v << 4 & 0x7FFF) << 16, 0);
}

/* Privileged registers. DISPLAY needs a 64-bit store, which the 32-bit ABI
   does not give C code (the assembler even splits sd into two word stores
   there): the halves are joined in t0 and the store is spelled as its word,
   sd t0, 0(t1). */
static inline void gs_priv_write64(uint32_t address, uint32_t lo, uint32_t hi) {
    register uint32_t value __asm__("$8") = hi;
    register uint32_t at __asm__("$9") = address;
    __asm__ volatile(
        "dsll32 %0, %0, 0\n\t"
        "dsll32 %2, %2, 0\n\t"
        "dsrl32 %2, %2, 0\n\t"
        "or     %0, %0, %2\n\t"
        ".word  0xfd280000"
        : "+r"(value), "+r"(at), "+r"(lo)
        :
        : "memory");
}

#define GS_PMODE 0x12000000u
#define GS_DISPFB1 0x12000070u
#define GS_DISPLAY1 0x12000080u

/* Shows circuit 1: a `w` x `h` display of the 32-bit frame buffer at word
   `fbp` (a multiple of 2048), `fbw` pixels wide (a multiple of 64). */
static inline void gs_display(uint32_t fbp, uint32_t fbw, uint32_t w, uint32_t h) {
    *(volatile uint32_t*)GS_PMODE = 1;   /* EN1 */
    gs_priv_write64(GS_DISPFB1, fbp / 2048 | (fbw / 64) << 9, 0);
    gs_priv_write64(GS_DISPLAY1, 0, (w - 1) | (h - 1) << 12);
}

/* Switches the displayed frame buffer only. */
static inline void gs_show(uint32_t fbp, uint32_t fbw) {
    gs_priv_write64(GS_DISPFB1, fbp / 2048 | (fbw / 64) << 9, 0);
}

/* The drawing context: frame buffer, whole-frame scissor, no offset, no
   tests, and PRIM setting the attributes itself. */
static inline void pk_frame(gs_packet* p, uint32_t fbp, uint32_t fbw, uint32_t w, uint32_t h) {
    pk_ad(p, GS_FRAME_1, fbp / 2048 | (fbw / 64) << 16 | (uint32_t)PSM_CT32 << 24, 0);
    pk_ad(p, GS_SCISSOR_1, 0 | (w - 1) << 16, 0 | (h - 1) << 16);
    pk_ad(p, GS_XYOFFSET_1, 0, 0);
    pk_ad(p, GS_TEST_1, 0, 0);
    pk_ad(p, GS_PRMODECONT, 1, 0);
}

#endif
