// Minimal body until the kernel-call table is built: every call pauses.
#include "kernel/syscall.h"
#include "cpu/r5900.h"

static void SYSCALL_NI() { MipsCpu.runMode = 1; }

#define NI16 SYSCALL_NI, SYSCALL_NI, SYSCALL_NI, SYSCALL_NI, SYSCALL_NI, SYSCALL_NI, SYSCALL_NI, \
    SYSCALL_NI, SYSCALL_NI, SYSCALL_NI, SYSCALL_NI, SYSCALL_NI, SYSCALL_NI, SYSCALL_NI, SYSCALL_NI, SYSCALL_NI
const SyscallFunction syscall_fct[256] = {NI16, NI16, NI16, NI16, NI16, NI16, NI16, NI16,
                                          NI16, NI16, NI16, NI16, NI16, NI16, NI16, NI16};
#undef NI16
const char* const debug_syscall[256] = {};
