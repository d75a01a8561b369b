// Frame pacing by executed instructions, and the speed meter.
#pragma once
#include <cstdint>

// Instructions that must be exceeded between two vertical blanks.
constexpr uint64_t REFRESH_INSTRUCTIONS = 100000;

// Once per run-procedure turn: the speed meter, then a vertical blank
// (GSvsync) when more than REFRESH_INSTRUCTIONS have run since the last one,
// unless the video pane is collapsed.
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
