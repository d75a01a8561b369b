/* Host build of one guest program: runs its main and prints its result
   block as hexadecimal bytes, in memory order. */
#include <stdio.h>

#define main guest_main
#include ZOLV_PROGRAM_SOURCE
#undef main

int main(void) {
    const unsigned char* p = (const unsigned char*)&results;
    size_t i;
    guest_main();
    for (i = 0; i < sizeof results; i++) printf("%02x", p[i]);
    printf("\n");
    return 0;
}
