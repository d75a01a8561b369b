// Display side of the module, minimal until the display output is built: it
// opens on the surface it is given and releases it on close.
#include "gs/gs.h"
#include <cstdio>
#include "gui/main_screen.h"

int32_t GSopen(SDL_Surface* display, char*) {
    if (!display) {
        printf("DXopenError : Create buffer\n");
        return -1;
    }
    return 0;
}

void GSclose() { ReleaseMainScreen(); }
void GSvsync() {}
