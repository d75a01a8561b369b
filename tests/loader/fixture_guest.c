/* A guest program for the loader tests: code, read-only data, initialised
   data and a zero-initialised array, so the executable has every kind of
   section the loader copies or clears. */
#include "guest.h"

static const char greeting[] = "zolv loader fixture";
uint32_t table[16] = {1, 1, 2, 3, 5, 8, 13, 21, 34, 55, 89, 144, 233, 377, 610, 987};
uint32_t scratch[64];

int main(void) {
    uint32_t sum = 0;
    for (int i = 0; i < 16; ++i) {
        scratch[i] = table[i] + (uint8_t)greeting[i];
        sum += scratch[i];
    }
    return (int)sum;
}
