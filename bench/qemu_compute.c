/* samples/compute.c as a Linux program: the loop count comes from the first
   argument instead of a word the emulator pokes into guest memory. */
#define main compute_main
#include "compute.c"
#undef main

int linux_main(int argc, char** argv) {
    uint32_t n = 0;
    const char* p = argc > 1 ? argv[1] : "1";
    while (*p >= '0' && *p <= '9') n = n * 10 + (uint32_t)(*p++ - '0');
    iterations = n;
    return compute_main();
}
