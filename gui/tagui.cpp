// The pane manager: the GUI record's life, its three layouts and the main
// loop with its partial and full redraws.
#include "gui/tagui.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "memory/emulator_flags.h"
#include "gui/data_path.h"

taGUIcontext ZolvGUI;
SDL_Surface* video_screen = nullptr;

int taGUI_DisplayDepth() {
    const int bpp = taGUI_MainScreenBPP;
    char driver[32] = "";
    if (SDL_VideoDriverName(driver, sizeof driver) && strcmp(driver, "dummy") == 0) return (bpp + 7) / 8 * 8;
    return bpp;
}

namespace {

constexpr Uint32 RMASK = 0x000000FF, GMASK = 0x0000FF00, BMASK = 0x00FF0000, AMASK = 0xFF000000;
constexpr Uint32 DISPLAY_FLAGS = 0x60000001;  // hardware surface, hardware palette, double buffer

SDL_Rect paneRect(const taGUIwidget& w) {
    auto clamp = [](int64_t v, int64_t lo, int64_t hi) { return v < lo ? lo : v > hi ? hi : v; };
    return {Sint16(clamp(w.x, -32768, 32767)), Sint16(clamp(w.y, -32768, 32767)), Uint16(clamp(w.width, 0, 65535)),
            Uint16(clamp(w.height, 0, 65535))};
}

void setDisplay(int w, int h) {
    video_screen = SDL_SetVideoMode(w, h, taGUI_DisplayDepth(), DISPLAY_FLAGS);
}

void partialRedraw(taGUIcontext* gui, SDL_Surface* display) {
    for (uint32_t i = 0; i < gui->widgetCount; i++) {
        taGUIwidget& w = gui->widgets[i];
        if (w.contentDirty != 1) continue;
        if (w.openState == 1 && w.InternalDraw) w.InternalDraw(&w, gui);
        SDL_Rect r = paneRect(w);
        w.contentDirty = 0;
        if (!display) continue;
        if (gui->style == 2) {
            if (gui->fullScreenSurface) {
                SDL_Rect origin = {0, 0, 0, 0};
                SDL_BlitSurface(gui->fullScreenSurface, nullptr, display, &origin);
            }
            SDL_Flip(display);
        } else {
            SDL_Rect at = r;
            SDL_BlitSurface(gui->workSurface, &r, display, &at);
            SDL_UpdateRect(display, 0, 0, 0, 0);
        }
    }
}

void fullRedraw(taGUIcontext* gui, SDL_Surface* display) {
    gui->ClearScreen(gui);
    for (uint32_t i = 0; i < gui->widgetCount; i++) {
        taGUIwidget& w = gui->widgets[i];
        if (w.ExternalDraw) w.ExternalDraw(&w, gui);
        if (w.openState == 1 && w.InternalDraw) w.InternalDraw(&w, gui);
    }
    if (!display) return;
    // The full-screen layout shows the scaled image the video pane has just
    // made, not the working surface: otherwise a layout change while no
    // frame comes (the guest stopped or paused) would leave the background.
    if (gui->style == 2 && gui->fullScreenSurface) {
        SDL_Rect origin = {0, 0, 0, 0};
        SDL_BlitSurface(gui->fullScreenSurface, nullptr, display, &origin);
        SDL_Flip(display);
        return;
    }
    SDL_BlitSurface(gui->workSurface, nullptr, display, nullptr);
    SDL_UpdateRect(display, 0, 0, 0, 0);
}

}  // namespace

void taGUI_defaultIdleProc() {}

taGUIwidget* taGUI_WidgetAt(taGUIcontext* gui, int x, int y) {
    // Panes are drawn in index order, so the last one holding the point is
    // the one the user sees there. The frame's right and bottom lines are
    // drawn at x + width and y + height.
    for (uint32_t i = gui->widgetCount < TAGUI_MAX_WIDGETS ? gui->widgetCount : TAGUI_MAX_WIDGETS; i-- > 0;) {
        taGUIwidget& w = gui->widgets[i];
        if (x >= w.x && x <= int64_t(w.x) + w.width && y >= w.y && y <= int64_t(w.y) + w.height) return &w;
    }
    return nullptr;
}

int taGUI_Init(taGUIcontext* gui) {
    SDL_Surface* display = SDL_GetVideoSurface();
    if (!display) {
        printf("CreateRGBSurface failed: %s\n", "no display surface");
        return 0;
    }
    gui->workSurface = SDL_CreateRGBSurface(SDL_HWSURFACE, display->w, display->h, 32, RMASK, GMASK, BMASK, AMASK);
    if (!gui->workSurface) {
        printf("CreateRGBSurface failed: %s\n", SDL_GetError());
        return 0;
    }
    // The working surface is copied to the display as it is: its alpha
    // channel must not make anything see-through.
    SDL_SetAlpha(gui->workSurface, 0, SDL_ALPHA_OPAQUE);
    gui->fullScreenSurface = SDL_CreateRGBSurface(SDL_HWSURFACE, 640, 480, 32, RMASK, GMASK, BMASK, AMASK);
    if (!gui->fullScreenSurface) {
        printf("CreateRGBSurface failed: %s\n", SDL_GetError());
        SDL_FreeSurface(gui->workSurface);
        gui->workSurface = nullptr;
        return 0;
    }
    gui->titleFont = LoadFont(ZolvFindDataFile("data/font_1.bmp").c_str());
    if (!gui->titleFont) {
        printf("Couldnt load Font1\n");
        exit(1);
    }
    gui->textFont = LoadFont(ZolvFindDataFile("data/font_2.bmp").c_str());
    if (!gui->textFont) {
        printf("Couldnt load Font2\n");
        exit(1);
    }
    gui->widgetCount = 0;
    gui->style = 0;
    gui->AddWidget = taGUI_AddWidget;
    gui->ClearScreen = taGUI_ClearScreen;
    gui->MainLoop = taGUI_MainLoop;
    gui->Destroy = taGUI_Destroy;
    gui->UpdateStyle = taGUI_UpdateStyle;
    gui->IdleProc = taGUI_defaultIdleProc;
    gui->PlacePanes = nullptr;
    gui->eventPollTurns = 1;
    gui->drawsPanes = 1;
    gui->running = 1;
    gui->ClearScreen(gui);
    return 1;
}

