/* Runs into BGTZL, which the interpreter names but does not execute. */
#include "guest.h"

int main(void) {
    __asm__ volatile(".globl stub_word\nstub_word:\n\t.word 0x5C000000\n\tnop\n");
    return 0;
}
