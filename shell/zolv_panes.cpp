// The emulator's panes: the table they are made from, where each layout
// style puts them, and the output functions that feed the text panes.
#include "shell/zolv_panes.h"
#include "cpu/r5900.h"
#include "gui/tagui.h"
#include "gui/tagui_widget.h"

void ZolvAddPanes(taGUIcontext* gui, SDL_Surface* image, int32_t w, int32_t h) {
    struct Pane { const char* title; uint8_t type; int32_t x, y, width, height; };
    // Sizes include the 22-pixel title bar: the video pane's content is w x h.
    // A register pane is just tall enough for its view: with every pane open,
    // CpuRegs must still end above the log.
    const int32_t intRegsHeight = TAGUI_TITLE_BAR + MIPS_REG_VIEW_LINES * TAGUI_LINE_SPACING;
    const int32_t fpuRegsHeight = TAGUI_TITLE_BAR + MIPS_FPU_VIEW_LINES * TAGUI_LINE_SPACING;
    const Pane panes[] = {
        {"VideoOutput", 1, 10, 10, w + 2, h + 22},
        {"EmuOutput", 2, 10, h + 42, 450, 170},
        {"Opcodes", 2, 520, h + 42, 250, 170},
        {"CpuRegs", 2, 520, 10, 180, intRegsHeight},
        {"FPR1Regs", 2, 650, 32, 180, fpuRegsHeight},
    };
    for (const Pane& p : panes) {
        taGUIwidget widget;
        taGUIwidget_init(&widget, p.type, p.x, p.y, p.width, p.height, p.title);
        // The video image stays the shell's: the pane only shows it.
        if (p.type == 1) taGUIwidget_showImage(&widget, image);
        gui->AddWidget(gui, &widget);
    }
    gui->PlacePanes = ZolvPlacePanes;
}

void ZolvPlacePanes(taGUIcontext* gui) {
    SDL_Surface* work = gui->workSurface;
    // A GUI holding fewer panes has nothing at the missing indexes to move.
    if (gui->style > 2 || !work || gui->widgetCount <= ZOLV_PANE_FPU_REGS) return;
    taGUIwidget* p = gui->widgets;
    switch (gui->style) {
    case 0:
        p[ZOLV_PANE_VIDEO].ExternalDraw = taGUIwidget_external_draw;
        p[ZOLV_PANE_VIDEO].InternalDraw = taGUIwidget_image_internal_draw;
        p[ZOLV_PANE_VIDEO].x = 0;
        p[ZOLV_PANE_VIDEO].y = 0;
        taGUIwidget_open(&p[ZOLV_PANE_VIDEO]);
        p[ZOLV_PANE_LOG].x = 0;
        p[ZOLV_PANE_LOG].y = 410;
        taGUIwidget_open(&p[ZOLV_PANE_LOG]);
        taGUIwidget_park(&p[ZOLV_PANE_OPCODES], work);
        taGUIwidget_park(&p[ZOLV_PANE_INT_REGS], work);
        taGUIwidget_park(&p[ZOLV_PANE_FPU_REGS], work);
        break;
    case 1:
        p[ZOLV_PANE_VIDEO].ExternalDraw = taGUIwidget_external_draw;
        p[ZOLV_PANE_VIDEO].InternalDraw = taGUIwidget_image_internal_draw;
        p[ZOLV_PANE_VIDEO].x = 0;
        p[ZOLV_PANE_VIDEO].y = 0;
        taGUIwidget_collapse(&p[ZOLV_PANE_VIDEO]);
        p[ZOLV_PANE_LOG].x = 0;
        p[ZOLV_PANE_LOG].y = work->h - p[ZOLV_PANE_LOG].height;
        taGUIwidget_open(&p[ZOLV_PANE_LOG]);
        p[ZOLV_PANE_OPCODES].x = p[ZOLV_PANE_LOG].width;
        p[ZOLV_PANE_OPCODES].y = work->h - p[ZOLV_PANE_LOG].height;
        taGUIwidget_open(&p[ZOLV_PANE_OPCODES]);
        p[ZOLV_PANE_INT_REGS].x = 0;
        p[ZOLV_PANE_INT_REGS].y = 22;
        taGUIwidget_open(&p[ZOLV_PANE_INT_REGS]);
        p[ZOLV_PANE_FPU_REGS].x = p[ZOLV_PANE_INT_REGS].width;
        p[ZOLV_PANE_FPU_REGS].y = 22;
        taGUIwidget_open(&p[ZOLV_PANE_FPU_REGS]);
        break;
    default:
        p[ZOLV_PANE_VIDEO].ExternalDraw = taGUIwidget_null_external_draw;
        p[ZOLV_PANE_VIDEO].InternalDraw = taGUIwidget_image_internal_draw_fullscreen;
        p[ZOLV_PANE_VIDEO].x = int32_t(uint32_t(work->w - p[ZOLV_PANE_VIDEO].width) >> 1);
        p[ZOLV_PANE_VIDEO].y = int32_t(uint32_t(work->h - p[ZOLV_PANE_VIDEO].savedHeight) >> 1);
        taGUIwidget_open(&p[ZOLV_PANE_VIDEO]);
        taGUIwidget_park(&p[ZOLV_PANE_LOG], work);
        taGUIwidget_park(&p[ZOLV_PANE_OPCODES], work);
        taGUIwidget_park(&p[ZOLV_PANE_INT_REGS], work);
        taGUIwidget_park(&p[ZOLV_PANE_FPU_REGS], work);
        break;
    }
    p[ZOLV_PANE_VIDEO].redrawAll = 1;
}

void PrintToEmuOutput(const char* text) { taGUI_PrintToPane(&ZolvGUI, ZOLV_PANE_LOG, text); }
void PrintToOpcodeOutput(const char* text) { taGUI_PrintToPane(&ZolvGUI, ZOLV_PANE_OPCODES, text); }
void PrintToRegistersOutput(const char* text) { taGUI_PrintToPane(&ZolvGUI, ZOLV_PANE_INT_REGS, text); }
void PrintToCOP1RegistersOutput(const char* text) { taGUI_PrintToPane(&ZolvGUI, ZOLV_PANE_FPU_REGS, text); }
