// The program from first to last: window, video image, GUI and panes, the GUI
// loop through the three phases, and the exit status.
#include <cstdio>
#include <cstdlib>
#include "gs/gs_convert.h"
#include "shell/zolv_main_screen.h"
#include "gui/tagui.h"
#include "gui/tagui_widget.h"
#include "shell/zolv.h"
#include "shell/zolv_config.h"
#include "shell/zolv_devices.h"
#include "shell/zolv_unattended.h"

constexpr Uint32 kVideoFlags = SDL_HWSURFACE | SDL_HWPALETTE | SDL_DOUBLEBUF;

void ZolvFormatCaption(char* out, size_t size) {
    snprintf(out, size, " %s %d.%2.2d - %s", "Zolv", 0, 4, ElfToExecute);
}

int ZolvMain() {
    // SDL's timer subsystem runs a thread of its own that wakes every
    // millisecond, for timer callbacks the emulator never sets; the clock and
    // the delays work without it. A headless run, which would pay for those
    // wake-ups (and their switches of core) all through the guest's run,
    // leaves it out.
    const Uint32 subsystems = zolvOptions.headless ? SDL_INIT_VIDEO : SDL_INIT_TIMER | SDL_INIT_VIDEO;
    if (SDL_Init(subsystems) < 0) {
        printf("Couldn't initialize SDL: %s\n", SDL_GetError());
        exit(1);
    }
    atexit(SDL_Quit);
    ZolvInstallServices();
    ZolvConnectDevices();
    ZolvCommandLineAfterConfig(ZolvCommandLineLoadConfig());
    if (!ZolvStartDebugger()) return 1;

    if (!SDL_SetVideoMode(800, 600, taGUI_DisplayDepth(), kVideoFlags)) {
        printf("Couldn't set video mode: %s\n", SDL_GetError());
        fflush(stdout);
        exit(1);
    }
    SDL_SetEventFilter(FilterEvents);

    // The channels are laid out as the GS module's converters write them, so
    // the picture keeps its colours at 15 and 16 bits too; other depths get
    // the 32-bit masks.
    ScrBlitMasks masks{0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
    ScrBlitMasksFor(taGUI_MainScreenBPP, masks);
    MainScreen = SDL_CreateRGBSurface(SDL_HWSURFACE, taGUI_MainScreenW, taGUI_MainScreenH,
                                      taGUI_MainScreenBPP, masks.r, masks.g, masks.b, masks.a);
    if (!MainScreen) printf("CreateRGBSurface failed: %s\n", SDL_GetError());

    // A GUI without its surfaces has no operations to call: give up here.
    if (!taGUI_Init(&ZolvGUI)) {
        ReleaseMainScreen();
        return 1;
    }
    ZolvAddPanes(&ZolvGUI, MainScreen, taGUI_MainScreenW, taGUI_MainScreenH);
    ZolvGUI.UpdateStyle(&ZolvGUI);

    char caption[ELF_PATH_SIZE + 32];
    ZolvFormatCaption(caption, sizeof caption);
    SDL_WM_SetCaption(caption, nullptr);

    // A recompiled turn of 1000 steps takes about a microsecond, as long as
    // asking SDL for events; every 16th turn is still far quicker than a key.
    if (zolvCpuEngine == ZOLV_CPU_RECOMPILER) ZolvGUI.eventPollTurns = 16;
    // A headless run's display is SDL's dummy one: drawing the panes into it
    // would only cost time, and it has no keyboard, mouse or window to send
    // events (signals are the run's own), so its queue is looked at rarely.
    if (zolvOptions.headless) {
        ZolvGUI.drawsPanes = 0;
        ZolvGUI.eventPollTurns = 256;
    }
    ZolvGUI.IdleProc = taGUI_ZolvInitProc;
    ZolvGUI.MainLoop(&ZolvGUI);

    ZolvGUI.Destroy(&ZolvGUI);
    // GSclose has normally given it back already; otherwise it is freed here.
    ReleaseMainScreen();
    fflush(stdout);
    SDL_Quit();
    return zolvFatalError ? 1 : 0;
}
