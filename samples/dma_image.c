/* Uploads an image into GS local memory the way PS2 programs do: a DMA chain
   on channel 2 (GIF). Its cnt tag carries a GIF packet that sets BITBLTBUF,
   TRXPOS, TRXREG and TRXDIR through A+D and opens an IMAGE transfer; the
   refe tag after it sends the pixels from the image buffer and ends the
   chain. The image lands at the top left of the frame buffer the GS shows
   after its start, and the program runs on for a few frames so that the
   video pane shows it. It returns 0 once the controller shows the transfer
   done (the start bit of CHCR reads clear), 1 otherwise. */
#include "guest.h"

#define D2_CHCR ((volatile uint32_t*)0x1000A000)
#define D2_QWC ((volatile uint32_t*)0x1000A020)
#define D2_TADR ((volatile uint32_t*)0x1000A030)

#define IMAGE_W 64
#define IMAGE_H 32

/* Where the image goes: base (in 64-word blocks), buffer width (in 64-pixel
   units), then the rectangle's corner and size, for whoever looks at the
   result. */
uint32_t upload_rect[6] = {0, 10, 16, 8, IMAGE_W, IMAGE_H};
volatile uint32_t spin;

uint32_t image[IMAGE_W * IMAGE_H] __attribute__((aligned(16)));
uint32_t chain[8 * 4] __attribute__((aligned(16)));

static uint32_t* quad(uint32_t* q, uint32_t w0, uint32_t w1, uint32_t w2, uint32_t w3) {
    q[0] = w0;
    q[1] = w1;
    q[2] = w2;
    q[3] = w3;
    return q + 4;
}

int main(void) {
    uint32_t x, y;
    uint32_t* q = chain;
    const uint32_t image_qwc = IMAGE_W * IMAGE_H / 4;

    for (y = 0; y < IMAGE_H; y++)
        for (x = 0; x < IMAGE_W; x++)
            image[y * IMAGE_W + x] = 0x80C00000u | (y << 11) | (x << 2);   /* A, B, G, R */

    q = quad(q, 0x10000000u | 6, 0, 0, 0);                 /* DMA cnt: the 6 quadwords below */
    q = quad(q, 4, 0x10000000u, 0xE, 0);                   /* GIF PACKED, NLOOP 4, one A+D descriptor */
    q = quad(q, 0, upload_rect[0] | upload_rect[1] << 16, 0x50, 0);   /* BITBLTBUF: DBP, DBW, PSMCT32 */
    q = quad(q, 0, upload_rect[2] | upload_rect[3] << 16, 0x51, 0);   /* TRXPOS: DSAX, DSAY */
    q = quad(q, upload_rect[4], upload_rect[5], 0x52, 0);             /* TRXREG: width, height */
    q = quad(q, 0, 0, 0x53, 0);                                        /* TRXDIR: host to local */
    q = quad(q, image_qwc | 0x8000, 0x08000000u, 0, 0);              /* GIF IMAGE, EOP */
    quad(q, image_qwc, (uint32_t)image, 0, 0);                       /* DMA refe: the pixels, end */

    guest_syscall(100, 0);                                  /* FlushCache before the DMA reads RAM */
    *D2_QWC = 0;
    *D2_TADR = (uint32_t)chain;
    *D2_CHCR = 0x105;                                       /* from memory, chain mode, start */
    while (spin < 150000) spin++;                           /* a few frames' worth of instructions */
    return (*D2_CHCR & 0x100) ? 1 : 0;
}
