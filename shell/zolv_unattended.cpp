// The hooks of unattended runs and the state they share.
#include "shell/zolv_unattended.h"
#include <cstdlib>
#include <cstring>
#include "cpu/r5900.h"
#include "gui/main_screen.h"
#include "gui/tagui.h"
#include "shell/zolv.h"
#include "shell/zolv_check.h"
#include "shell/zolv_config.h"
#include "shell/zolv_stdout_lines.h"

ZolvOptions zolvOptions;
ZolvUnattendedState zolvUnattended;

// Pane 0 gets its content flag from the frame pacing exactly when a frame is
// presented; clearing it around the call tells this turn's present apart from
// a flag still waiting for the redraw, which is then put back.
static void gsUpdateCountingFrames() {
    taGUIwidget* video = ZolvGUI.widgetCount > 0 ? &ZolvGUI.widgets[0] : nullptr;
    const uint8_t waiting = video ? video->contentDirty : 0;
    if (video) video->contentDirty = 0;
    zolvUnattended.emulatorGsUpdate();
    if (video) {
        if (video->contentDirty == 1) zolvUnattended.framesPresented++;
        video->contentDirty |= waiting;
    }
}

// A paused CPU finishes its batch of steps, so by the end of the turn the
// program may have gone on to the Exit call and left its status there; the
// pause that counts is the first one, and only a step can tell where it was.
static void stepNotingThePause() {
    const uint64_t pc = MipsCpu.pc;
    zolvUnattended.emulatorStepCpu();
    if (MipsCpu.runMode == 1 && !zolvUnattended.pauseNoted) {
        zolvUnattended.pauseNoted = true;
        zolvUnattended.pausePc = pc;
    }
}

volatile sig_atomic_t zolvSignalReceived = 0;

namespace {

void noteTerminationSignal(int signal) { zolvSignalReceived = signal; }

}  // namespace

int ZolvCommandLineBegin(int argc, const char* const* argv) {
    switch (ZolvParseCommandLine(argc, argv, zolvOptions, stdout, stderr)) {
    case ZolvCliResult::Done: return 0;
    case ZolvCliResult::Error: return 1;
    case ZolvCliResult::Run: break;
    }
    if (zolvOptions.elfPath.size() >= size_t(ELF_PATH_SIZE)) {
        fprintf(stderr, "zolv: the executable's path is longer than %d characters\n", ELF_PATH_SIZE - 1);
        return 1;
    }
    if (zolvOptions.check) return ZolvCheckExecutable(zolvOptions.elfPath);
    if (zolvOptions.any) ZolvTrackStdoutLines();
    if (zolvOptions.headless) {
        setenv("SDL_VIDEODRIVER", "dummy", 1);
        zolvUnattended.echoLog = true;
        zolvShutdownPauseMs = 0;
        // SDL would turn these into a quit request, which the emulator ignores
        // once; nobody can close a window here, so a signal ends the run at
        // the end of the turn instead. SDL keeps handlers installed before it.
        std::signal(SIGINT, noteTerminationSignal);
        std::signal(SIGTERM, noteTerminationSignal);
    }
    return -1;
}

void ZolvCommandLineAfterConfig(int configResult) {
    if (!zolvOptions.any) return;
    if (configResult < 0) {
        // The configuration's message has no line feed of its own.
        fputc('\n', stderr);
        if (!zolvOptions.elfPath.empty()) {
            taGUI_MainScreenW = 320;
            taGUI_MainScreenH = 240;
            taGUI_MainScreenBPP = 32;
            taGUI_MainScreenStretch = 1;
        }
    }
    if (!zolvOptions.elfPath.empty()) ZolvSetElfPath(zolvOptions.elfPath.c_str());
    if (zolvOptions.hasCpu) zolvCpuEngine = zolvOptions.cpu;
    // Each wrapper is put in once, however often the options are applied.
    if (zolvOptions.hasMaxFrames && zolvRunCalls.gsUpdate != gsUpdateCountingFrames) {
        zolvUnattended.emulatorGsUpdate = zolvRunCalls.gsUpdate;
        zolvRunCalls.gsUpdate = gsUpdateCountingFrames;
    }
    if (zolvOptions.headless && zolvRunCalls.stepCpu != stepNotingThePause) {
        zolvUnattended.emulatorStepCpu = zolvRunCalls.stepCpu;
        zolvRunCalls.stepCpu = stepNotingThePause;
    }
}

