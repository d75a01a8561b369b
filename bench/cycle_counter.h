// Processor cycles spent by this thread, or by another process and the
// threads it starts, user and kernel alike, counted by the host's
// performance counters. Unlike processor time they do not depend on the
// clock frequency, which a shared host changes with its load. Where the
// host refuses the counter (no counters, or not allowed) the open gives -1
// and the caller measures in processor time instead.
#pragma once
#include <linux/perf_event.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <sys/types.h>
#include <unistd.h>
#include <cstdint>
#include <cstring>

// A counter of `pid` (0: the calling thread). With `fromExec`, it starts
// counting when that process next executes a program; otherwise at
// CycleCounterStart. `event` is another hardware event to count in place of
// cycles (PERF_COUNT_HW_INSTRUCTIONS, PERF_COUNT_HW_BRANCH_MISSES ...);
// with `userOnly`, what the kernel does for the process is left out.
inline int CycleCounterOpen(pid_t pid, bool fromExec, uint64_t event = PERF_COUNT_HW_CPU_CYCLES,
                            bool userOnly = false) {
    perf_event_attr attr;
    std::memset(&attr, 0, sizeof attr);
    attr.size = sizeof attr;
    attr.type = PERF_TYPE_HARDWARE;
    attr.config = event;
    attr.disabled = 1;
    attr.inherit = 1;
    attr.enable_on_exec = fromExec ? 1 : 0;
    attr.exclude_hv = 1;
    attr.exclude_kernel = userOnly ? 1 : 0;
    return int(syscall(SYS_perf_event_open, &attr, pid, -1, -1, 0));
}

inline void CycleCounterStart(int fd) {
    ioctl(fd, PERF_EVENT_IOC_RESET, 0);
    ioctl(fd, PERF_EVENT_IOC_ENABLE, 0);
}

// The count so far; the counter stops.
inline uint64_t CycleCounterRead(int fd) {
    ioctl(fd, PERF_EVENT_IOC_DISABLE, 0);
    uint64_t n = 0;
    if (read(fd, &n, sizeof n) != ssize_t(sizeof n)) return 0;
    return n;
}
