// Why the CPU paused, written by whoever pauses it at the moment it happens,
// so that the headless stop, the summary line and the recompiler read the
// cause instead of guessing it from the word at pc afterwards.
#pragma once
#include <cstdint>

enum class PauseKind : uint8_t {
    None,                    // not paused since the CPU was last set running
    PauseStub,               // an instruction the interpreter does not execute
    UnassignedInstruction,   // a word no opcode map assigns (NI)
    KernelCall,              // a pausing or unassigned kernel call
    Exit,                    // the Exit kernel call
    RefusedAccess,           // a memory access no area serves
    OutsideProgram,          // pc outside the decoded program
    Trap,                    // a trap instruction whose condition held
    Breakpoint,              // BREAK
    Other,                   // anything else: the log tells why
};

struct MipsPauseRecord {
    PauseKind kind;
    uint64_t pc;          // of the instruction that paused
    uint32_t word;        // the word at pc, as the stepper fetched it
    const char* name;     // the instruction's or kernel call's name, if any
    uint32_t address;     // RefusedAccess: the guest address refused
    uint32_t call;        // KernelCall, Exit: the call number (bits 0-7 of v1)
    uint64_t status;      // Exit: a0, the program's status
    uint64_t instructionCount;   // when it paused: tells the step that did
};

// The first pause since the CPU was last set running; later pauses in the
// same batch keep it, since the first is what stopped the program.
extern MipsPauseRecord MipsPause;

// Pauses the CPU (runMode 1) and records why, unless a pause is recorded
// already. `address` is the refused address for RefusedAccess.
void MipsCpuPause(PauseKind kind, const char* name = nullptr, uint32_t address = 0);

// True when the recorded pause is a fault of the instruction at its pc (not
// the Exit call): the step is undone as far as pc goes, so that pc shows the
// faulting instruction and running again repeats it.
inline bool MipsPauseIsFault() { return MipsPause.kind != PauseKind::None && MipsPause.kind != PauseKind::Exit; }

// Forgets the recorded pause: the CPU is about to run again.
void MipsCpuClearPause();
