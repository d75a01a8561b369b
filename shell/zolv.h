// The emulator's spine: start-up, run and shutdown procedures, and input.
#pragma once
#include <cstdint>
#include <SDL/SDL.h>

extern int32_t zolvInitState;
extern int32_t IsInitOK;
extern int32_t zolvEndingState;

void taGUI_ZolvInitProc();
void taGUI_ZolvProc();
void taGUI_ZolvEndingProc();

int FilterEvents(const SDL_Event* event);
