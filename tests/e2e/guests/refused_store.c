/* Stores into the first megabyte, which the memory refuses, then exits with 0
   within the same batch of steps. */
#include "guest.h"

int main(void) {
    __asm__ volatile(".globl bad_store\nbad_store:\n\tsw $0,16($0)\n");
    return 0;
}
