// The end of a DMA-completion handler: once the guest's pc has left the
// handler's code, the registers of the moment of the call come back and the
// program goes on after the kernel call that started the handler.
#include <cstdio>
#include "cpu/r5900.h"
#include "dma/dma_state.h"
#include "kernel/ps2bios.h"
#include "kernel/syscall.h"

void SyscallHandlerReturnCheck() {
    if (Ps2Bios.runningHandler != 5) return;
    const DmacHandler& h5 = DmaState.dmacHandler[5];
    if (MipsCpu.pc >= h5.start && MipsCpu.pc < uint64_t(h5.end)) return;
    for (int r = 0; r < 34; r++) MipsCpu.gpr[r] = Ps2Bios.savedRegs[r];
    MipsCpu.pc = h5.returnPc;
    Ps2Bios.runningHandler = -1;
    printf("\nEnd Handler\n");
}
