// The end of a DMA-completion handler: the registers of the moment of the
// call come back and the program goes on after the kernel call that started
// the handler.
#include <cstdio>
#include "cpu/r5900.h"
#include "dma/dma_state.h"
#include "kernel/ps2bios.h"
#include "kernel/syscall.h"

namespace {

void endHandler() {
    for (int r = 0; r < 34; r++) MipsCpu.gpr[r] = Ps2Bios.savedRegs[r];
    MipsCpu.pc = DmaState.dmacHandler[5].returnPc;
    Ps2Bios.runningHandler = -1;
    printf("\nEnd Handler\n");
}

}  // namespace

// The handler was entered with the ra of the kernel call, so its own return
// jumps there: it ends when execution reaches that address, however far its
// calls lead from its own code, and not before. Ending it at that very
// instruction keeps the program's code after the return address from running
// with the handler's registers (a jump to main's caller would even reach
// Exit).
void SyscallHandlerStepCheck() {
    if (MipsCpu.pc == Ps2Bios.savedRegs[31].lo) endHandler();
}

// Between batches: the same check, for a handler whose return the batch's
// last step made.
void SyscallHandlerReturnCheck() {
    if (SyscallHandlerRunning()) SyscallHandlerStepCheck();
}
