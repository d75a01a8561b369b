// Termination signals. SDL would turn SIGINT and SIGTERM into a quit
// request, which the window's close rule ignores once; the emulator catches
// them itself (SDL keeps handlers installed before it starts), so that one
// signal ends the run: a headless run at the end of its turn with status
// 128 + N (see zolv_unattended.h), a window through the shutdown Escape
// starts, with its status.
#pragma once
#include <csignal>

// The termination signal received, 0 if none.
extern volatile sig_atomic_t zolvSignalReceived;

// Before SDL starts: catches SIGINT and SIGTERM for a headless run, and
// SIGHUP too for a window (its terminal going away ends it as the others do).
void ZolvCatchTerminationSignals(bool headless);

// At the start of every start-up and run turn of a windowed run: a signal
// received starts the shutdown, as Escape does. Headless runs are left to
// the end of their turn. True when it started the shutdown: the turn then
// does nothing else.
bool ZolvShutDownOnSignal();
