// The emulated video image: created by main, drawn by the GS module, shown by
// the video pane. Both the GS module and the pane may release it; whichever
// comes first does, the other finds it gone.
#pragma once
#include <SDL/SDL.h>

extern SDL_Surface* MainScreen;

// Frees MainScreen if it is still alive and forgets it.
void ReleaseMainScreen();

// True for the live MainScreen and for the one released last: a holder that
// kept a copy of the pointer can tell it must not free it a second time.
bool IsMainScreen(const SDL_Surface* s);
