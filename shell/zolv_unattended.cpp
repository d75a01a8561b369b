// The hooks of unattended runs and the state they share.
#include "shell/zolv_unattended.h"
#include <cstdlib>
#include <cstring>
#include "cpu/r5900.h"
#include "dma/gs_update.h"
#include "gs/gs.h"
#include "gs/gs_display.h"
#include "gs/gs_settings.h"
#include "shell/zolv_main_screen.h"
#include "gui/tagui.h"
#include "shell/zolv.h"
#include "shell/zolv_check.h"
#include "shell/zolv_config.h"
#include "shell/zolv_gdb.h"
#include "shell/zolv_signals.h"
#include "shell/zolv_stdout_lines.h"

ZolvOptions zolvOptions;
ZolvUnattendedState zolvUnattended;

int ZolvCommandLineBegin(int argc, const char* const* argv) {
    // A reader that closes its end early (`zolv ... | head`) must not end
    // the run before its results are out: a write to it fails instead, and
    // the output streams drop what nobody reads.
    std::signal(SIGPIPE, SIG_IGN);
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
    }
    ZolvCatchTerminationSignals(zolvOptions.headless);
    return -1;
}

uint32_t ZolvFrameRateLimit(const ZolvOptions& options, uint32_t configured) {
    const bool unattended = options.headless || options.hasMaxInstructions || options.hasMaxFrames ||
                            !options.snapshotPath.empty() || options.dumpRegisters || !options.memoryDumps.empty();
    return unattended ? 0 : configured;
}

int ZolvCommandLineLoadConfig() {
    if (!zolvOptions.headless || ZolvConfigFileOpens()) return ZolvLoadConfig();
    fprintf(stderr, "zolv: no readable ./zolv.ini, running with the built-in defaults\n");
    gsSettingsMissingQuiet = 1;
    return -1;
}

void ZolvCommandLineAfterConfig(int configResult) {
    gsFrameRateLimit = ZolvFrameRateLimit(zolvOptions, zolvFrameRate);
    if (!zolvOptions.any) return;
    if (configResult < 0) {
        zolvUnattended.configUnreadable = true;
        // The configuration's message has no line feed of its own.
        if (!gsSettingsMissingQuiet) fputc('\n', stderr);
        if (!zolvOptions.elfPath.empty()) {
            taGUI_MainScreenW = 320;
            taGUI_MainScreenH = 240;
            taGUI_MainScreenBPP = 32;
            taGUI_MainScreenStretch = 1;
        }
    }
    if (!zolvOptions.elfPath.empty()) ZolvSetElfPath(zolvOptions.elfPath.c_str());
    if (zolvOptions.hasCpu) zolvCpuEngine = zolvOptions.cpu;
    if (zolvOptions.perfMap) zolvPerfMap = 1;
}

bool ZolvStartDebugger() {
    const int32_t port = zolvOptions.hasGdb ? zolvOptions.gdbPort : zolvGdbPortSetting;
    if (port < 0) return false;   // the configuration's message said why
    if (port == 0) return true;
    std::string why;
    if (!ZolvGdbStart(uint16_t(port), why)) {
        fprintf(stderr, "zolv: %s\n", why.c_str());
        return false;
    }
    // A debugged run ends as an unattended one does: the Exit call's status,
    // the summary line.
    zolvOptions.any = true;
    return true;
}

void ZolvCommandLineAfterGsOpen() {
    if (!zolvOptions.any || !zolvUnattended.configUnreadable) return;
    if (!gsSettingsMissingQuiet) fputc('\n', stderr);
    if (zolvOptions.elfPath.empty()) return;
    // Without the file the GS would convert nothing; it shows the picture at
    // the size of the video image instead, as the window does.
    DisplayConfig settings{};
    settings.width = taGUI_MainScreenW;
    settings.height = taGUI_MainScreenH;
    settings.bpp = taGUI_MainScreenBPP;
    settings.stretch = taGUI_MainScreenStretch;
    DXsetConfig(settings);
}

void ZolvEndRun(const ZolvRunOutcome& o) {
    if (zolvUnattended.runEnded) return;
    zolvUnattended.runEnded = true;
    zolvUnattended.outcome = o;
    MipsCpu.runMode = 1;
    ZolvGUI.IdleProc = taGUI_ZolvEndingProc;
}

namespace {

// The ends of a run, each once: kept out of the turn's own path, which only
// tests whether one has come.
__attribute__((noinline, cold)) void endBySignal() {
    char text[64];
    snprintf(text, sizeof text, "stopped by signal %d", int(zolvSignalReceived));
    ZolvEndRun({ZolvEndReason::Signal, uint8_t(zolvSignalReceived), text});
}

__attribute__((noinline, cold)) void endByInstructionLimit() {
    char text[96];
    snprintf(text, sizeof text, "instruction limit %llu reached", (unsigned long long)zolvOptions.maxInstructions);
    ZolvEndRun({ZolvEndReason::InstructionLimit, 0, text});
}

__attribute__((noinline, cold)) void endByFrameLimit() {
    char text[96];
    snprintf(text, sizeof text, "frame limit %llu reached", (unsigned long long)zolvOptions.maxFrames);
    ZolvEndRun({ZolvEndReason::FrameLimit, 0, text});
}

}  // namespace

void ZolvUnattendedTurnEnded() {
    if (!zolvOptions.any || zolvUnattended.runEnded) return;
    // A window's signal shuts it down as Escape does (ZolvShutDownOnSignal).
    if (zolvSignalReceived != 0 && zolvOptions.headless) return endBySignal();
    // A pause outranks a limit reached in the same turn: a program that
    // called Exit has its own answer.
    if (zolvOptions.headless && MipsCpu.runMode == 1 && !ZolvGdbOwnsPauses()) return ZolvEndRun(ZolvDescribePause());
    if (zolvOptions.hasMaxInstructions && MipsCpu.instructionCount >= zolvOptions.maxInstructions)
        endByInstructionLimit();
    else if (zolvOptions.hasMaxFrames && zolvUnattended.framesPresented >= zolvOptions.maxFrames)
        endByFrameLimit();
}

void ZolvUnattendedShutdownBegins() {
    if (!zolvOptions.any || zolvUnattended.shutdownSeen) return;
    zolvUnattended.shutdownSeen = true;
    zolvUnattended.runEnded = true;   // Escape or the window: the user ended it
    // The snapshot shows the display as the GS holds it now, not as of the
    // last vertical blank.
    if (!zolvOptions.snapshotPath.empty()) GSvsync();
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
