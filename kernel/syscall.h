// The 256-entry kernel-call table and the end of DMA-completion handlers.
#pragma once
#include <array>
#include <cstdint>
#include "kernel/ps2bios.h"

using SyscallFunction = void (*)();

// Indexed by the low 8 bits of v1; negative call numbers land in 128-255.
extern const std::array<SyscallFunction, 256> syscall_fct;
extern const std::array<const char*, 256> debug_syscall;

// Once per run-procedure turn: ends a channel-5 handler that has returned to
// the address it was started with, and resumes the guest after the kernel
// call that started it.
void SyscallHandlerReturnCheck();

// After each instruction while a handler runs: ends it as soon as it has
// jumped back to the return address it was started with.
void SyscallHandlerStepCheck();
inline bool SyscallHandlerRunning() { return Ps2Bios.runningHandler == 5; }
