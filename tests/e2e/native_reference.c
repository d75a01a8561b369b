/* A guest program's own source compiled for the host: runs its main and
   writes its result block to the file named on the command line, then prints
   main's result. The emulated run must reproduce both. */
#define main guest_main
#include ZOLV_SAMPLE_SOURCE
#undef main
#include <stdio.h>

int main(int argc, char** argv) {
    int status = guest_main();
    FILE* f;
    if (argc != 2) return 2;
    f = fopen(argv[1], "wb");
    if (!f || fwrite(results, 1, sizeof results, f) != sizeof results || fclose(f) != 0) return 2;
    printf("%d\n", status);
    return 0;
}
