/*
 * Builds the emulator's panes without a window, reads their text back, and makes SDL surfaces and
 * fonts whose pixels can be checked. The panes live in the global ZolvGUI, so lines written by one
 * test stay until SetUpTestPanes runs again. PaneLines depends on that set-up, finding no pane
 * before it. Surfaces are handed out with their ownership, except the display, which belongs to
 * SDL.
 */
#include "support/capture.h"
#include "font/bfont.h"
#include "memory/r5900_memory.h"
#include "gui/tagui.h"
#include "shell/zolv.h"

void SetUpTestPanes() {
    ZolvInstallServices();
    // Must run before widgetCount is zeroed, which would make the old panes and their lines
    // unreachable.
    for (uint32_t i = 0; i < ZolvGUI.widgetCount && i < TAGUI_MAX_WIDGETS; i++) {
        taGUIwidget& old = ZolvGUI.widgets[i];
        // The test panes hold no image of their own; only their lines go.
        if (old.type == 2) taGUIwidget_releaseLines(&old);
    }
    ZolvGUI.widgetCount = 0;
    // The emulator's own pane table, for a 320 x 240 image that is not there,
    // every pane moved to (0, 0) so that tests can place them as they need.
    ZolvGUI.AddWidget = taGUI_AddWidget;
    ZolvAddPanes(&ZolvGUI, nullptr, 320, 240);
    for (uint32_t i = 0; i < ZolvGUI.widgetCount; i++) ZolvGUI.widgets[i].x = ZolvGUI.widgets[i].y = 0;
}

std::string ReadAndCloseStream(FILE* f) {
    std::string s;
    // The stream stands at its end after writing, so it must be rewound, and it must have been
    // opened for reading too.
    rewind(f);
    // An int, so that a 0xFF byte is not taken for EOF.
    int c;
    while ((c = fgetc(f)) != EOF) s.push_back(char(c));
    fclose(f);
    return s;
}

std::vector<std::string> PaneLines(unsigned index) {
    std::vector<std::string> out;
    if (index >= ZolvGUI.widgetCount) return out;
    // The text is copied, so the result outlives the pane's lines.
    for (taGUIline* l = ZolvGUI.widgets[index].lines; l && l->text; l = l->next) out.push_back(l->text);
    return out;
}

SurfacePtr MakeTestSurface(int w, int h, int bpp, Uint32 fill) {
    SDL_Surface* s = nullptr;
    switch (bpp) {
    case 32: s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0xFF, 0xFF00, 0xFF0000, 0xFF000000); break;
    case 24: s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 24, 0xFF, 0xFF00, 0xFF0000, 0); break;
    case 16: s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 16, 0xF800, 0x07E0, 0x001F, 0); break;
    // Any other depth also ends up as an 8-bit palette surface.
    default: s = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 8, 0, 0, 0, 0); break;
    }
    if (s) SDL_FillRect(s, nullptr, fill);
    return SurfacePtr(s);
}

Uint32 PixelAt(SDL_Surface* s, int x, int y) {
    // Rows are pitch bytes apart, which can exceed width times pixel size.
    const Uint8* p = static_cast<const Uint8*>(s->pixels) + y * s->pitch + x * s->format->BytesPerPixel;
    switch (s->format->BytesPerPixel) {
    case 1: return *p;
    case 2: return *reinterpret_cast<const Uint16*>(p);
    case 3: return Uint32(p[0]) | Uint32(p[1]) << 8 | Uint32(p[2]) << 16;
    default: return *reinterpret_cast<const Uint32*>(p);
    }
}

Uint32 RGBAt(SDL_Surface* s, int x, int y) {
    Uint8 r, g, b;
    SDL_GetRGB(PixelAt(s, x, y), s->format, &r, &g, &b);
    return Uint32(r) << 16 | Uint32(g) << 8 | b;
}

SDL_Surface* OpenTestDisplay() {
    if (!SDL_WasInit(SDL_INIT_VIDEO)) SDL_Init(SDL_INIT_VIDEO);
    SDL_Surface* display = SDL_GetVideoSurface();
    if (!display) display = SDL_SetVideoMode(800, 600, 32, 0);
    return display;
}

BFont* MakeStripFont(const std::vector<int>& widths, int height, Uint32 ink) {
    // One marker column, then each glyph with a separator: widths {3, 5} give 1 + 4 + 6 = 11, with
    // glyphs at columns 1-3 and 5-9.
    int w = 1;
    for (int gw : widths) w += gw + 1;
    SurfacePtr s = MakeTestSurface(w, height, 32, 0xFF000000);
    SDL_Rect top = {0, 0, Uint16(w), 1};
    SDL_FillRect(s.get(), &top, 0xFF0000FF);
    int x = 1;
    for (int gw : widths) {
        SDL_Rect run = {Sint16(x), 0, Uint16(gw), 1};
        SDL_FillRect(s.get(), &run, 0xFF00FF00);
        SDL_Rect body = {Sint16(x), 1, Uint16(gw), Uint16(height - 1)};
        SDL_FillRect(s.get(), &body, ink);
        x += gw + 1;
    }
    // release() passes ownership on, so the surface is not freed here.
    return LoadFontFromSurface(s.release());
}

void TestPanesOnce() {
    static bool made = false;
    if (!made) SetUpTestPanes();
    made = true;
}

bool AllocateGuestMemory() {
    // Stops at the first failure, leaving earlier blocks allocated.
    return MipsMemoryAlloc() && MipsSpecialAreaMemoryAlloc() && MipsGSAreaMemoryAlloc() && MipsBiosMemoryAlloc();
}
