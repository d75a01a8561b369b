// The pane manager: the GUI record, its three layout styles and the main loop.
#pragma once
#include <cstdint>
#include <SDL/SDL.h>
#include "font/bfont.h"
#include "gui/tagui_widget.h"

constexpr uint32_t TAGUI_MAX_WIDGETS = 256;

struct taGUIcontext {
    SDL_Surface* workSurface;
    SDL_Surface* fullScreenSurface;
    BFont* titleFont;
    BFont* textFont;
    uint32_t widgetCount;
    uint8_t running;       // 1 while the main loop goes on
    uint8_t style;         // layout style 0, 1 or 2
    taGUIwidget widgets[TAGUI_MAX_WIDGETS];
    void (*AddWidget)(taGUIcontext*, taGUIwidget*);
    void (*ClearScreen)(taGUIcontext*);
    void (*MainLoop)(taGUIcontext*);
    void (*Destroy)(taGUIcontext*);
    void (*UpdateStyle)(taGUIcontext*);
    void (*IdleProc)();
    // Places the panes for the current style; installed by whoever made the
    // panes (none: the panes stay where they are).
    void (*PlacePanes)(taGUIcontext*);
    // Turns from one event poll to the next (1 after taGUI_Init: every
    // turn). A caller whose turns take a microsecond polls less often, since
    // a poll costs about as much as such a turn.
    uint32_t eventPollTurns;
    // 1 after taGUI_Init. 0: the panes are never drawn or copied to the
    // display (a run on SDL's dummy driver, whose display nobody sees); the
    // loop still runs the idle procedure and polls events.
    uint8_t drawsPanes;
};

extern taGUIcontext ZolvGUI;
extern SDL_Surface* video_screen;

// The depth to ask SDL for the display: Video:Bpp, except on SDL's dummy
// driver (headless runs), which sizes its frame by whole bytes per pixel
// and overruns it at 15 bits; there the depth is rounded up to whole bytes.
int taGUI_DisplayDepth();

int taGUI_Init(taGUIcontext* gui);
void taGUI_AddWidget(taGUIcontext* gui, taGUIwidget* w);
void taGUI_ClearScreen(taGUIcontext* gui);
void taGUI_MainLoop(taGUIcontext* gui);
void taGUI_UpdateStyle(taGUIcontext* gui);
void taGUI_Destroy(taGUIcontext* gui);
void taGUI_defaultIdleProc();
// The pane drawn on top at (x, y): the one of highest index whose frame holds
// the point; none when the point is on no pane.
taGUIwidget* taGUI_WidgetAt(taGUIcontext* gui, int x, int y);
// Appends one line to the text pane at `index`, if there is one.
void taGUI_PrintToPane(taGUIcontext* gui, uint32_t index, const char* text);

// Pane placement helpers for the styles: open; collapse to the title bar;
// collapse and park just past the working surface's right edge.
void taGUIwidget_open(taGUIwidget* w);
void taGUIwidget_collapse(taGUIwidget* w);
void taGUIwidget_park(taGUIwidget* w, const SDL_Surface* work);
