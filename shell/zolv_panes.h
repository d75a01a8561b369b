// The emulator's five panes: their table, their places in the three layout
// styles, and the four functions that write lines into the text panes.
#pragma once
#include <cstdint>
#include <SDL/SDL.h>

struct taGUIcontext;

// Indexes of the panes in the GUI record, in the order ZolvAddPanes adds them.
enum ZolvPane : uint32_t {
    ZOLV_PANE_VIDEO = 0,      // "VideoOutput"
    ZOLV_PANE_LOG = 1,        // "EmuOutput"
    ZOLV_PANE_OPCODES = 2,    // "Opcodes"
    ZOLV_PANE_INT_REGS = 3,   // "CpuRegs"
    ZOLV_PANE_FPU_REGS = 4,   // "FPR1Regs"
};

// The five panes, the video pane showing `image`, for a video image of w x h
// pixels; installs ZolvPlacePanes as the GUI's pane placement.
void ZolvAddPanes(taGUIcontext* gui, SDL_Surface* image, int32_t w, int32_t h);

// Places the five panes for the GUI's current style (0 log and video, 1 all
// panes, 2 full-screen video); a GUI holding fewer panes is left alone.
void ZolvPlacePanes(taGUIcontext* gui);

// Each appends one line (taken literally) to one of the emulator's panes.
void PrintToEmuOutput(const char* text);             // "EmuOutput"
void PrintToOpcodeOutput(const char* text);          // "Opcodes"
void PrintToRegistersOutput(const char* text);       // "CpuRegs"
void PrintToCOP1RegistersOutput(const char* text);   // "FPR1Regs"
