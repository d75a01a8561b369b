// The shell's answers to the lower layers' services: the panes, the headless
// echo of the log, the CPU's pause record, the frame count of unattended runs
// the video image's release, the instruction count of frame pacing and the
// executable path that the GS module's settings loader reads again.
#include "cpu/pause.h"
#include "cpu/r5900.h"
#include "shell/zolv_main_screen.h"
#include "gui/tagui.h"
#include "gui/tagui_widget.h"
#include "shell/zolv_panes.h"
#include "memory/services.h"
#include "shell/zolv.h"
#include "shell/zolv_config.h"
#include "shell/zolv_unattended.h"

namespace {

void logLine(const char* text) {
    PrintToEmuOutput(text);
    ZolvEchoLogLine(text);   // headless runs have no one to read the pane
}

// The register views are rewritten in place: line i is register i.
void setPaneLine(uint32_t pane, int index, const char* text) {
    if (index < 0 || pane >= ZolvGUI.widgetCount) return;
    taGUIwidget_setLine(&ZolvGUI.widgets[pane], uint32_t(index), text);
}
void registerLine(int index, const char* text) { setPaneLine(ZOLV_PANE_INT_REGS, index, text); }
void fpuRegisterLine(int index, const char* text) { setPaneLine(ZOLV_PANE_FPU_REGS, index, text); }

uint64_t cpuPc() { return MipsCpu.pc; }

void pauseForAccess(uint32_t address) { MipsCpuPause(PauseKind::RefusedAccess, nullptr, address); }

// Pane 0 is the video pane; a frame marks it for the next redraw.
void videoChanged() {
    if (ZolvGUI.widgetCount > ZOLV_PANE_VIDEO) ZolvGUI.widgets[ZOLV_PANE_VIDEO].contentDirty = 1;
    zolvUnattended.framesPresented++;
}

bool videoHidden() { return ZolvGUI.widgetCount > ZOLV_PANE_VIDEO && ZolvGUI.widgets[ZOLV_PANE_VIDEO].openState == 2; }

// At the recompiler's speed a frame is due ten thousand times a second;
// converting frames that nobody sees would take most of a headless run.
bool frameUnseen() { return zolvOptions.headless && zolvOptions.snapshotPath.empty(); }

uint64_t instructionCount() { return MipsCpu.instructionCount; }
void setInstructionCount(uint64_t count) { MipsCpu.instructionCount = count; }

}  // namespace

// The GS module reads "General:Elf" again when it opens, after start-up has
// opened the executable; an executable named on the command line stays.
void ZolvElfPathFromGs(const char* value) {
    if (!zolvOptions.elfPath.empty()) return;
    ZolvSetElfPath(value);
}

void ZolvInstallServices() {
    Services.log = logLine;
    Services.traceOpcode = PrintToOpcodeOutput;
    Services.registerLine = registerLine;
    Services.fpuRegisterLine = fpuRegisterLine;
    Services.cpuPc = cpuPc;
    Services.pauseForAccess = pauseForAccess;
    Services.videoChanged = videoChanged;
    Services.memoryReleased = freeMemoryPrefetchOpcode;
    Services.releaseMainScreen = ReleaseMainScreen;
    Services.videoHidden = videoHidden;
    Services.instructionCount = instructionCount;
    Services.setInstructionCount = setInstructionCount;
    Services.setElfPath = ZolvElfPathFromGs;
    Services.frameUnseen = frameUnseen;
}
