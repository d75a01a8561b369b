/*
 * Storage for the kernel-service state that the system calls share.
 */
#include "kernel/ps2bios.h"

// Static, so zeroed: runningHandler starts at 0, which also means none runs.
Ps2BiosRecord Ps2Bios;
