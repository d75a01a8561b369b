/* The program the shipped configuration runs: a few kernel calls the
   emulator answers, then a search for the longest Collatz chain below
   `search_limit` (64-bit arithmetic: chains below a million climb past 2^32),
   long enough to watch, stop with F1 and follow in the trace, then Exit, where
   the CPU pauses. The limit is a data word so a test can lower it. */
#include "guest.h"

uint32_t search_limit = 1000000;
uint32_t longest_start, longest_length;
uint32_t stack_pointer, sif_register, semaphore;

uint32_t sema_params[6] = {0, 1, 0, 0, 0, 0};

static uint32_t chain_length(uint64_t n) {
    uint32_t steps = 1;
    while (n != 1) {
        n = (n & 1) ? 3 * n + 1 : n >> 1;
        steps++;
    }
    return steps;
}

int main(void) {
    uint32_t n;

    stack_pointer = guest_syscall(60, 0);            /* RFU060: the stack pointer */
    sif_register = guest_syscall(122, 0);            /* sceSifGetReg */
    semaphore = guest_syscall(64, (uint32_t)sema_params); /* CreateSema */

    for (n = 1; n < search_limit; n++) {
        uint32_t len = chain_length(n);
        if (len > longest_length) {
            longest_length = len;
            longest_start = n;
        }
        if (n % 1000 == 0) guest_syscall(100, 0);    /* FlushCache, shows in the kernel-call trace */
    }
    return (int)longest_start;
}
