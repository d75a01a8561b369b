/* Stores into the first megabyte, which the memory refuses. */
#include "guest.h"

volatile int32_t reached;

int main(void) {
    reached = 1;
    __asm__ volatile(".globl bad_store\nbad_store:\n\tsw $0,16($0)\n");
    return 0;
}
