// Start-up, run and shutdown: the three idle procedures of the GUI loop.
// Start-up and shutdown do one numbered step per GUI turn so that the window
// keeps answering while they work.
#include "shell/zolv.h"
#include <cstdio>
#include "cpu/jit/jit.h"
#include "cpu/r5900.h"
#include "dma/dma.h"
#include "dma/dma_state.h"
#include "dma/gs_update.h"
#include "gs/gs.h"
#include "shell/zolv_main_screen.h"
#include "gui/tagui.h"
#include "kernel/ps2bios.h"
#include "kernel/syscall.h"
#include "loader/elf_file.h"
#include "cpu/pause.h"
#include "memory/r5900_memory.h"
#include "memory/services.h"
#include "shell/zolv_config.h"
#include "shell/zolv_gdb.h"
#include "shell/zolv_pause_line.h"
#include "shell/zolv_perf_map.h"
#include "shell/zolv_signals.h"
#include "shell/zolv_unattended.h"

int32_t zolvInitState = 0;
int32_t IsInitOK = 0;
int32_t zolvEndingState = 0;
uint8_t zolvFatalError = 0;
uint32_t zolvShutdownPauseMs = 2000;

ZolvRunCalls zolvRunCalls = {MipsUpdateCpu, DmaUpdate, GSUpdate, SyscallHandlerReturnCheck};

static void fatal(const char* message) {
    Services.log(message);
    zolvFatalError = 1;
    ZolvGUI.running = 2;
}

static void openExecutable() {
    if (ElfPathRefused) {
        Services.log("File:General:Elf in ./zolv.ini is longer than 255 characters, not opened");
        IsInitOK++;
        return;
    }
    if (!ElfOpenFile(ElfToExecute)) IsInitOK++;
}

static void allocateMemory() {
    // All four are tried so that every failing region gets its own message.
    if (!MipsMemoryAlloc()) IsInitOK++;
    if (!MipsSpecialAreaMemoryAlloc()) IsInitOK++;
    if (!MipsGSAreaMemoryAlloc()) IsInitOK++;
    if (!MipsBiosMemoryAlloc()) IsInitOK++;
}

static void openGs() {
    GSinit();
    char title[] = "Zolv";
    const int32_t opened = GSopen(MainScreen, title);
    ZolvCommandLineAfterGsOpen();
    if (opened != 0) {
        IsInitOK++;
        fatal("FATAL ERROR while graphics initialisation...Sorry Exiting");
    } else {
        Services.log("GS:OK");
    }
}

// The state a PS2 program finds when the kernel hands it control.
static void resetCpu() {
    MipsCpu.pc = MipsCpu.entryPoint;
    MipsCpu.gpr[28].lo = 0x0000000081F80000ull;  // gp
    MipsCpu.gpr[29].lo = 0x0000000081F00000ull;  // sp
    DmaState.dmaTransferCount = 0;
    MipsCpu.cop0[12][0] = 0x10900001;  // Status
    MipsCpu.cop0[15][0] = 0x2E20;      // PRId
    MipsCpu.instructionCount = 0;
    Ps2Bios.semaCount = 0;
    for (int k = 0; k < 32; k++) MipsCpu.fprPtr[k] = reinterpret_cast<float*>(&MipsCpu.fpr[k].lo);
    printf("Nb Of Prog Section : %ld \n", long(MipsCpu.programSectionCount));
    // The range the pre-decoder takes: the segment holding the code.
    const uint32_t code = MipsCpu.codeSegment < MipsCpu.programSectionCount ? MipsCpu.codeSegment : 0;
    printf("Prog Start Add %lx - End : %lx\n", static_cast<unsigned long>(MipsCpu.programStart[code]),
           static_cast<unsigned long>(MipsCpu.programEnd[code]));
}

