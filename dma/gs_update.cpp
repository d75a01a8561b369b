// Frame pacing and the speed meter. The emulator has no video timing of its
// own: a frame is due after a fixed number of guest instructions.
#include "dma/gs_update.h"
#include <chrono>
#include <cstdio>
#include <thread>
#include <SDL/SDL.h>
#include "gs/gs.h"
#include "memory/services.h"

uint32_t PreviousTime = 0;
uint64_t PreviousNbInstruction = 0;
uint64_t LastRefresh = 0;
uint32_t (*gsUpdateClock)() = SDL_GetTicks;
uint32_t gsFrameRateLimit = 0;
FramePacer gsFramePacer = {0, 0, false};

namespace {

uint64_t steadyMicroseconds() {
    using namespace std::chrono;
    return uint64_t(duration_cast<microseconds>(steady_clock::now().time_since_epoch()).count());
}

// Millisecond sleeps (SDL_Delay) would make frames of 16 and 17 ms; a finer
// sleep keeps them even.
void sleepMicroseconds(uint64_t microseconds) { std::this_thread::sleep_for(std::chrono::microseconds(microseconds)); }

}  // namespace

uint64_t (*gsPacingClockUs)() = steadyMicroseconds;
void (*gsPacingSleepUs)(uint64_t) = sleepMicroseconds;

uint64_t FramePacingWaitUs(FramePacer& pacer, uint64_t nowUs, uint32_t limit) {
    if (limit == 0) {
        pacer.started = false;   // a limit set later starts from its first blank
        return 0;
    }
    const uint64_t frameUs = 1000000 / limit;
    // Frame n is due n/limit seconds after the start, computed afresh each
    // time so that 1/60 s rounding to 16 666 us adds up to nothing.
    const auto deadlineOf = [&](uint64_t frames) { return pacer.startUs + frames * 1000000 / limit; };
    // The first blank, or one that comes after a pause or a slow stretch:
    // pacing starts again from now.
    if (!pacer.started || nowUs > deadlineOf(pacer.frames) + frameUs) {
        pacer.started = true;
        pacer.startUs = nowUs;
        pacer.frames = 1;
        return 0;
    }
    const uint64_t deadline = deadlineOf(pacer.frames);
    pacer.frames++;
    // Late by less than a frame: no wait, and the next frame keeps its time.
    if (nowUs >= deadline) return 0;
    // Never more than a frame, so the window keeps answering.
    return deadline - nowUs < frameUs ? deadline - nowUs : frameUs;
}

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
    // The guest keeps its pace with the video pane collapsed too: the blank
    // it does not see still takes its place on the grid, or a collapsed pane
    // would let the program run flat out.
    if (gsFrameRateLimit != 0) {
        const uint64_t waitUs = FramePacingWaitUs(gsFramePacer, gsPacingClockUs(), gsFrameRateLimit);
        if (waitUs != 0) gsPacingSleepUs(waitUs);
    }
    LastRefresh = count;
}
