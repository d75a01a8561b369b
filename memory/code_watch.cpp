// The page bytes of watched code and the hook that hears of stores into them.
#include "memory/code_watch.h"

uint8_t MipsCodeWatch[CODE_WATCH_PAGES];
void (*MipsCodeWritten)(uint32_t offset, uint32_t length) = nullptr;
