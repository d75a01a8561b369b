// Running one kernel call as the SYSCALL instruction would, with its
// standard output captured.
#pragma once
#include <gtest/gtest.h>
#include <cstdint>
#include <cstdio>
#include <string>
#include "cpu/r5900.h"
#include "kernel/syscall.h"

inline std::string RunSyscall(uint64_t v1) {
    MipsCpu.gpr[3].lo = v1;
    fflush(stdout);
    testing::internal::CaptureStdout();
    syscall_fct[v1 & 0xFF]();
    fflush(stdout);
    return testing::internal::GetCapturedStdout();
}

// A CPU sitting on a syscall instruction, running, with v0 holding markers
// in both halves so that untouched bits show.
inline void ResetCpuForSyscall(uint64_t pc) {
    MipsCpu = MipsCpuRecord{};
    MipsCpu.pc = pc;
    MipsCpu.runMode = 0;
    MipsCpu.gpr[2] = {0x5555555555555555, 0xAAAAAAAAAAAAAAAA};
}