void taGUI_ZolvInitProc() {
    if (ZolvShutDownOnSignal()) return;
    switch (zolvInitState) {
    case 0:
        Services.log("Zolv 0.4 - PlayStation 2 emulator - 2002 - build 20021004");
        Services.log("Web: the Zolv repository, see its README.md");
        Services.log("Mail: see Contact in the README.md of Zolv");
        IsInitOK = 0;
        break;
    case 1: openExecutable(); break;
    case 3: allocateMemory(); break;
    case 4:
        if (IsInitOK != 0) fatal("FATAL ERROR while emulator initialisation....Sorry Exiting");
        break;
    // A program the loader refused, or cut or skipped in part, is not the
    // one that was built: each step still reports what it found, then step
    // 8 ends start-up rather than run whatever lies in RAM.
    case 5: if (ElfLoadHeader() != 0) IsInitOK++; break;
    case 6: if (CopyProgramToMemory() != 0) IsInitOK++; break;
    case 7: if (CopySectionToMemory() != 0) IsInitOK++; break;
    case 8:
        if (IsInitOK != 0) fatal("FATAL ERROR while emulator initialisation....Sorry Exiting");
        break;
    case 9: openGs(); break;
    case 10:
        resetCpu();
        MipsCpuPrefetchOpcode();
        if (zolvPerfMap) ZolvPerfMapStart(ElfToExecute, ZolvPerfMapPath());
        break;
    case 11:
        ZolvGUI.IdleProc = taGUI_ZolvProc;
        MipsCpu.runMode = 0;
        MipsCpuClearPause();
        Services.log("Start Interpreter....");
        break;
    default: break;  // 2 does nothing
    }
    zolvInitState++;
}

// One guest instruction. A DMA-completion handler that has just returned
// hands the program back before the next one.
static inline void stepCpu() {
    zolvRunCalls.stepCpu();
    if (SyscallHandlerRunning()) SyscallHandlerStepCheck();
}

// The turn's steps, as the run mode asks.
static void runSteps() {
    // A CPU set running again (F2, F5) starts with no pause on record.
    if ((MipsCpu.runMode == 0 || MipsCpu.runMode == 2) && MipsPause.kind != PauseKind::None) {
        MipsCpuClearPause();
        ZolvForgetLoggedPause();
    }
    switch (MipsCpu.runMode) {
    case 0:
        // While a completion handler runs, the interpreter steps, so that its
        // return is seen at the instruction that makes it.
        if (debug_op == 0 && zolvCpuEngine == ZOLV_CPU_RECOMPILER && !SyscallHandlerRunning()) {
            JitRunSteps(1000, stepCpu);
        } else if (debug_op == 0) {
            // The batch ends at the step that paused: nothing after it runs.
            for (int i = 0; i < 1000 && MipsCpu.runMode == 0; i++) stepCpu();
        } else {
            stepCpu();
        }
        break;
    case 2:
        stepCpu();
        MipsCpu.runMode = 1;
        break;
    default: break;  // paused
    }
}

void taGUI_ZolvProc() {
    if (ZolvShutDownOnSignal()) return;
    // A debugger may hold the guest or run it a checked step at a time.
    if (!(zolvGdbEnabled && ZolvGdbTurn(stepCpu))) runSteps();
    ZolvLogPause();
    // DMA, frames and handler ends go on while paused so the screen stays live.
    zolvRunCalls.dmaUpdate();
    zolvRunCalls.gsUpdate();
    zolvRunCalls.handlerReturn();
    ZolvLogPause();
    ZolvUnattendedTurnEnded();
}

void taGUI_ZolvEndingProc() {
    char line[112];
    switch (zolvEndingState) {
    case 0:
        ZolvUnattendedShutdownBegins();   // while memory and the video image still exist
        Services.log("...Stop Interpreter");
        break;
    case 1:
        snprintf(line, sizeof line, "Stop at PC = 0x%8.8llx after %lld instructions",
                 static_cast<unsigned long long>(MipsCpu.pc), static_cast<long long>(MipsCpu.instructionCount));
        Services.log(line);
        break;
    case 2:
        ZolvPerfMapStop();
        ElfCloseFile();
        break;
    case 4: FreeAllMemory(); break;   // the decoded program goes with it
    case 5: GSclose(); break;
    case 6: SDL_Delay(zolvShutdownPauseMs); break;
    case 7: ZolvGUI.running = 2; break;
    default: break;  // 3 does nothing
    }
    zolvEndingState++;
}
