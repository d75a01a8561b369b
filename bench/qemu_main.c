/* A program of the benchmark suite as a Linux program: the loop count comes
   from the first argument instead of a word the emulator pokes into guest
   memory, and main's result is the exit status. ZOLV_PROGRAM_SOURCE names
   the program's source. */
#define main program_main
#include ZOLV_PROGRAM_SOURCE
#undef main

int linux_main(int argc, char** argv) {
    uint32_t n = 0;
    const char* p = argc > 1 ? argv[1] : "1";
    while (*p >= '0' && *p <= '9') n = n * 10 + (uint32_t)(*p++ - '0');
    iterations = n;
    return program_main();
}
