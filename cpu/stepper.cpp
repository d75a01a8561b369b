// Minimal bodies until the interpreter is built.
#include "cpu/r5900.h"

MipsCpuRecord MipsCpu;
char debugTempText[112];
char debugTempOpcodeText[112];
const char* const debug_r5900_reg[40] = {};
const char* const debug_r5900_cop1_reg[32] = {};
const char* const debug_r5900_cop0_reg[32] = {};

void MipsCpuPrefetchOpcode() {}
void MipsUpdateCpu() { MipsCpu.runMode = 1; }
void freeMemoryPrefetchOpcode() {}
void MipsCpuPrintRegtoOutput() {}
void MipsCpuFPR1PrintRegtoOutput() {}
void PrintDebugOpcode() {}
