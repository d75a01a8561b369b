// The 256-entry kernel-call table and the end of DMA-completion handlers.
#pragma once
#include <cstdint>

using SyscallFunction = void (*)();

extern const SyscallFunction syscall_fct[256];
extern const char* const debug_syscall[256];

// Once per run-procedure turn: ends a channel-5 handler whose pc has left its
// code and resumes the guest after the kernel call that started it.
void SyscallHandlerReturnCheck();
