// Frame pacing by executed instructions, and the speed meter.
#pragma once

void GSUpdate();
void ComputeInstructionsPerSec();
