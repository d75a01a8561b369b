/* Loads from just past main RAM, which the memory refuses, then exits with 0
   within the same batch of steps. */
#include "guest.h"

int main(void) {
    __asm__ volatile(".globl bad_load\nbad_load:\n\tlui $8,0x200\n\tlw $8,0($8)\n" ::: "$8");
    return 0;
}
