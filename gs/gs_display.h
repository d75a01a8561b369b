// Display output: the surface the module draws its picture into, opened by
// GSopen, converted into at every vertical blank, released by GSclose.
#pragma once
#include <cstdint>
#include <SDL/SDL.h>
#include "gs/gs_convert.h"

extern SDL_Surface* buffer;      // the surface given to GSopen
extern int32_t DXinit;           // 1 while the output is open
extern int32_t depth;            // conf.bpp when the output was opened
extern ScrBlitFunction ScrBlit;  // the converter in use, none at start

// Opens the output on `buffer`: 0, or -1 without a surface or in full-screen
// mode. Already open: 0 and nothing else.
int32_t DXopen();
// Closes it and lets the surface go.
void DXclose();
// Converts the shown circuit's display rectangle into the surface.
void DXupdate();
// Picks ScrBlit from `depth` and conf.stretch.
void DXupdScrBlit();
// Replaces the settings (conf) of the output; depth and converter follow.
struct DisplayConfig;
void DXsetConfig(const DisplayConfig& settings);
// Fills the whole surface with light grey (0xdd, 0xdd, 0xdd).
void DXclearScr();
