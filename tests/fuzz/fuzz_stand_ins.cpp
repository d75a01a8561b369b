// What the loader needs from the rest of the emulator, reduced to what the
// fuzz target can check: log lines are read to their end, so an unterminated
// line shows up as an overread.
#include <cstring>
#include "cpu/r5900.h"
#include "gui/tagui_widget.h"

MipsCpuRecord MipsCpu;

void PrintToEmuOutput(const char* text) {
    volatile size_t n = strlen(text);
    (void)n;
}

void freeMemoryPrefetchOpcode() {}
