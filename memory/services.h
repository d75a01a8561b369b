// What the lower layers need from the layers above them, as plain function
// pointers that the shell fills in at start-up: log and trace lines for the
// panes, pausing the CPU, telling the video pane a new frame is there and
// releasing the video image. Every slot starts with a harmless default, so a
// program that never starts the shell (a test, a benchmark) can call them.
#pragma once
#include <cstdint>

struct ServicesRecord {
    // One line for the emulator's log (the "EmuOutput" pane; in headless
    // runs standard output too). Default: dropped.
    void (*log)(const char* text);
    // One line of the instruction trace (the "Opcodes" pane). Default: dropped.
    void (*traceOpcode)(const char* text);
    // Line `index` of the integer register view ("CpuRegs": 0-33) and of the
    // FPU view ("FPR1Regs": 0-31). Default: dropped.
    void (*registerLine)(int index, const char* text);
    void (*fpuRegisterLine)(int index, const char* text);
    // The guest pc, for trace lines. Default: 0.
    uint64_t (*cpuPc)();
    // Something below the CPU could not serve a request for guest address
    // `address`: the CPU pauses and remembers why. Default: nothing happens.
    void (*pauseForAccess)(uint32_t address);
    // A new frame is in the video image: the video pane must be redrawn.
    // Default: nothing happens.
    void (*videoChanged)();
    // The guest memory blocks have been released: whoever keeps what it
    // decoded from them (the CPU's decoded program) lets it go. Default:
    // nothing happens.
    void (*memoryReleased)();
    // The video image is no longer drawn: its owner frees it (once, however
    // often this is called). Default: nothing happens.
    void (*releaseMainScreen)();
    // The video pane is collapsed to its title bar, so no frame is shown.
    // Default: false.
    bool (*videoHidden)();
    // The CPU's count of executed instructions, read and (when frame pacing
    // wraps it) written. Default: 0, and writes are dropped.
    uint64_t (*instructionCount)();
    void (*setInstructionCount)(uint64_t count);
    // A "General:Elf" value read again by a lower layer (the GS module's
    // settings loader; none when the key is missing). Default: ignored.
    void (*setElfPath)(const char* value);
    // Nobody will look at the video image (a headless run that writes no
    // snapshot): frames are still counted, but not converted. Default: false.
    bool (*frameUnseen)();
};

extern ServicesRecord Services;

// Puts every slot back to its default.
void ServicesReset();
