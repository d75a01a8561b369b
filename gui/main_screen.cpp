/*
 * Frees the shared surface and keeps its dead address for comparison only.
 */
#include "gui/main_screen.h"

SDL_Surface* MainScreen = nullptr;
static SDL_Surface* releasedMainScreen = nullptr;

void ReleaseMainScreen() {
    if (MainScreen) {
        SDL_FreeSurface(MainScreen);
        releasedMainScreen = MainScreen;
        MainScreen = nullptr;
    }
}

// Both pointers start out null, so a null argument would match without the first test.
bool IsMainScreen(const SDL_Surface* s) { return s && (s == MainScreen || s == releasedMainScreen); }
