// Draws the emulator's five panes with sample lines, in one of the three
// styles, and saves what reached the display as a BMP: a look at the panes
// and fonts without a window. Run from the repository root (the fonts are
// read from data/).
//
// Usage: zolv_gui_preview OUT.bmp [STYLE]
#include <SDL/SDL.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "shell/zolv_main_screen.h"
#include "gui/tagui.h"
#include "shell/zolv.h"
#include "shell/zolv_config.h"

namespace {

int turns = 0;
void stopAfterTwoTurns() {
    if (++turns >= 2) ZolvGUI.running = 2;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        fprintf(stderr, "usage: %s OUT.bmp [STYLE]\n", argv[0]);
        return 2;
    }
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    if (SDL_Init(SDL_INIT_VIDEO) < 0) return 1;
    taGUI_MainScreenW = 640;
    taGUI_MainScreenH = 480;
    taGUI_MainScreenBPP = 32;
    if (!SDL_SetVideoMode(800, 600, 32, 0)) return 1;
    MainScreen = SDL_CreateRGBSurface(SDL_SWSURFACE, 640, 480, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
    // A stand-in video image: colour bands.
    for (int band = 0; band < 8; band++) {
        SDL_Rect r = {Sint16(band * 80), 0, 80, 480};
        SDL_FillRect(MainScreen, &r, SDL_MapRGB(MainScreen->format, Uint8(band * 32), Uint8(255 - band * 32), 128));
    }
    if (!taGUI_Init(&ZolvGUI)) return 1;
    ZolvAddPanes(&ZolvGUI, MainScreen, 640, 480);
    ZolvGUI.style = uint8_t(argc > 2 ? atoi(argv[2]) : 0);
    ZolvGUI.UpdateStyle(&ZolvGUI);

    PrintToEmuOutput("Zolv 0.4 (2002) build 20021004 - PlayStation 2 emulator");
    PrintToEmuOutput("File:Open ./demo.elf ... OK");
    PrintToEmuOutput("Mem:Alloc 32 MB main RAM at 100% - {ok} [0x00000000]");
    PrintToEmuOutput("the quick brown fox jumps over the lazy dog ~!@#$%^&*()_+|");
    PrintToEmuOutput("THE QUICK BROWN FOX JUMPS OVER THE LAZY DOG 0123456789");
    PrintToEmuOutput("GS:OK");
    PrintToEmuOutput("Start Interpreter....");
    char line[128];
    for (int i = 0; i < 16; i++) {
        snprintf(line, sizeof line, "%8.8x: addiu sp,sp,-%d", 0x00100000 + i * 4, i * 16);
        PrintToOpcodeOutput(line);
    }
    static const char* names[] = {"zero", "at", "v0", "v1", "a0", "a1", "a2", "a3"};
    for (int i = 0; i < 40; i++) {
        snprintf(line, sizeof line, "%s: %8.8x%8.8x", names[i % 8], 0x81F00000u + i, 0x12345678u * i);
        PrintToRegistersOutput(line);
        snprintf(line, sizeof line, "f%02d: %f", i, i * 1.25);
        PrintToCOP1RegistersOutput(line);
    }
    ZolvGUI.IdleProc = stopAfterTwoTurns;
    ZolvGUI.MainLoop(&ZolvGUI);
    const int rc = SDL_SaveBMP(SDL_GetVideoSurface(), argv[1]) == 0 ? 0 : 1;
    ZolvGUI.Destroy(&ZolvGUI);
    ReleaseMainScreen();
    SDL_Quit();
    return rc;
}
