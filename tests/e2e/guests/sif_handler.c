/* The DMA-completion handler path as a program uses it: a handler for channel
   5 (SIF0) is added, its interrupt enabled, a SIF DMA request made. The
   handler must run exactly once, through the function it calls, and the
   program go on after the request with its registers as they were. Exits 0 when everything held, or the number of
   the first check that failed. */
#include "guest.h"

static inline uint32_t kernel3(int32_t number, uint32_t a0, uint32_t a1, uint32_t a2) {
    register int32_t v1_ __asm__("$3") = number;
    register uint32_t a0_ __asm__("$4") = a0;
    register uint32_t a1_ __asm__("$5") = a1;
    register uint32_t a2_ __asm__("$6") = a2;
    register uint32_t v0_ __asm__("$2");
    __asm__ volatile("syscall" : "=r"(v0_) : "r"(v1_), "r"(a0_), "r"(a1_), "r"(a2_) : "memory");
    return v0_;
}

volatile uint32_t handler_runs;
uint32_t descriptor[4] __attribute__((aligned(16))) = {0x00120000, 0x00002000, 64, 0};

volatile uint32_t handler_loops;

/* Lies outside the handler's own code: the handler runs on through it until
   it returns. */
__attribute__((noinline)) void count_up(uint32_t n) {
    for (uint32_t i = 0; i < n; i++) handler_loops++;
}

__attribute__((noinline)) void sif0_done(void) {
    handler_runs++;
    count_up(5000);
}

int main(void) {
    volatile uint32_t kept = 0x1234;   /* lives on the stack across the handler */
    if (kernel3(18, 5, (uint32_t)sif0_done, 0) != 0) return 10;        /* AddDmacHandler */
    if (kernel3(22, 5, 0, 0) != 1) return 11;                          /* _EnableDmac */
    if (kernel3(22, 5, 0, 0) != 0) return 12;                          /* already enabled */
    if (kernel3(119, (uint32_t)descriptor, 1, 0) != 1) return 13;      /* sceSifSetDma */
    if (handler_runs != 1) return 20 + (int)handler_runs;
    if (handler_loops != 5000) return 16;
    if (kept != 0x1234) return 14;
    if (kernel3(113, 0xFF00, 0, 0) != 0xFF00) return 15;               /* GsPutIMR */
    return 0;
}
