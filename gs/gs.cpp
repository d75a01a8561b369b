// Minimal bodies until the software GS is built: the module opens on the
// surface it is given and releases it on close; register accesses read zero.
#include "gs/gs.h"
#include <cstdio>
#include "memory/services.h"

int32_t GSinit() { return 0; }

int32_t GSopen(SDL_Surface* display, char*) {
    if (!display) {
        printf("DXopenError : Create buffer\n");
        return -1;
    }
    return 0;
}

void GSclose() { Services.releaseMainScreen(); }
void GSshutdown() {}
void GSvsync() {}
void GSwrite32(uint32_t, uint32_t) {}
void GSwrite64(uint32_t, uint32_t, uint32_t) {}
uint32_t GSread32(uint32_t) { return 0; }
uint64_t GSread64(uint32_t) { return 0; }
void GSgifTransfer(uint32_t*, uint32_t) {}
