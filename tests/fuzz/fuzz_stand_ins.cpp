// What the loader needs from the rest of the emulator, reduced to what the
// fuzz target can check: the CPU record the loader fills in, and a log that
// reads every line to its end, so an unterminated line shows up as an overread.
#include <cstring>
#include "cpu/r5900.h"
#include "memory/services.h"

MipsCpuRecord MipsCpu;

namespace {

void readWholeLine(const char* text) {
    volatile size_t n = strlen(text);
    (void)n;
}

// Installed before the target's first input.
[[maybe_unused]] const bool logInstalled = (Services.log = readWholeLine, true);

}  // namespace
