/* The program the shipped configuration runs: an animated scene drawn by the
   GS through DMA, into two frame buffers shown in turn.

   Each frame clears its buffer with a sprite, then draws a starfield of
   points, a Gouraud ribbon (triangle strip) and a flat zigzag band (triangle
   strip), a flat pinwheel and a Gouraud hexagon (triangle fans), bouncing
   sprites, a textured sprite whose 8-bit texture and colour table were
   uploaded by IMAGE transfers (the table is re-sent every frame, so its
   colours cycle), and lines: a wave and a square turning around the
   pinwheel. Then the new buffer is put on display.

   The emulator's frames come every 101000 instructions and the program has
   no way to see them, so it paces itself with busy work after each frame:
   `pace_loops` turns of an empty loop. After `demo_frames` frames it returns
   0. Both are data words a test can lower. */
#include "gs_packets.h"

uint32_t demo_frames = 10800;
uint32_t pace_loops = 60000;
uint32_t frames_drawn;

#define W 320
#define H 240
static const uint32_t frame_base[2] = {0, 38 * 2048};   /* 76800 words each */
#define TEX_BASE (76 * 2048)
#define CLUT_BASE (TEX_BASE + 1024)
#define TEX_SIZE 64

/* Big enough for the texture upload (263 quadwords) and for a frame. */
static uint32_t packet[4 * 1024] __attribute__((aligned(16)));
static uint32_t texture[TEX_SIZE * TEX_SIZE / 4];
static uint32_t palette[256];
static uint32_t clut[256];

static const int8_t sine[64] = {
    0,   12,   25,   37,   49,   60,   71,   81,   90,   98,   106,  112,  117,  122,  125,  126,
    127, 126,  125,  122,  117,  112,  106,  98,   90,   81,   71,   60,   49,   37,   25,   12,
    0,   -12,  -25,  -37,  -49,  -60,  -71,  -81,  -90,  -98,  -106, -112, -117, -122, -125, -126,
    -127, -126, -125, -122, -117, -112, -106, -98, -90, -81,  -71,  -60,  -49,  -37,  -25,  -12};

static int32_t sin64(uint32_t a) { return sine[a & 63]; }
static int32_t cos64(uint32_t a) { return sine[(a + 16) & 63]; }

/* r * sin / 128, without a division */
static int32_t scale(int32_t r, int32_t s) { return (r * s) >> 7; }

/* A colour wheel: hue 0-63 to a saturated colour. */
static uint32_t hue(uint32_t h) {
    const uint32_t seg = (h & 63) / 16, f = (h & 15) * 16;
    switch (seg) {
    case 0: return GS_RGB(255, f, 0);
    case 1: return GS_RGB(255 - f, 255, f);
    case 2: return GS_RGB(0, 255 - f, 255);
    default: return GS_RGB(f, 0, 255 - f);
    }
}

static uint32_t star_x[48], star_y[48], star_speed[48];

static uint32_t lcg_state = 12345;
static uint32_t lcg(void) {
    lcg_state = lcg_state * 1103515245u + 12345u;
    return lcg_state >> 16;
}

static void build_texture(void) {
    uint32_t x, y;
    uint8_t* bytes = (uint8_t*)texture;
    for (y = 0; y < TEX_SIZE; y++)
        for (x = 0; x < TEX_SIZE; x++) {
            const int32_t dx = (int32_t)x - 32, dy = (int32_t)y - 32;
            const uint32_t d = (uint32_t)(dx * dx + dy * dy);
            /* rings, with a dark frame around the edge */
            bytes[y * TEX_SIZE + x] = (x < 2 || y < 2 || x > 61 || y > 61) ? 0 : (uint8_t)(d >> 3);
        }
    for (x = 0; x < 256; x++) palette[x] = hue(x >> 2);
    palette[0] = GS_RGB(20, 20, 20);
}

/* The GS reads a 32-bit colour table in blocks of 32 entries whose second
   and third groups of eight are swapped; the same swap lays the palette out
   for it. */
