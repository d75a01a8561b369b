// The debugger stub: Zolv as a target of gdb's remote serial protocol on
// 127.0.0.1 (--gdb PORT, "General:GdbPort"). The run procedure asks it at
// the start of every turn whether it takes the turn (the guest held, or run
// a checked step at a time for breakpoints, watchpoints and single steps);
// otherwise the turn runs its batch as without a debugger.
#pragma once
#include <cstdint>
#include <string>

// Opens the listening socket and holds the guest before its first
// instruction. False, with the reason in `why`, when the port cannot be had.
bool ZolvGdbStart(uint16_t port, std::string& why);

// True once started: the only test the run procedure makes without one.
extern bool zolvGdbEnabled;

// One turn of the stub: the socket, the commands that came, the stops. True
// when the stub took the turn's CPU work (`step` runs one guest step as the
// run procedure's own does); false when the turn runs its usual batch.
bool ZolvGdbTurn(void (*step)());

// True while a debugger owns the guest's pauses (a client is or was
// connected and did not detach): a headless run does not end at them.
bool ZolvGdbOwnsPauses();
