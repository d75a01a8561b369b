// The video image's single owner.
#include "shell/zolv_main_screen.h"
#include "gui/tagui.h"
#include "shell/zolv_panes.h"

// Holds the image pointer and its release, which clears the video pane's copy before freeing so
// that no dangling pointer stays there.
SDL_Surface* MainScreen = nullptr;

void ReleaseMainScreen() {
    if (!MainScreen) return;
    if (ZolvGUI.widgetCount > ZOLV_PANE_VIDEO && ZolvGUI.widgets[ZOLV_PANE_VIDEO].image == MainScreen)
        ZolvGUI.widgets[ZOLV_PANE_VIDEO].image = nullptr;
    SDL_FreeSurface(MainScreen);
    MainScreen = nullptr;
}
