// The DMA controller's view of the CPU record, the trace switch and the log.
#include "dma/dma_host.h"
#include "cpu/r5900.h"
#include "gui/tagui_widget.h"
#include "shell/zolv_config.h"

bool DmaTraceOn() { return debug_dma == 1; }
uint64_t DmaGuestPc() { return MipsCpu.pc; }
uint64_t DmaGuestInstructionCount() { return MipsCpu.instructionCount; }
void DmaLog(const char* line) { PrintToEmuOutput(line); }
