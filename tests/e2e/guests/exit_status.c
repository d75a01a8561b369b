/* Exits with 0x105, of which the process sees the low 8 bits: 5. */
#include "guest.h"

volatile uint32_t base = 0x100;

int main(void) { return (int)(base + 5); }
