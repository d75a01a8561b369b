// Frame pacing and the speed meter. The emulator has no video timing of its
// own: a frame is due after a fixed number of guest instructions.
#include "dma/gs_update.h"
#include <cstdio>
#include <SDL/SDL.h>
#include "gs/gs.h"
#include "memory/services.h"

uint32_t PreviousTime = 0;
uint64_t PreviousNbInstruction = 0;
uint64_t LastRefresh = 0;
uint32_t (*gsUpdateClock)() = SDL_GetTicks;

void ComputeInstructionsPerSec() {
    const uint32_t now = gsUpdateClock();
    const uint32_t elapsed = now - PreviousTime;
    if (elapsed <= 1000) return;
    const uint64_t seconds = elapsed / 1000;   // whole seconds: 1 for 1001-1999 ms
    const uint64_t count = Services.instructionCount();
    const uint64_t instructions = count - PreviousNbInstruction;
    const float speed = float(instructions / seconds) * 0.000001f;
    printf("\rCPU Speed:%10.6f MIPS", double(speed));
    fflush(stdout);
    PreviousNbInstruction = count;
    PreviousTime = now;
}

void GSUpdate() {
    // The meter reads the host clock, which costs about as much as a
    // recompiled turn; once every 16 turns is still many times a second.
    static uint32_t turns = 0;
    if ((++turns & 15) == 0) ComputeInstructionsPerSec();
    uint64_t count = Services.instructionCount();
    if (count - LastRefresh <= REFRESH_INSTRUCTIONS) return;
    if (count > 0xFFFFFFFFFFFF0000ull) {
        count = 0;
        Services.setInstructionCount(0);
    }
    if (!Services.videoHidden()) {
        Services.videoChanged();
        if (!Services.frameUnseen()) GSvsync();
    }
    LastRefresh = count;
}
