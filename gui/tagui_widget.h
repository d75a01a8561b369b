// Panes: framed rectangles with a title bar showing an image, lines of text or
// nothing.
#pragma once
#include <cstdint>
#include <SDL/SDL.h>

struct taGUIcontext;

struct taGUIline {
    char* text;          // owned copy; none in the empty last node
    taGUIline* prev;
    taGUIline* next;
};

constexpr int TAGUI_TITLE_SIZE = 56;
// Lines a text pane keeps: the newest ones, as far back as the mouse wheel
// scrolls; older ones are let go as new ones arrive.
constexpr uint32_t TAGUI_TEXT_HISTORY = 4000;
constexpr int TAGUI_TITLE_BAR = 22;
// A text pane's line pitch: the text font's height.
constexpr int TAGUI_LINE_SPACING = 11;

struct taGUIwidget {
    uint32_t id;
    uint8_t type;                  // 1 image, 2 text, other plain
    char title[TAGUI_TITLE_SIZE];
    int32_t x, y, width, height;
    int32_t savedHeight;
    uint8_t redrawAll;             // layout flag
    uint8_t openState;             // 1 open, 2 collapsed
    uint8_t contentDirty;          // content flag
    void (*ExternalDraw)(taGUIwidget*, taGUIcontext*);
    void (*InternalDraw)(taGUIwidget*, taGUIcontext*);
    int (*IsClick)(taGUIwidget*, taGUIcontext*, int x, int y);
    void (*Free)(taGUIwidget*);
    SDL_Surface* image;
    void (*AttachImage)(taGUIwidget*, SDL_Surface*);
    taGUIline* lines;
    void (*AddText)(taGUIwidget*, const char*);
    uint32_t visibleLines;
    uint32_t firstLine;
    // Kept alongside the list so that appending a line and drawing the newest
    // ones do not walk a list that grows for the whole run.
    taGUIline* lastLine;           // the empty last node
    uint32_t lineCount;            // lines holding text
    // 1 when the image belongs to someone else: the pane shows it and never
    // frees it; its owner takes it off the pane before freeing it.
    uint8_t imageBorrowed;
};

void taGUIwidget_init(taGUIwidget* w, uint8_t type, int32_t x, int32_t y, int32_t width,
                      int32_t height, const char* title);
void taGUIwidget_external_draw(taGUIwidget* w, taGUIcontext* gui);
void taGUIwidget_null_external_draw(taGUIwidget* w, taGUIcontext* gui);
void taGUIwidget_text_internal_draw(taGUIwidget* w, taGUIcontext* gui);
void taGUIwidget_image_internal_draw(taGUIwidget* w, taGUIcontext* gui);
void taGUIwidget_image_internal_draw_fullscreen(taGUIwidget* w, taGUIcontext* gui);
void taGUIwidget_default_internal_draw(taGUIwidget* w, taGUIcontext* gui);
int taGUIwidget_isClick_TitleBar(taGUIwidget* w, taGUIcontext* gui, int x, int y);
// The pane shows `image` and frees it with itself.
void taGUIwidget_attachImage(taGUIwidget* w, SDL_Surface* image);
// The pane shows `image`, which stays its owner's.
void taGUIwidget_showImage(taGUIwidget* w, SDL_Surface* image);
void taGUIwidget_addText(taGUIwidget* w, const char* text);
// Replaces line `index` (0 the oldest kept) of a text pane, adding blank
// lines up to it when the pane has fewer; for views rewritten in place.
void taGUIwidget_setLine(taGUIwidget* w, uint32_t index, const char* text);
void taGUIwidget_FreeImage(taGUIwidget* w);
void taGUIwidget_FreeAllText(taGUIwidget* w);
void taGUIwidget_FreeDefault(taGUIwidget* w);
void taGUIwidget_printAllText(taGUIwidget* w);
// Moves a text pane's view by `lines` (negative: towards older lines), kept
// between its first line and the view that shows its newest lines; the next
// line added shows the newest lines again.
void taGUIwidget_scrollText(taGUIwidget* w, int32_t lines);
// 1 when (x, y), in window coordinates, lies in the content area of the open
// pane `w`, 0 otherwise.
int taGUIwidget_isInContent(const taGUIwidget* w, int x, int y);
// Releases a text pane's line list without a word; returns the lines it held.
uint32_t taGUIwidget_releaseLines(taGUIwidget* w);
// The surface an image pane shows now (none once its owner took it back).
SDL_Surface* taGUIwidget_currentImage(const taGUIwidget* w);
