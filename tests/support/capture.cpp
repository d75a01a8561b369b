#include "support/capture.h"
#include "gui/tagui.h"

void SetUpTestPanes() {
    ZolvGUI.widgetCount = 0;
    const struct { unsigned char type; const char* title; int w, h; } panes[5] = {
        {1, "VideoOutput", 322, 262}, {2, "EmuOutput", 450, 170}, {2, "Opcodes", 250, 170},
        {2, "CpuRegs", 180, 400}, {2, "FPR1Regs", 180, 380}};
    for (const auto& p : panes) {
        taGUIwidget w;
        taGUIwidget_init(&w, p.type, 0, 0, p.w, p.h, p.title);
        taGUI_AddWidget(&ZolvGUI, &w);
    }
}

std::vector<std::string> PaneLines(unsigned index) {
    std::vector<std::string> out;
    if (index >= ZolvGUI.widgetCount) return out;
    for (taGUIline* l = ZolvGUI.widgets[index].lines; l && l->text; l = l->next) out.push_back(l->text);
    return out;
}
