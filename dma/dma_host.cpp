// The DMA controller's view of the machine around it, through the services
// record the shell fills in.
#include "dma/dma_host.h"
#include "memory/services.h"
#include "memory/emulator_flags.h"

bool DmaTraceOn() { return debug_dma == 1; }
uint64_t DmaGuestPc() { return Services.cpuPc(); }
uint64_t DmaGuestInstructionCount() { return Services.instructionCount(); }
void DmaLog(const char* line) { Services.log(line); }
