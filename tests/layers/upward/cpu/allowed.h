// Sideways within the CPU's layer and downwards: allowed.
#pragma once
#include "kernel/syscall.h"
#include "memory/quad.h"
