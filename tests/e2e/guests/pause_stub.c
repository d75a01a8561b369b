/* Runs into COP2, which needs the vector unit: the interpreter names it but
   does not execute it. */
#include "guest.h"

int main(void) {
    __asm__ volatile(".globl stub_word\nstub_word:\n\t.word 0x48000000\n\tnop\n");
    return 0;
}
