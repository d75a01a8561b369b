/* Never ends: a debugger interrupts it. */
#include "guest.h"

volatile uint32_t spins;

int main(void) {
    for (;;) spins++;
}
