/* A still picture of every kind of primitive, for a snapshot compared with
   a saved image: a 64 x 48 frame cleared to grey, a flat triangle, a Gouraud
   triangle, a flat sprite, an 8 x 8 sprite textured from an 8-bit colour
   table, a line and two points. Exits 0 once the frame is on display. */
#include "gs_packets.h"

#define W 64
#define H 48
#define TEX_BASE (4 * 2048)
#define CLUT_BASE (TEX_BASE + 128)

static uint32_t packet[4 * 512] __attribute__((aligned(16)));
/* 8 x 8 indices in rows of 64 bytes, the narrowest texture row there is */
static uint32_t texture[8 * 64 / 4];
static uint32_t clut[256];

int main(void) {
    gs_packet p;
    uint32_t i;
    uint8_t* t = (uint8_t*)texture;

    /* A diagonal pattern of indices 1-4; the table's first groups of eight
       lie where the GS looks for them (entries 0-7 are not moved). */
    for (i = 0; i < 64; i++) t[(i >> 3) * 64 + (i & 7)] = (uint8_t)(1 + (((i >> 3) + (i & 7)) & 3));
    clut[1] = GS_RGB(255, 0, 0);
    clut[2] = GS_RGB(0, 255, 0);
    clut[3] = GS_RGB(0, 0, 255);
    clut[4] = GS_RGB(255, 255, 255);

    pk_start(&p, packet, sizeof packet / 16);
    pk_upload(&p, TEX_BASE, 1, 64, 2, texture, 128);
    pk_upload(&p, CLUT_BASE, 1, 64, 4, clut, 256);
    pk_ad_begin(&p);
    pk_frame(&p, 0, W, W, H);
    pk_ad(&p, GS_PRIM, PRIM_SPRITE, 0);
    pk_rgba(&p, GS_RGB(64, 64, 64));
    pk_xy(&p, 0, 0);
    pk_xy(&p, W, H);

    pk_ad(&p, GS_PRIM, PRIM_TRIANGLE, 0);
    pk_rgba(&p, GS_RGB(255, 160, 0));
    pk_xy(&p, 2, 2);
    pk_xy(&p, 30, 4);
    pk_xy(&p, 8, 26);

    pk_ad(&p, GS_PRIM, PRIM_TRIANGLE | PRIM_IIP, 0);
    pk_rgba(&p, GS_RGB(255, 0, 0));
    pk_xy(&p, 36, 2);
    pk_rgba(&p, GS_RGB(0, 255, 0));
    pk_xy(&p, 62, 20);
    pk_rgba(&p, GS_RGB(0, 0, 255));
    pk_xy(&p, 34, 24);

    pk_ad(&p, GS_PRIM, PRIM_SPRITE, 0);
    pk_rgba(&p, GS_RGB(0, 200, 200));
    pk_xy(&p, 4, 32);
    pk_xy(&p, 20, 44);

    pk_ad(&p, GS_TEX0_1, TEX_BASE / 64 | 1u << 14 | (uint32_t)PSM_T8 << 20 | 3u << 26 | 3u << 30,
          (3u >> 2) | (CLUT_BASE / 64) << 5);
    pk_ad(&p, GS_PRIM, PRIM_SPRITE | PRIM_TME | PRIM_FST, 0);
    pk_uv(&p, 0, 0);
    pk_xy(&p, 26, 32);
    pk_uv(&p, 8, 8);
    pk_xy(&p, 34, 40);

    pk_ad(&p, GS_PRIM, PRIM_LINE, 0);
    pk_rgba(&p, GS_RGB(255, 255, 0));
    pk_xy(&p, 40, 30);
    pk_xy(&p, 62, 46);

    pk_ad(&p, GS_PRIM, PRIM_POINT, 0);
    pk_rgba(&p, GS_RGB(255, 255, 255));
    pk_xy(&p, 60, 30);
    pk_xy(&p, 44, 44);
    pk_ad_end(&p);
    pk_send(&p);

    gs_display(0, W, W, H);
    return 0;
}
