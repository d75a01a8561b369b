// Minimal bodies until the pane manager is built.
#include "gui/tagui.h"
#include <cstring>

taGUIcontext ZolvGUI;
SDL_Surface* video_screen = nullptr;

void taGUI_defaultIdleProc() {}

void taGUI_AddWidget(taGUIcontext* gui, taGUIwidget* w) {
    if (!w || gui->widgetCount >= TAGUI_MAX_WIDGETS) return;
    gui->widgets[gui->widgetCount] = *w;
    gui->widgets[gui->widgetCount].id = gui->widgetCount;
    gui->widgets[gui->widgetCount].savedHeight = w->height;
    gui->widgetCount++;
}

void taGUI_ClearScreen(taGUIcontext*) {}

void taGUI_MainLoop(taGUIcontext* gui) {
    while (gui->running == 1) gui->IdleProc();
}

void taGUI_UpdateStyle(taGUIcontext*) {}
void taGUI_Destroy(taGUIcontext*) {}

int taGUI_Init(taGUIcontext* gui) {
    gui->widgetCount = 0;
    gui->style = 0;
    gui->AddWidget = taGUI_AddWidget;
    gui->ClearScreen = taGUI_ClearScreen;
    gui->MainLoop = taGUI_MainLoop;
    gui->Destroy = taGUI_Destroy;
    gui->UpdateStyle = taGUI_UpdateStyle;
    gui->IdleProc = taGUI_defaultIdleProc;
    gui->running = 1;
    return 1;
}
