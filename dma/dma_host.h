// What the DMA controller needs from the machine around it: the trace switch,
// the guest's pc and instruction count for its trace lines, and the log pane.
#pragma once
#include <cstdint>

bool DmaTraceOn();
uint64_t DmaGuestPc();
uint64_t DmaGuestInstructionCount();
// One line into the emulator's log.
void DmaLog(const char* line);
