// Entry points of the software Graphics Synthesizer module, named after the
// PS2E GS plugin interface. The emulator reaches the GS only through these.
#pragma once
#include <cstdint>
#include <SDL/SDL.h>

struct keyEvent { uint32_t key, event; };

// Allocates the 4 MB local memory (once: a later call keeps the block),
// clears it and sets the start state: 0, or -1 when the memory cannot be
// allocated (then nothing else changes, and the GIF and register entry
// points do nothing).
int32_t GSinit();
int32_t GSopen(SDL_Surface* display, char* title);
void GSclose();
void GSshutdown();
void GSvsync();

// Privileged registers at their guest physical addresses (0x12000000 up).
void GSwrite32(uint32_t address, uint32_t value);
void GSwrite64(uint32_t address, uint32_t low, uint32_t high);
uint32_t GSread32(uint32_t address);
uint64_t GSread64(uint32_t address);

// GIF packets: quadCount quadwords at `data`, parsed in place. A packet may be
// split over any number of calls.
void GSgifTransfer(uint32_t* data, uint32_t quadCount);
// GIF packets up to and including the data of the first tag with EOP set.
// There is no count: the caller must make sure such a tag lies in the block.
void GSgifTransfer2(uint32_t* data);

// Re-reads the module settings from ./zolv.ini (gs_settings.h).
void GSconfigure();
// Saves local memory as a BMP under the next free "<path>snapNNN.bmp"
// (gs_snapshot.h).
void GSmakeSnapshot(const char* path);

void GSkeyEvent(keyEvent* ev);
void GSabout();
int32_t GStest();

uint32_t PS2EgetLibType();
uint32_t PS2EgetLibVersion();
const char* PS2EgetLibName();
