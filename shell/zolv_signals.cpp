// Catching termination signals and acting on them between turns, where the
// emulator's state is whole.
#include "shell/zolv_signals.h"
#include "shell/zolv.h"
#include "shell/zolv_unattended.h"

volatile sig_atomic_t zolvSignalReceived = 0;

namespace {

void noteTerminationSignal(int signal) { zolvSignalReceived = signal; }

}  // namespace

void ZolvCatchTerminationSignals(bool headless) {
    std::signal(SIGINT, noteTerminationSignal);
    std::signal(SIGTERM, noteTerminationSignal);
    if (!headless) std::signal(SIGHUP, noteTerminationSignal);
}

bool ZolvShutDownOnSignal() {
    if (zolvSignalReceived == 0 || zolvOptions.headless) return false;
    ZolvRequestShutdown();
    return true;
}
