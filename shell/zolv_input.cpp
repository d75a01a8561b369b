// Keyboard and mouse: SDL hands every event to FilterEvents as it is queued,
// so all input is acted on here; the GUI loop only keeps SDL's pump going.
#include <cstdio>
#include "cpu/r5900.h"
#include "gs/gs_snapshot.h"
#include "shell/zolv_main_screen.h"
#include "gui/tagui.h"
#include "shell/zolv.h"
#include "shell/zolv_config.h"
#include "shell/zolv_pause_line.h"

// Lines a text pane moves per turn of the mouse wheel.
constexpr int32_t WHEEL_LINES = 3;

int32_t boycott = 1;
int32_t DragAndDrop = 0;
uint32_t WidgetID_Click = UINT32_MAX;

// F12: the video image as the pane shows it, under the next free snapshot
// name of the working directory.
void ZolvSaveVideoImage() {
    char name[64], line[128];
    if (!MainScreen) {
        PrintToEmuOutput("GS:No video image to save");
        return;
    }
    FILE* file = GScreateSnapshotFile("", name, sizeof name);
    if (!file && !name[0]) {
        PrintToEmuOutput("GS:No free snapshot name in the working directory");
        return;
    }
    // SDL writes into the file made for this snapshot and closes it.
    SDL_RWops* out = file ? SDL_RWFromFP(file, 1) : nullptr;
    if (file && !out) fclose(file);
    if (!out || SDL_SaveBMP_RW(MainScreen, out, 1) != 0) {
        snprintf(line, sizeof line, "GS:Cannot save the video image as %s", name);
    } else {
        snprintf(line, sizeof line, "GS:Video image saved as %s", name);
    }
    PrintToEmuOutput(line);
}

void ZolvRequestShutdown() {
    MipsCpu.runMode = 1;
    ZolvGUI.IdleProc = taGUI_ZolvEndingProc;
}

static void keyDown(SDLKey key) {
    switch (key) {
    case SDLK_ESCAPE: ZolvRequestShutdown(); break;
    case SDLK_F1: MipsCpu.runMode = 1; break;
    case SDLK_F2:
        if (!ZolvRefuseToRunEndedProgram()) MipsCpu.runMode = 0;
        break;
    case SDLK_F3: debug_op = debug_op == 0 ? 1 : 0; break;
    case SDLK_F12: ZolvSaveVideoImage(); break;
    case SDLK_F4:
        ZolvGUI.style = ZolvGUI.style + 1 > 2 ? 0 : ZolvGUI.style + 1;
        if (ZolvGUI.UpdateStyle) ZolvGUI.UpdateStyle(&ZolvGUI);
        break;
    default: break;
    }
}

// Stepping on release lets a held F5 run nothing until it is let go.
static void keyUp(SDLKey key) {
    if (key == SDLK_F5 && !ZolvRefuseToRunEndedProgram()) MipsCpu.runMode = 2;
}

static void toggleCollapsed(taGUIwidget& w) {
    if (w.openState == 1) {
        w.savedHeight = w.height;
        w.height = TAGUI_TITLE_BAR;
        w.openState = 2;
    } else {
        w.height = w.savedHeight;
        w.openState = 1;
    }
    w.redrawAll = 1;
}

// SDL 1.2 reports a wheel turn as a press of button 4 (up) or 5 (down).
static void wheel(Uint8 button, int x, int y) {
    taGUIwidget* w = taGUI_WidgetAt(&ZolvGUI, x, y);
    if (!w || w->type != 2 || !taGUIwidget_isInContent(w, x, y)) return;
    taGUIwidget_scrollText(w, button == SDL_BUTTON_WHEELUP ? -WHEEL_LINES : WHEEL_LINES);
}

static void buttonDown(Uint8 button, int x, int y) {
    WidgetID_Click = UINT32_MAX;
    // Every pane is asked so that the topmost (highest index) one wins.
    for (uint32_t i = 0; i < ZolvGUI.widgetCount; i++) {
        taGUIwidget& w = ZolvGUI.widgets[i];
        if (!w.IsClick) continue;
        const int hit = w.IsClick(&w, &ZolvGUI, x, y);
        if (hit == 1) {
            DragAndDrop = 1;
            WidgetID_Click = i;
        } else if (hit == 2) {
            toggleCollapsed(w);
        }
    }
    if (WidgetID_Click == UINT32_MAX) DragAndDrop = 0;
    if (button == SDL_BUTTON_WHEELUP || button == SDL_BUTTON_WHEELDOWN) wheel(button, x, y);
}

static void motion(int dx, int dy) {
    if (DragAndDrop != 1 || WidgetID_Click >= ZolvGUI.widgetCount) return;
    taGUIwidget& w = ZolvGUI.widgets[WidgetID_Click];
    w.x += dx;
    w.y += dy;
    if (w.x <= 0) w.x = 0;
    if (w.y <= 0) w.y = 0;
    w.redrawAll = 1;
}

static void buttonUp() {
    if (DragAndDrop == 1) {
        DragAndDrop = 0;
        WidgetID_Click = UINT32_MAX;
    }
}

// Closing the window once is taken for a slip; the second time shuts down.
static void quitRequest() {
    printf("Quit event filtered out -- try again.\n");
    fflush(stdout);
    if (boycott != 0) {
        boycott = 0;
        return;
    }
    ZolvGUI.IdleProc = taGUI_ZolvEndingProc;
}

int FilterEvents(const SDL_Event* event) {
    switch (event->type) {
    case SDL_KEYDOWN: keyDown(event->key.keysym.sym); return 0;
    case SDL_KEYUP: keyUp(event->key.keysym.sym); return 0;
    case SDL_MOUSEBUTTONDOWN: buttonDown(event->button.button, event->button.x, event->button.y); return 0;
    case SDL_MOUSEBUTTONUP: buttonUp(); return 0;
    case SDL_MOUSEMOTION: motion(event->motion.xrel, event->motion.yrel); return 0;
    case SDL_QUIT: quitRequest(); return 0;
    default: return 1;
    }
}
