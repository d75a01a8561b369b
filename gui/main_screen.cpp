#include "gui/main_screen.h"

SDL_Surface* MainScreen = nullptr;

void ReleaseMainScreen() {
    if (MainScreen) {
        SDL_FreeSurface(MainScreen);
        MainScreen = nullptr;
    }
}
