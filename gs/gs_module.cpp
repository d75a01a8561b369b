// Module identity, start-up and the entry points that do nothing in this
// emulator.
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "gs/gs.h"
#include "gs/gs_regs.h"
#include "gs/gs_prim.h"
#include "gs/gs_privileged.h"
#include "gs/gs_state.h"

namespace {
constexpr uint8_t version = 1;
constexpr uint8_t revision = 0;
constexpr uint8_t build = 0;
const char* const libraryName = "Rastel-sdl Driver";
}  // namespace

// The module's own log, off unless a developer sets Log.
int32_t Log = 0;
FILE* gsLog = nullptr;

void __Log(const char* format, ...) {
    if (!Log || !gsLog) return;
    va_list args;
    va_start(args, format);
    vfprintf(gsLog, format, args);
    va_end(args);
}

int32_t GSinit() {
    // Every start sees the same local memory, all zeros. The block is kept
    // from one start to the next: a fresh 4 MB block each time costs more
    // than clearing it (code that starts the module over and over, such as
    // the fuzz targets, did little else).
    if (!vRam) {
        vRam = static_cast<uint8_t*>(std::malloc(VRAM_BYTES));
        if (!vRam) return -1;
    }
    std::memset(vRam, 0, VRAM_BYTES);
    vRamUL = reinterpret_cast<uint32_t*>(vRam);
    gsClearState();

    gsSetCtxt(0);
    for (DisplayMode& m : _gsmode) m = {0, 0, 640, 480};
    for (DisplayFb& fb : _gsdspfb) {
        fb.fbw = 640;
        fb.fbh = derivedHeight(640);
        fb.dbx = fb.dby = 0;
    }
    pmode = 0;
    gsRefreshDisplay();
    prac = 1;
    prim = &_prim[0];
    renewKick();
    return 0;
}

// Nulling vRam makes a repeated call, or the free in a later GSinit, act on null, which does
// nothing.
void GSshutdown() {
    std::free(vRam);
    vRam = nullptr;
    vRamUL = nullptr;
    fBuf = zBuf = dBuf = nullptr;
}

void GSkeyEvent(keyEvent*) {}
void GSabout() {}
int32_t GStest() { return 0; }

uint32_t PS2EgetLibType() { return 1; }
// Version from bit 16 up, revision in bits 8-15, build in bits 0-7: 1, 0, 0 gives 0x10000.
uint32_t PS2EgetLibVersion() { return uint32_t(version) << 16 | uint32_t(revision) << 8 | build; }
const char* PS2EgetLibName() { return libraryName; }
