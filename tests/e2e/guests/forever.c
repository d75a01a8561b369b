/* Never ends and never pauses: only a limit stops it. */
#include "guest.h"

volatile uint32_t counter;

int main(void) {
    for (;;) counter++;
}
