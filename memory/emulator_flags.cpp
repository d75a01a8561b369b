/*
 * Gives the trace switches and video settings their storage, zero until set.
 */
#include "memory/emulator_flags.h"

uint8_t debug_op = 0;
uint8_t debug_dma = 0;
uint8_t debug_print_syscall = 0;
uint8_t debug_gs = 0;
uint16_t taGUI_MainScreenW = 0;
uint16_t taGUI_MainScreenH = 0;
uint16_t taGUI_MainScreenBPP = 0;
uint16_t taGUI_MainScreenStretch = 0;
