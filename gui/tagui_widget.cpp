// Panes: their set-up, frames, the three kinds of content, the title bar hit
// test and their release.
#include "gui/tagui_widget.h"
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <SDL/SDL_rotozoom.h>
#include "font/bfont.h"
#include "gui/sdl_prim.h"
#include "gui/tagui.h"

namespace {

// SDL rectangles hold 16-bit positions and sizes; panes may stand anywhere
// (the styles park panes past the right edge), so clamp rather than wrap.
SDL_Rect rect(int64_t x, int64_t y, int64_t w, int64_t h) {
    auto clamp = [](int64_t v, int64_t lo, int64_t hi) { return v < lo ? lo : v > hi ? hi : v; };
    return {Sint16(clamp(x, -32768, 32767)), Sint16(clamp(y, -32768, 32767)), Uint16(clamp(w, 0, 65535)),
            Uint16(clamp(h, 0, 65535))};
}

void fill(SDL_Surface* s, SDL_Rect r, Uint8 red, Uint8 green, Uint8 blue) {
    if (s) SDL_FillRect(s, &r, SDL_MapRGB(s->format, red, green, blue));
}

SDL_Rect contentArea(const taGUIwidget* w) {
    return rect(int64_t(w->x) + 1, int64_t(w->y) + TAGUI_TITLE_BAR, int64_t(w->width) - 2,
                int64_t(w->height) - TAGUI_TITLE_BAR);
}

taGUIline* newNode(taGUIline* prev) {
    taGUIline* node = static_cast<taGUIline*>(calloc(1, sizeof(taGUIline)));
    if (node) node->prev = prev;
    return node;
}

// Lets the oldest line go; the view keeps showing the same lines.
void dropOldestLine(taGUIwidget* w) {
    taGUIline* oldest = w->lines;
    if (!oldest || !oldest->next) return;
    w->lines = oldest->next;
    w->lines->prev = nullptr;
    free(oldest->text);
    free(oldest);
    w->lineCount--;
    if (w->firstLine > 0) w->firstLine--;
}

}  // namespace

void taGUIwidget_init(taGUIwidget* w, uint8_t type, int32_t x, int32_t y, int32_t width,
                      int32_t height, const char* title) {
    if (!w) return;
    memset(w, 0, sizeof(*w));
    w->width = width;
    w->type = type;
    w->x = x;
    w->y = y;
    w->height = height;
    // Longer titles are cut to what the field holds.
    if (title) strncpy(w->title, title, TAGUI_TITLE_SIZE - 1);
    w->contentDirty = w->redrawAll = w->openState = 1;
    w->ExternalDraw = taGUIwidget_external_draw;
    w->IsClick = taGUIwidget_isClick_TitleBar;
    switch (type) {
    case 1:
        w->InternalDraw = taGUIwidget_image_internal_draw;
        w->Free = taGUIwidget_FreeImage;
        w->AttachImage = taGUIwidget_attachImage;
        break;
    case 2:
        w->InternalDraw = taGUIwidget_text_internal_draw;
        w->Free = taGUIwidget_FreeAllText;
        w->AddText = taGUIwidget_addText;
        w->lines = w->lastLine = newNode(nullptr);
        w->firstLine = 0;
        w->visibleLines = height > TAGUI_TITLE_BAR ? uint32_t((height - TAGUI_TITLE_BAR) / TAGUI_LINE_SPACING) : 0;
        break;
    default:
        w->InternalDraw = taGUIwidget_default_internal_draw;
        w->Free = taGUIwidget_FreeDefault;
        break;
    }
}

void taGUIwidget_null_external_draw(taGUIwidget* w, taGUIcontext*) {
    if (w->openState == 1) w->height = w->savedHeight;
}

void taGUIwidget_external_draw(taGUIwidget* w, taGUIcontext* gui) {
    taGUIwidget_null_external_draw(w, gui);
    SDL_Surface* s = gui->workSurface;
    if (!s) return;
    const int32_t x = w->x, y = w->y, right = w->x + w->width, bottom = w->y + w->height;
    const Uint32 frame = SDL_MapRGB(s->format, 0, 37, 73);
    SDL_drawLine_TG(s, x, y, right, y, frame, 0, 0);
    SDL_drawLine_TG(s, right, y, right, bottom, frame, 0, 0);
    SDL_drawLine_TG(s, x, bottom, right, bottom, frame, 0, 0);
    SDL_drawLine_TG(s, x, y, x, bottom, frame, 0, 0);
    SDL_drawLine_TG(s, x, y + 21, right - 2, y + 21, frame, 0, 0);
    fill(s, rect(int64_t(x) + 1, int64_t(y) + 1, int64_t(w->width) - 2, 20), 0, 101, 137);
    PutStringFont(s, gui->titleFont, x + 2, y + 2, w->title);
    fill(s, rect(int64_t(right) - 22, int64_t(y) + 3, 16, 16), 204, 204, 204);
}