void ZolvUnattendedPauseSeen(uint64_t stepPc) {
    if (!zolvOptions.headless || zolvUnattended.pauseNoted) return;
    zolvUnattended.pauseNoted = true;
    zolvUnattended.pausePc = stepPc;
}

void ZolvEndRun(const ZolvRunOutcome& o) {
    if (zolvUnattended.runEnded) return;
    zolvUnattended.runEnded = true;
    zolvUnattended.outcome = o;
    MipsCpu.runMode = 1;
    ZolvGUI.IdleProc = taGUI_ZolvEndingProc;
}

void ZolvUnattendedTurnEnded() {
    if (!zolvOptions.any || zolvUnattended.runEnded) return;
    if (zolvSignalReceived != 0) {
        char text[64];
        snprintf(text, sizeof text, "stopped by signal %d", int(zolvSignalReceived));
        ZolvEndRun({ZolvEndReason::Signal, uint8_t(zolvSignalReceived), text});
        return;
    }
    // A pause outranks a limit reached in the same turn: a program that
    // called Exit has its own answer. A pause outside the steps (the DMA
    // controller, a handler's end) is described where the CPU stands.
    if (zolvOptions.headless && MipsCpu.runMode == 1) {
        ZolvEndRun(zolvUnattended.pauseNoted ? ZolvDescribePauseAt(zolvUnattended.pausePc)
                                             : ZolvDescribePause());
        return;
    }
    char text[96];
    if (zolvOptions.hasMaxInstructions && MipsCpu.instructionCount >= zolvOptions.maxInstructions) {
        snprintf(text, sizeof text, "instruction limit %llu reached",
                 (unsigned long long)zolvOptions.maxInstructions);
        ZolvEndRun({ZolvEndReason::InstructionLimit, 0, text});
    } else if (zolvOptions.hasMaxFrames && zolvUnattended.framesPresented >= zolvOptions.maxFrames) {
        snprintf(text, sizeof text, "frame limit %llu reached", (unsigned long long)zolvOptions.maxFrames);
        ZolvEndRun({ZolvEndReason::FrameLimit, 0, text});
    }
}

void ZolvUnattendedShutdownBegins() {
    if (!zolvOptions.any || zolvUnattended.shutdownSeen) return;
    zolvUnattended.shutdownSeen = true;
    zolvUnattended.runEnded = true;   // Escape or the window: the user ended it
    if (!zolvOptions.snapshotPath.empty() && !ZolvWriteSnapshot(zolvOptions.snapshotPath, MainScreen, stderr))
        zolvUnattended.outputsFailed = true;
    if (zolvOptions.dumpRegisters) {
        ZolvStartStdoutLine();
        ZolvPrintRegisters(stdout);
    }
    if (!ZolvWriteMemoryDumps(zolvOptions.memoryDumps, stderr)) zolvUnattended.outputsFailed = true;
    ZolvPrintSummary(stderr, zolvUnattended.outcome);
}

void ZolvEchoLogLine(const char* text) {
    if (!zolvUnattended.echoLog || !text) return;
    size_t n = strlen(text);
    while (n > 0 && text[n - 1] == '\n') n--;   // some log lines carry their own line feed
    ZolvStartStdoutLine();
    fwrite(text, 1, n, stdout);
    fputc('\n', stdout);
}

int ZolvCommandLineExitStatus(int emulatorStatus) {
    if (!zolvOptions.any) return emulatorStatus;
    fflush(stdout);
    if (!zolvUnattended.shutdownSeen) {
        // The GUI loop ended without the shutdown: start-up gave up.
        ZolvPrintSummary(stderr, {ZolvEndReason::StartupFailed, 0, "start-up failed"});
        return 1;
    }
    if (zolvUnattended.outputsFailed) return 1;
    if (zolvUnattended.outcome.reason == ZolvEndReason::UserEnded) return emulatorStatus;
    return ZolvExitStatusOf(zolvUnattended.outcome);
}
