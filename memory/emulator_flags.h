// The emulator's switches and video settings: set by the shell from
// ./zolv.ini (and the command line), read by every layer below it.
#pragma once
#include <cstdint>

// Trace switches; 1 is on (the low 8 bits of the configured value).
extern uint8_t debug_op;             // every instruction into the Opcodes and register panes
extern uint8_t debug_dma;            // DMA register accesses
extern uint8_t debug_print_syscall;  // kernel calls
extern uint8_t debug_gs;             // GS register accesses

// The video image: width, height, bits per pixel and the GS stretch setting.
extern uint16_t taGUI_MainScreenW;
extern uint16_t taGUI_MainScreenH;
extern uint16_t taGUI_MainScreenBPP;
extern uint16_t taGUI_MainScreenStretch;