void taGUIwidget_default_internal_draw(taGUIwidget* w, taGUIcontext* gui) {
    fill(gui->workSurface, contentArea(w), 170, 170, 170);
}

void taGUIwidget_text_internal_draw(taGUIwidget* w, taGUIcontext* gui) {
    SDL_Surface* s = gui->workSurface;
    if (!s) return;
    const SDL_Rect area = contentArea(w);
    fill(s, area, 0, 0, 0);
    if (!w->lines || w->firstLine >= w->lineCount) return;
    // Long lines stop at the pane's edge instead of running into the next pane.
    SDL_Rect saved;
    SDL_GetClipRect(s, &saved);
    SDL_SetClipRect(s, &area);
    // The shown lines are the newest ones: reach the first of them from
    // whichever end of the list is nearer.
    taGUIline* node;
    const uint32_t fromEnd = w->lineCount - w->firstLine;
    if (w->lastLine && fromEnd < w->firstLine) {
        node = w->lastLine;
        for (uint32_t i = 0; i < fromEnd && node->prev; i++) node = node->prev;
    } else {
        node = w->lines;
        for (uint32_t i = 0; i < w->firstLine && node->next; i++) node = node->next;
    }
    const int step = FontHeight(gui->textFont);
    int row = w->y + TAGUI_TITLE_BAR;
    for (uint32_t shown = 0; node->next && shown < w->visibleLines; shown++, node = node->next) {
        // Drawn as it stands: a line is text, never a format.
        if (node->text) PutStringFont(s, gui->textFont, w->x + 3, row, node->text);
        row += step;
    }
    SDL_SetClipRect(s, &saved);
}

SDL_Surface* taGUIwidget_currentImage(const taGUIwidget* w) {
    return w->image;
}

void taGUIwidget_image_internal_draw(taGUIwidget* w, taGUIcontext* gui) {
    SDL_Surface* image = taGUIwidget_currentImage(w);
    if (!image || !gui->workSurface) return;
    SDL_Rect at = rect(int64_t(w->x) + 1, int64_t(w->y) + TAGUI_TITLE_BAR, 0, 0);
    // The image is copied, not blended: an alpha channel in it (the video
    // image has one) must not let the background show through.
    const Uint32 alphaFlags = image->flags & (SDL_SRCALPHA | SDL_RLEACCELOK);
    const Uint8 alpha = image->format->alpha;
    if (alphaFlags & SDL_SRCALPHA) SDL_SetAlpha(image, 0, SDL_ALPHA_OPAQUE);
    SDL_BlitSurface(image, nullptr, gui->workSurface, &at);
    if (alphaFlags & SDL_SRCALPHA) SDL_SetAlpha(image, alphaFlags, alpha);
}

void taGUIwidget_image_internal_draw_fullscreen(taGUIwidget* w, taGUIcontext* gui) {
    SDL_Surface* image = taGUIwidget_currentImage(w);
    if (!image || !video_screen || image->w == 0 || image->h == 0) return;
    SDL_Surface* scaled = zoomSurface(image, double(video_screen->w) / double(image->w),
                                      double(video_screen->h) / double(image->h), 0);
    if (!scaled) return;  // keep showing the last frame
    SDL_SetAlpha(scaled, 0, SDL_ALPHA_OPAQUE);  // copied to the display as it is
    SDL_FreeSurface(gui->fullScreenSurface);
    gui->fullScreenSurface = scaled;
}

int taGUIwidget_isClick_TitleBar(taGUIwidget* w, taGUIcontext*, int cx, int cy) {
    const int64_t x = w->x, y = w->y, right = int64_t(w->x) + w->width;
    if (!(x < cx && cx < right && y < cy && cy < y + TAGUI_TITLE_BAR)) return 0;
    return cx > right - 20 ? 2 : 1;
}

