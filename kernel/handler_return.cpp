// Minimal body until the DMA-completion handlers are built: no handler ever
// runs, so there is nothing to end.
#include "kernel/syscall.h"

void SyscallHandlerReturnCheck() {}
