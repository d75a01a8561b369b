// One program range for a test that lays its words straight into main RAM
// instead of loading an executable.
#pragma once
#include <cstdint>
#include "cpu/r5900.h"

// Makes [start, end) the one recorded range and the one the stepper decodes.
inline void SetProgramRange(uint32_t start, uint32_t end) {
    static uint32_t starts[1], ends[1];
    starts[0] = start;
    ends[0] = end;
    MipsCpu.programStart = starts;
    MipsCpu.programEnd = ends;
    MipsCpu.programSectionCount = 1;
    MipsCpu.codeSegment = 0;
}