static void swizzle_palette(uint32_t shift) {
    uint32_t i;
    for (i = 0; i < 256; i++) {
        const uint32_t j = i & 31;
        uint32_t slot = i;
        if (j >= 8 && j < 16) slot = i + 8;
        else if (j >= 16 && j < 24) slot = i - 8;
        clut[slot] = i == 0 ? palette[0] : palette[((i + shift) & 255) | 1];
    }
}

static void stars_init(void) {
    uint32_t i;
    for (i = 0; i < 48; i++) {
        star_x[i] = lcg() % W;
        star_y[i] = lcg() % H;
        star_speed[i] = 1 + (lcg() & 3);
    }
}

static void draw_frame(gs_packet* p, uint32_t t, uint32_t buffer) {
    uint32_t i;
    pk_start(p, packet, sizeof packet / 16);

    /* The colour table for this frame, cycled. */
    swizzle_palette(t * 2);
    pk_upload(p, CLUT_BASE, 1, 64, 4, clut, 256);

    pk_ad_begin(p);
    pk_frame(p, frame_base[buffer], W, W, H);

    /* Background: a dark sprite over the whole frame. */
    pk_ad(p, GS_PRIM, PRIM_SPRITE, 0);
    pk_rgba(p, GS_RGB(12, 16, 40));
    pk_xy(p, 0, 0);
    pk_xy(p, W, H);

    /* Stars drifting left, faster ones brighter. */
    pk_ad(p, GS_PRIM, PRIM_POINT, 0);
    for (i = 0; i < 48; i++) {
        const uint32_t x = (star_x[i] + W * 64 - (t * star_speed[i]) % (W * 64)) % W;
        const uint32_t c = 90 + star_speed[i] * 40;
        pk_rgba(p, GS_RGB(c, c, c));
        pk_xy(p, (int32_t)x, (int32_t)star_y[i]);
    }

    /* Flat zigzag band near the top: a triangle strip in two colours. */
    pk_ad(p, GS_PRIM, PRIM_TRIANGLE_STRIP, 0);
    for (i = 0; i <= 16; i++) {
        const int32_t x = (int32_t)(i * 20);
        const int32_t y = 14 + ((i & 1) ? 12 : 0) + scale(6, sin64(t + i * 4));
        pk_rgba(p, (i & 2) ? GS_RGB(40, 90, 160) : GS_RGB(30, 60, 120));
        pk_xy(p, x, y);
    }

    /* Gouraud ribbon: a strip whose colours travel along it. */
    pk_ad(p, GS_PRIM, PRIM_TRIANGLE_STRIP | PRIM_IIP, 0);
    for (i = 0; i <= 24; i++) {
        const int32_t x = 8 + (int32_t)(i * 13);
        const int32_t y = 196 + scale(18, sin64(t * 2 + i * 5)) + ((i & 1) ? 14 : -14);
        pk_rgba(p, hue(i * 3 + t));
        pk_xy(p, x, y);
    }

    /* Flat pinwheel: a fan of eight blades in two colours, turning. */
    {
        const int32_t cx = 70, cy = 100, r = 44;
        pk_ad(p, GS_PRIM, PRIM_TRIANGLE_FAN, 0);
        pk_rgba(p, GS_RGB(255, 200, 40));
        pk_xy(p, cx, cy);
        for (i = 0; i <= 16; i++) {
            const uint32_t a = t + i * 4;
            const int32_t rr = (i & 1) ? r : r / 3;
            pk_rgba(p, (i & 2) ? GS_RGB(255, 200, 40) : GS_RGB(230, 90, 30));
            pk_xy(p, cx + scale(rr, cos64(a)), cy + scale(rr, sin64(a)));
        }
        /* A square turning around it the other way: a line strip. */
        pk_ad(p, GS_PRIM, PRIM_LINE_STRIP, 0);
        pk_rgba(p, GS_RGB(255, 255, 255));
        for (i = 0; i <= 4; i++) {
            const uint32_t a = 64 - t + i * 16 + 8;
            pk_xy(p, cx + scale(58, cos64(a)), cy + scale(58, sin64(a)));
        }
    }

    /* Gouraud hexagon: a fan with a white centre and a turning colour rim. */
    {
        const int32_t cx = 255, cy = 96, r = 40 + scale(6, sin64(t * 3));
        pk_ad(p, GS_PRIM, PRIM_TRIANGLE_FAN | PRIM_IIP, 0);
        pk_rgba(p, GS_RGB(255, 255, 255));
        pk_xy(p, cx, cy);
        for (i = 0; i <= 6; i++) {
            const uint32_t a = i * 64 / 6 + t / 2;
            pk_rgba(p, hue(i * 64 / 6 + t));
            pk_xy(p, cx + scale(r, cos64(a)), cy + scale(r, sin64(a)));
        }
    }

    /* A wave across the screen: a line strip. */
    pk_ad(p, GS_PRIM, PRIM_LINE_STRIP, 0);
    pk_rgba(p, GS_RGB(120, 255, 160));
    for (i = 0; i <= 32; i++)
        pk_xy(p, (int32_t)(i * 10), 160 + scale(10, sin64(t * 3 + i * 6)) + scale(4, sin64(i * 17)));

    /* Bouncing squares. */
    pk_ad(p, GS_PRIM, PRIM_SPRITE, 0);
    for (i = 0; i < 4; i++) {
        const uint32_t px = (t * (2 + i) + i * 70) % (2 * (W - 14));
        const uint32_t py = (t * (3 - (i & 1)) + i * 37) % (2 * (H - 14));
        const int32_t x = (int32_t)(px < W - 14 ? px : 2 * (W - 14) - px);
        const int32_t y = (int32_t)(py < H - 14 ? py : 2 * (H - 14) - py);
        pk_rgba(p, hue(i * 16 + 8));
        pk_xy(p, x, y);
        pk_xy(p, x + 14, y + 14);
    }

    /* The textured sprite, gliding back and forth across the middle. */
    {
        const uint32_t span = W - TEX_SIZE;
        const uint32_t px = t % (2 * span);
        const int32_t x = (int32_t)(px < span ? px : 2 * span - px);
        const int32_t y = 100 + scale(20, sin64(t));
        pk_ad(p, GS_TEX0_1,
              TEX_BASE / 64 | 1u << 14 | (uint32_t)PSM_T8 << 20 | 6u << 26 | (6u & 3) << 30,
              (6u >> 2) | (CLUT_BASE / 64) << 5);
        pk_ad(p, GS_PRIM, PRIM_SPRITE | PRIM_TME | PRIM_FST, 0);
        pk_uv(p, 0, 0);
        pk_xy(p, x, y);
        pk_uv(p, TEX_SIZE, TEX_SIZE);
        pk_xy(p, x + TEX_SIZE, y + TEX_SIZE);
    }
    pk_ad_end(p);
    pk_send(p);
}

static void pace(void) {
    uint32_t i;
    for (i = 0; i < pace_loops; i++) __asm__ volatile("");
}

int main(void) {
    gs_packet p;
    uint32_t t;

    /* The display first, so that no frame presented while the texture is
       built shows the GS's own start-up display of 640 x 480. */
    gs_display(frame_base[0], W, W, H);
    build_texture();
    stars_init();
    pk_start(&p, packet, sizeof packet / 16);
    pk_upload(&p, TEX_BASE, 1, 64, TEX_SIZE * TEX_SIZE / 4 / 64, texture, TEX_SIZE * TEX_SIZE / 4);
    pk_send(&p);

    for (t = 0; t < demo_frames; t++) {
        const uint32_t buffer = t & 1;
        draw_frame(&p, t, buffer);
        gs_show(frame_base[buffer], W);
        frames_drawn = t + 1;
        pace();
    }
    return 0;
}