void taGUIwidget_attachImage(taGUIwidget* w, SDL_Surface* image) {
    w->image = image;
    w->imageBorrowed = 0;
}

void taGUIwidget_showImage(taGUIwidget* w, SDL_Surface* image) {
    w->image = image;
    w->imageBorrowed = 1;
}

void taGUIwidget_addText(taGUIwidget* w, const char* text) {
    if (!w->lines) {
        // The pane's list could not be made when it was created.
        w->lines = w->lastLine = newNode(nullptr);
        if (!w->lines) {
            printf("GUI:Fatal while alloc Memory in Widget Text\n");
            return;
        }
    }
    if (!w->lastLine) {
        // A list handed over without its tail: find it once.
        w->lineCount = 0;
        taGUIline* node = w->lines;
        for (; node->next; node = node->next) w->lineCount++;
        w->lastLine = node;
    }
    taGUIline* last = w->lastLine;
    char* copy = strdup(text ? text : "");
    if (!copy) return;
    free(last->text);  // a line kept after a failed append is replaced
    last->text = copy;
    const uint32_t n = w->lineCount + 1;
    w->firstLine = n < w->visibleLines ? 0 : n - w->visibleLines;
    w->contentDirty = 1;
    taGUIline* node = newNode(last);
    if (!node) {
        printf("GUI:Fatal while alloc Memory in Widget Text\n");
        return;
    }
    last->next = node;
    w->lastLine = node;
    w->lineCount = n;
    if (w->lineCount > TAGUI_TEXT_HISTORY) dropOldestLine(w);
}

void taGUIwidget_setLine(taGUIwidget* w, uint32_t index, const char* text) {
    if (!w || w->type != 2) return;
    while (w->lineCount <= index && w->lineCount < TAGUI_TEXT_HISTORY) {
        const uint32_t before = w->lineCount;
        taGUIwidget_addText(w, "");
        if (w->lineCount == before) return;   // out of memory: the line stays as it is
    }
    taGUIline* node = w->lines;
    for (uint32_t i = 0; i < index && node && node->next; ++i) node = node->next;
    if (!node || !node->text) return;
    char* copy = strdup(text ? text : "");
    if (!copy) return;
    free(node->text);
    node->text = copy;
    w->contentDirty = 1;
}

void taGUIwidget_scrollText(taGUIwidget* w, int32_t lines) {
    if (!w || w->type != 2) return;
    // The view never runs past the newest lines: below them there is nothing.
    const uint32_t newest = w->lineCount > w->visibleLines ? w->lineCount - w->visibleLines : 0;
    int64_t first = int64_t(w->firstLine) + lines;
    if (first < 0) first = 0;
    if (first > int64_t(newest)) first = newest;
    w->firstLine = uint32_t(first);
    w->contentDirty = 1;
}

int taGUIwidget_isInContent(const taGUIwidget* w, int x, int y) {
    if (!w || w->openState != 1) return 0;
    const int64_t left = int64_t(w->x) + 1, top = int64_t(w->y) + TAGUI_TITLE_BAR;
    return x >= left && x < left + int64_t(w->width) - 2 && y >= top && y < int64_t(w->y) + w->height;
}

uint32_t taGUIwidget_releaseLines(taGUIwidget* w) {
    uint32_t count = 0;
    for (taGUIline* node = w->lines; node;) {
        taGUIline* next = node->next;
        if (node->text) count++;
        free(node->text);
        free(node);
        node = next;
    }
    w->lines = w->lastLine = nullptr;
    w->lineCount = 0;
    w->firstLine = 0;
    return count;
}

void taGUIwidget_FreeAllText(taGUIwidget* w) {
    const uint32_t count = taGUIwidget_releaseLines(w);
    printf("Widget %d : Free %d lines \n", int(w->id), int(count));
}

void taGUIwidget_FreeImage(taGUIwidget* w) {
    if (!w->imageBorrowed) SDL_FreeSurface(w->image);
    w->image = nullptr;
    w->imageBorrowed = 0;
    printf("Widget %d : Free 1 SDL_Surface\n", int(w->id));
}

void taGUIwidget_FreeDefault(taGUIwidget*) {}

void taGUIwidget_printAllText(taGUIwidget* w) {
    for (taGUIline* node = w->lines; node && node->text; node = node->next) printf("-%s-\n", node->text);
}
