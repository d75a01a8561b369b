// The emulated video image, MainScreen. The shell owns it: it makes it at
// start-up and frees it, once. The GS module draws into it and gives it back
// through the services record when it closes; the video pane only shows it.
#pragma once
#include <SDL/SDL.h>

extern SDL_Surface* MainScreen;

// Frees MainScreen if it is still alive, after taking it off the video pane,
// and forgets it; later calls find nothing to free.
void ReleaseMainScreen();
