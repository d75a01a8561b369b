// Minimal bodies until the software GS is built: register accesses read zero.
// The display side (GSopen, GSclose, GSvsync) lives in gs_display.cpp.
#include "gs/gs.h"
#include <cstdio>

int32_t GSinit() { return 0; }

void GSshutdown() {}
void GSwrite32(uint32_t, uint32_t) {}
void GSwrite64(uint32_t, uint32_t, uint32_t) {}
uint32_t GSread32(uint32_t) { return 0; }
uint64_t GSread64(uint32_t) { return 0; }
void GSgifTransfer(uint32_t*, uint32_t) {}
