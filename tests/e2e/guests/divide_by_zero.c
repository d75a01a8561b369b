/* Divides by zero, built with the compiler's own division check: the trap
   after the division fires and the run stops on it. */
#include "guest.h"

volatile int divisor = 0;

int main(void) {
    int n = 7;
    return n / divisor;
}
