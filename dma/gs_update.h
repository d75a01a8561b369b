// Frame pacing by executed instructions, the wall-clock frame-rate limit of
// windowed runs, and the speed meter.
#pragma once
#include <cstdint>

// Instructions that must be exceeded between two vertical blanks.
constexpr uint64_t REFRESH_INSTRUCTIONS = 100000;

// Once per run-procedure turn: the speed meter, then a vertical blank
// (GSvsync) when more than REFRESH_INSTRUCTIONS have run since the last one,
// unless the video pane is collapsed. After a blank that came too soon for
// gsFrameRateLimit it waits, at most one frame's time, whether or not the
// pane showed it.
void GSUpdate();

// The speed meter alone: about once a second, "\rCPU Speed:%10.6f MIPS" on
// standard output.
void ComputeInstructionsPerSec();

// The state both keep between turns, 0 at start; the clock they read
// (milliseconds, SDL_GetTicks unless a test puts its own).
extern uint32_t PreviousTime;
extern uint64_t PreviousNbInstruction;
extern uint64_t LastRefresh;
extern uint32_t (*gsUpdateClock)();

// Vertical blanks per second at most, in wall-clock time; 0: no limit. The
// shell sets it for windowed runs a user watches and leaves it 0 otherwise.
// Waiting changes nothing the guest can see: blanks still come by instruction
// count, the run only sleeps after one.
extern uint32_t gsFrameRateLimit;

// The pacing since it last started: the pacing clock's time of that blank
// (microseconds) and the number of frames since, the next one being due
// `frames`/limit seconds after `startUs`. `started` is false until the first
// blank under a limit.
struct FramePacer {
    uint64_t startUs;
    uint64_t frames;
    bool started;
};
extern FramePacer gsFramePacer;

// The wait after a vertical blank at `nowUs` under `limit` blanks a second,
// in microseconds (0: go on), with the pacer moved on by one frame. A run
// behind its deadline by more than a frame starts again from now rather than
// catching up in a burst; a limit of 0 never waits.
uint64_t FramePacingWaitUs(FramePacer& pacer, uint64_t nowUs, uint32_t limit);

// The pacing clock (a monotonic microsecond count) and the sleep; tests put
// their own.
extern uint64_t (*gsPacingClockUs)();
extern void (*gsPacingSleepUs)(uint64_t microseconds);
