/* Runs into a word that no opcode map assigns (primary opcode 19). */
#include "guest.h"

int main(void) {
    __asm__ volatile(".globl bad_word\nbad_word:\n\t.word 0x4C000000\n");
    return 0;
}
