/* Code the program puts into RAM itself and then runs: a function written on
   the stack and called through each window of main RAM, a word rewritten
   between calls, a function kept as data (in a segment of its own when the
   linker gives data one), and a nested function called through the
   trampoline the compiler builds on the stack. Exits 0 when every check
   held, or the number of the first that failed. */
#include "guest.h"

typedef uint32_t (*adder_fn)(uint32_t);

enum { JR_RA = 0x03E00008u, ADDIU_V0_A0 = 0x24820000u, SLL_V0_A0_2 = 0x00041080u };

/* The compiler's trampolines ask for the instruction cache to be made good
   through this function; the kernel call does it. */
void _flush_cache(void* start, int bytes, int which) {
    (void)start;
    (void)bytes;
    (void)which;
    guest_syscall(100, 0); /* FlushCache */
}

/* jr ra with addiu v0,a0,imm in its delay slot: returns a0 + imm. */
static void write_adder(volatile uint32_t* at, uint32_t imm) {
    at[0] = JR_RA;
    at[1] = ADDIU_V0_A0 | (imm & 0xFFFF);
    guest_syscall(100, 0);
}

static uint32_t call_at(const volatile uint32_t* code, uint32_t window, uint32_t x) {
    adder_fn f = (adder_fn)(((uint32_t)code & 0x01FFFFFFu) | window);
    return f(x);
}

/* sll v0,a0,2 ; jr ra ; nop: returns a0 * 4, run where the data lies. */
uint32_t times_four[4] = {SLL_V0_A0_2, JR_RA, 0, 0};

__attribute__((noinline)) static int apply(int (*f)(int), int x) { return f(x); }

__attribute__((noinline)) static int nested_add(int k) {
    int add(int x) { return x + k; }
    return apply(add, 5);
}

int main(void) {
    volatile uint32_t code[4];

    write_adder(code, 7);
    if (call_at(code, 0, 10) != 17) return 1;
    /* The same words through the kernel segment and both uncached windows. */
    if (call_at(code, 0x80000000u, 20) != 27) return 2;
    if (call_at(code, 0x20000000u, 30) != 37) return 3;
    if (call_at(code, 0x30000000u, 40) != 47) return 4;

    /* Rewritten between calls: each call runs the word as it now reads. */
    uint32_t sum = 0;
    for (uint32_t i = 1; i <= 50; i++) {
        write_adder(code, i);
        sum += call_at(code, 0, 0);
    }
    if (sum != 50 * 51 / 2) return 5;

    guest_syscall(100, 0);
    if (((adder_fn)times_four)(11) != 44) return 6;

    if (nested_add(3) != 8) return 7;
    if (nested_add(-5) != 0) return 8;
    return 0;
}
