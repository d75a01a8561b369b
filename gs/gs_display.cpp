// The display output and the module entry points that drive it.
#include "gs/gs_display.h"
#include <cstdio>
#include "gs/gs.h"
#include "gs/gs_settings.h"
#include "memory/services.h"

// Keeps the output surface and converts the shown frame into it at each GSvsync. GSopen loads the
// settings and stores the surface before DXopen, which tests that pointer and picks the converter;
// GSclose gives the surface up again.
SDL_Surface* buffer = nullptr;
int32_t DXinit = 0;
int32_t depth = 0;
ScrBlitFunction ScrBlit = nullptr;

// A depth without a converter leaves ScrBlit null, and DXupdate then draws nothing.
void DXupdScrBlit() { ScrBlit = ScrBlitFor(depth, conf.stretch != 0); }

void DXsetConfig(const DisplayConfig& settings) {
    conf = settings;
    // Must precede DXupdScrBlit, which chooses by depth and not by conf.bpp.
    depth = conf.bpp;
    DXupdScrBlit();
}

void DXclearScr() {
    if (!buffer) return;
    SDL_FillRect(buffer, nullptr, SDL_MapRGB(buffer->format, 0xdd, 0xdd, 0xdd));
}

int32_t DXopen() {
    if (DXinit == 1) return 0;
    if (conf.fullscreen) return -1;
    depth = conf.bpp;
    if (!buffer) {
        printf("DXopenError : Create buffer\n");
        return -1;
    }
    DXinit = 1;
    DXupdScrBlit();
    DXclearScr();
    return 0;
}

void DXclose() {
    DXinit = 0;
    if (conf.fullscreen) return;
    // The surface is the emulator's video image: its owner frees it, once,
    // also when the output never opened.
    Services.releaseMainScreen();
    buffer = nullptr;
}

void DXupdate() {
    if (!DXinit || !buffer || !ScrBlit || !gsmode || !gsdspfb || !vRamUL) return;
    const DisplayMode rect{gsdspfb->dbx + gsmode->x, gsdspfb->dby + gsmode->y, gsmode->w, gsmode->h};
    // The base is wrapped into local memory here, since the converters add row and column offsets
    // to it.
    const BlitSource src{vRamUL, vramWordIndex(gsdspfb->fbp), gsdspfb->fbw};
    const bool locked = SDL_MUSTLOCK(buffer) && SDL_LockSurface(buffer) == 0;
    // A surface that needs a lock but did not get one skips this frame.
    if (SDL_MUSTLOCK(buffer) && !locked) return;
    // Built after the lock, because SDL guarantees the pixel pointer of such a surface only while
    // it is locked.
    const BlitOutput out{static_cast<uint8_t*>(buffer->pixels), buffer->pitch, buffer->w, buffer->h};
    ScrBlit(out, src, rect, conf.width, conf.height);
    if (locked) SDL_UnlockSurface(buffer);
}

int32_t GSopen(SDL_Surface* display, char*) {
    LoadConfig();
    buffer = display;
    return DXopen() == 0 ? 0 : -1;
}

void GSclose() { DXclose(); }

void GSvsync() { DXupdate(); }
