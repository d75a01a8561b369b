// Unattended runs: what the command line changes in the emulator's life, as
// hooks the program entry, the run procedure and the shutdown call. Without
// options every hook leaves the emulator exactly as it is.
#pragma once
#include <cstdint>
#include "shell/zolv_cli.h"
#include "shell/zolv_run_end.h"

extern ZolvOptions zolvOptions;

// What the hooks have seen of the run so far.
struct ZolvUnattendedState {
    bool echoLog = false;          // log lines go to standard output too
    bool runEnded = false;         // the outcome is decided
    bool shutdownSeen = false;     // the end actions have run
    bool outputsFailed = false;    // a snapshot or dump could not be written
    bool configUnreadable = false; // ./zolv.ini could not be read
    ZolvRunOutcome outcome{ZolvEndReason::UserEnded, 0, "ended by the user"};
    uint64_t framesPresented = 0;  // counted as the GS presents them
};

extern ZolvUnattendedState zolvUnattended;

// Before SDL starts: parses the command line, answers --help, --version and
// --check, and selects SDL's dummy video driver for --headless. Returns -1 to
// go on, otherwise the process's exit status.
int ZolvCommandLineBegin(int argc, const char* const* argv);

// Reads ./zolv.ini (ZolvLoadConfig). A headless run without a file it can
// open says once, on standard error, that it goes on with the built-in
// defaults, and keeps iniparser's and the GS module's complaints about it
// quiet; a window is told as before. Returns as ZolvLoadConfig does.
int ZolvCommandLineLoadConfig();

// After ./zolv.ini was read (`configResult` as ZolvLoadConfig returned it):
// the executable of the command line replaces "General:Elf", and when the file
// could not be read it brings the video defaults with it. Sets the frame pacing's
// wall-clock limit (ZolvFrameRateLimit).
void ZolvCommandLineAfterConfig(int configResult);

// The frame-rate limit a run with `options` keeps: `configured` in a window
// a user watches, 0 in a headless run and in any run the command line ends
// or takes outputs from (a limit, a snapshot, a dump), which must not wait.
uint32_t ZolvFrameRateLimit(const ZolvOptions& options, uint32_t configured);

// After the configuration: starts the debugger stub when --gdb or
// "General:GdbPort" asks for one. False, with the reason on standard error,
// when the port is refused or no port number; start-up then stops.
bool ZolvStartDebugger();

// After the GS module opened (it reads ./zolv.ini again): ends its message
// about an unreadable file with a line feed, and gives it the video settings
// the command line brought along.
void ZolvCommandLineAfterGsOpen();

// At the end of every run-procedure turn: ends the run at a limit, or in
// headless mode when the CPU is paused.
void ZolvUnattendedTurnEnded();

// First step of the shutdown, before anything is released: the snapshot, the
// register view, the memory dumps and the summary line.
void ZolvUnattendedShutdownBegins();

// Copies a log pane line to standard output in headless runs.
void ZolvEchoLogLine(const char* text);

// The process's exit status, given the one the emulator would return.
int ZolvCommandLineExitStatus(int emulatorStatus);

// Ends the run with `outcome` unless it has ended already: pauses the CPU and
// installs the shutdown procedure.
void ZolvEndRun(const ZolvRunOutcome& outcome);
