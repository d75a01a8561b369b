// Minimal bodies until the panes are built: text panes keep their lines.
#include "gui/tagui_widget.h"
#include <cstdlib>
#include <cstring>
#include "gui/tagui.h"

void taGUIwidget_init(taGUIwidget* w, uint8_t type, int32_t x, int32_t y, int32_t width,
                      int32_t height, const char* title) {
    memset(w, 0, sizeof(*w));
    w->type = type;
    w->x = x;
    w->y = y;
    w->width = width;
    w->height = height;
    strncpy(w->title, title ? title : "", TAGUI_TITLE_SIZE - 1);
    w->contentDirty = w->redrawAll = w->openState = 1;
    if (type == 2) {
        w->lines = static_cast<taGUIline*>(calloc(1, sizeof(taGUIline)));
        w->AddText = taGUIwidget_addText;
        w->visibleLines = uint32_t((height - 22) / 11);
    }
    if (type == 1) w->AttachImage = taGUIwidget_attachImage;
}

void taGUIwidget_external_draw(taGUIwidget*, taGUIcontext*) {}
void taGUIwidget_null_external_draw(taGUIwidget*, taGUIcontext*) {}
void taGUIwidget_text_internal_draw(taGUIwidget*, taGUIcontext*) {}
void taGUIwidget_image_internal_draw(taGUIwidget*, taGUIcontext*) {}
void taGUIwidget_image_internal_draw_fullscreen(taGUIwidget*, taGUIcontext*) {}
void taGUIwidget_default_internal_draw(taGUIwidget*, taGUIcontext*) {}
int taGUIwidget_isClick_TitleBar(taGUIwidget*, taGUIcontext*, int, int) { return 0; }
void taGUIwidget_attachImage(taGUIwidget* w, SDL_Surface* image) { w->image = image; }

void taGUIwidget_addText(taGUIwidget* w, const char* text) {
    taGUIline* last = w->lines;
    while (last->next) last = last->next;
    last->text = strdup(text);
    taGUIline* node = static_cast<taGUIline*>(calloc(1, sizeof(taGUIline)));
    node->prev = last;
    last->next = node;
    w->contentDirty = 1;
}

void taGUIwidget_FreeImage(taGUIwidget*) {}
void taGUIwidget_FreeAllText(taGUIwidget*) {}
void taGUIwidget_FreeDefault(taGUIwidget*) {}
void taGUIwidget_printAllText(taGUIwidget*) {}

static void printToPane(uint32_t index, const char* text) {
    if (index < ZolvGUI.widgetCount && ZolvGUI.widgets[index].AddText)
        ZolvGUI.widgets[index].AddText(&ZolvGUI.widgets[index], text);
}

void PrintToEmuOutput(const char* text) { printToPane(1, text); }
void PrintToOpcodeOutput(const char* text) { printToPane(2, text); }
void PrintToRegistersOutput(const char* text) { printToPane(3, text); }
void PrintToCOP1RegistersOutput(const char* text) { printToPane(4, text); }
