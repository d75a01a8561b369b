// Entry points of the software Graphics Synthesizer module.
#pragma once
#include <cstdint>
#include <SDL/SDL.h>

int32_t GSinit();
int32_t GSopen(SDL_Surface* display, char* title);
void GSclose();
void GSshutdown();
void GSvsync();
void GSwrite32(uint32_t address, uint32_t value);
void GSwrite64(uint32_t address, uint32_t low, uint32_t high);
uint32_t GSread32(uint32_t address);
uint64_t GSread64(uint32_t address);
void GSgifTransfer(uint32_t* data, uint32_t quadCount);