void taGUI_AddWidget(taGUIcontext* gui, taGUIwidget* w) {
    if (!w) return;
    if (gui->widgetCount >= TAGUI_MAX_WIDGETS) {
        printf("GUI:No room for pane \"%.*s\": all %u panes are in use\n", TAGUI_TITLE_SIZE - 1, w->title,
               unsigned(TAGUI_MAX_WIDGETS));
        // The caller discards its record, so the refused pane's lines would
        // have no owner left.
        taGUIwidget_releaseLines(w);
        return;
    }
    taGUIwidget& copy = gui->widgets[gui->widgetCount];
    copy = *w;
    copy.title[TAGUI_TITLE_SIZE - 1] = '\0';
    copy.id = gui->widgetCount;
    copy.savedHeight = w->height;
    gui->widgetCount++;
}

void taGUI_ClearScreen(taGUIcontext* gui) {
    if (gui->workSurface)
        SDL_FillRect(gui->workSurface, nullptr, SDL_MapRGB(gui->workSurface->format, 0, 105, 153));
}

// Changed content is shown at most every kContentRedrawMs: the emulator may
// mark panes changed thousands of times a second (a frame every 100 000
// instructions), far more often than any display shows them, and each redraw
// copies the whole window. What is not shown yet stays marked for a later turn.
constexpr uint32_t kContentRedrawMs = 10;

static bool contentRedrawDue() {
    static bool drawnOnce = false;
    static uint32_t last = 0;
    // The clock itself is asked only every 16th turn with something to show.
    static uint32_t asked = 0;
    if (drawnOnce && (++asked & 15) != 0) return false;
    const uint32_t now = SDL_GetTicks();
    if (drawnOnce && now - last < kContentRedrawMs) return false;
    drawnOnce = true;
    last = now;
    return true;
}

// Redraws what changed since the last turn: the whole window after a layout
// change, else the panes whose content changed, when a redraw is due.
static void redrawChanged(taGUIcontext* gui) {
    bool anyContent = false, anyLayout = false;
    for (uint32_t i = 0; i < gui->widgetCount; i++) {
        taGUIwidget& w = gui->widgets[i];
        anyContent |= w.contentDirty == 1;
        if (w.redrawAll == 1) {
            anyLayout = true;
            w.redrawAll = 0;
        }
    }
    // Asked every turn: a change of display mode (F4) may replace the
    // display surface, and a pointer kept from before would dangle.
    SDL_Surface* display = SDL_GetVideoSurface();
    if (anyContent && !anyLayout && contentRedrawDue()) partialRedraw(gui, display);
    if (anyLayout) fullRedraw(gui, display);
}

void taGUI_MainLoop(taGUIcontext* gui) {
    if (gui->running != 1) return;
    uint32_t turnsSincePoll = 0;
    do {
        gui->IdleProc();
        if (gui->drawsPanes) redrawChanged(gui);
        if (++turnsSincePoll >= gui->eventPollTurns) {
            turnsSincePoll = 0;
            SDL_Event event;
            SDL_PollEvent(&event);
        }
    } while (gui->running == 1);
}

void taGUI_UpdateStyle(taGUIcontext* gui) {
    SDL_Surface* work = gui->workSurface;
    if (gui->style > 2 || !work) return;
    if (gui->style == 2) setDisplay(640, 480);
    else setDisplay(800, 600);
    // Which pane goes where is the application's business.
    if (gui->PlacePanes) gui->PlacePanes(gui);
}

void taGUIwidget_open(taGUIwidget* w) { w->openState = 1; }

void taGUIwidget_collapse(taGUIwidget* w) {
    w->openState = 2;
    w->height = TAGUI_TITLE_BAR;
}

void taGUIwidget_park(taGUIwidget* w, const SDL_Surface* work) {
    w->x = work->w + 1;
    taGUIwidget_collapse(w);
}

void taGUI_PrintToPane(taGUIcontext* gui, uint32_t index, const char* text) {
    // Before the panes exist (or after they are gone) there is nowhere to write.
    if (index >= gui->widgetCount || index >= TAGUI_MAX_WIDGETS) return;
    taGUIwidget& w = gui->widgets[index];
    if (w.type == 2 && w.AddText) w.AddText(&w, text);
}

void taGUI_Destroy(taGUIcontext* gui) {
    printf("\nDestroy taGUI\n");
    fflush(stdout);
    for (uint32_t i = 0; i < gui->widgetCount; i++) {
        taGUIwidget& w = gui->widgets[i];
        if (w.Free) w.Free(&w);
    }
    // Output arriving after this point finds no panes and is dropped.
    gui->widgetCount = 0;
    FreeFont(gui->titleFont);
    FreeFont(gui->textFont);
    gui->titleFont = gui->textFont = nullptr;
    SDL_FreeSurface(gui->workSurface);
    SDL_FreeSurface(gui->fullScreenSurface);  // also the GUI's; nobody else releases it
    gui->workSurface = gui->fullScreenSurface = nullptr;
    printf("Destroy taGUI...Done\n");
}
