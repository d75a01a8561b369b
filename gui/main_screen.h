// The emulated video image. The shell makes it, the GS module paints it and
// the video pane puts it on screen. Two owners may free it (closing the GS,
// destroying the pane): the first to ask frees it, the second finds nothing.
#pragma once
#include <SDL/SDL.h>

extern SDL_Surface* MainScreen;

// Frees MainScreen if it is still alive and forgets it.
void ReleaseMainScreen();

// True for the live MainScreen and for the one released last: a holder that
// kept a copy of the pointer can tell it must not free it a second time.
bool IsMainScreen(const SDL_Surface* s);
