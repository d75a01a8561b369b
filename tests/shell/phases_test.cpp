// Start-up, run and shutdown driven turn by turn, as the GUI loop does, with
// the log pane captured.
#include <gtest/gtest.h>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>
#include "cpu/r5900.h"
#include "dma/dma_state.h"
#include "gs/gs.h"
#include "shell/zolv_main_screen.h"
#include "gui/tagui.h"
#include "kernel/ps2bios.h"
#include "loader/elf_file.h"
#include "memory/r5900_memory.h"
#include "shell/zolv.h"
#include "shell/zolv_config.h"
#include "support/capture.h"
#include "support/program_range.h"

namespace {

// The code ends at kEntry + kCodeSize = 0x00100010, an exclusive end, and the start-up printout is
// checked for exactly these two addresses.
constexpr uint32_t kEntry = 0x00100000;
constexpr uint32_t kCodeSize = 16;

void put16(std::vector<uint8_t>& b, size_t at, uint16_t v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}
void put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; i++) b[at + i] = uint8_t(v >> (8 * i));
}

// A little-endian MIPS ELF: one segment of four nops loaded at kEntry.
std::vector<uint8_t> tinyElf() {
    // 52 bytes of file header, 32 for the one program header and 16 of code make 100 bytes. The
    // code is never written: a zero word is a MIPS nop, so the initial fill already provides the
    // four instructions.
    std::vector<uint8_t> b(52 + 32 + kCodeSize, 0);
    const uint8_t ident[] = {0x7F, 'E', 'L', 'F', 1, 1, 1};
    memcpy(b.data(), ident, sizeof ident);
    put16(b, 16, 2);        // executable
    put16(b, 18, 8);        // MIPS
    put32(b, 20, 1);
    put32(b, 24, kEntry);   // e_entry
    put32(b, 28, 52);       // e_phoff
    put16(b, 40, 52);       // e_ehsize
    put16(b, 42, 32);       // e_phentsize
    put16(b, 44, 1);        // e_phnum
    put16(b, 46, 40);       // e_shentsize
    put32(b, 52 + 0, 1);             // PT_LOAD
    // 84 = 52 + 32, the first byte after the program header. It has to move if another header is
    // added.
    put32(b, 52 + 4, 84);            // p_offset
    put32(b, 52 + 8, kEntry);        // p_vaddr
    put32(b, 52 + 12, kEntry);       // p_paddr
    put32(b, 52 + 16, kCodeSize);    // p_filesz
    put32(b, 52 + 20, kCodeSize);    // p_memsz
    // Segment flags: readable (4) and executable (1).
    put32(b, 52 + 24, 5);
    return b;
}

bool contains(const std::vector<std::string>& lines, const std::string& line) {
    for (const auto& l : lines)
        if (l == line) return true;
    return false;
}

// `want` appears in `lines` in this order, other lines may come between.
::testing::AssertionResult inOrder(const std::vector<std::string>& lines,
                                   const std::vector<std::string>& want) {
    // `next` counts the wanted lines found so far. One log line advances it by one at most, so a
    // line wanted twice must be logged twice, and on failure want[next] is the first one not
    // found.
    size_t next = 0;
    for (const auto& l : lines)
        if (next < want.size() && l == want[next]) next++;
    if (next == want.size()) return ::testing::AssertionSuccess();
    std::string all;
    for (const auto& l : lines) all += "  " + l + "\n";
    return ::testing::AssertionFailure() << "missing \"" << want[next] << "\" (in order) in:\n" << all;
}

// Gives every test a scratch directory of its own as working directory, holding the executable and
// the configuration under relative names, and puts the global start-up and shutdown state back to
// its beginning.
class PhasesTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(getcwd(oldDir, sizeof oldDir), nullptr);
        char pattern[] = "/tmp/zolv_phases_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        ASSERT_EQ(chdir(dir.c_str()), 0);
        const std::vector<uint8_t> elf = tinyElf();
        FILE* f = fopen("tiny.elf", "wb");
        ASSERT_NE(f, nullptr);
        fwrite(elf.data(), 1, elf.size(), f);
        fclose(f);
        f = fopen("zolv.ini", "w");
        ASSERT_NE(f, nullptr);
        fputs("[General]\nElf = tiny.elf\n[Video]\nWidth = 320\nHeight = 240\nBpp = 32\n", f);
        fclose(f);
        SetUpTestPanes();
        // Comes after the files and the panes, because it loads the configuration from the
        // zolv.ini just written.
        resetPhases();
    }
    // Everything start-up reads or writes, as at process start (the panes
    // keep their lines).
    void resetPhases() {
        zolvInitState = IsInitOK = zolvEndingState = 0;
        zolvFatalError = 0;
        zolvShutdownPauseMs = 0;
        // runTurns goes on while this is 1; both a finished shutdown and a fatal start-up leave it
        // at 2.
        ZolvGUI.running = 1;
        ZolvGUI.IdleProc = taGUI_ZolvInitProc;
        MipsCpu = MipsCpuRecord{};
        Ps2Bios = Ps2BiosRecord{};
        ZolvLoadConfig();
        // refusePath sets this mark, and it must not carry over into the next case of a test that
        // resets more than once. The path itself is put back by loading the configuration above.
        ElfPathRefused = 0;
        MainScreen = SDL_CreateRGBSurface(SDL_SWSURFACE, 320, 240, 32, 0x00FF0000, 0x0000FF00,
                                          0x000000FF, 0xFF000000);
        ASSERT_NE(MainScreen, nullptr);
    }
    // A fatal start-up ends without the shutdown steps; release what they would.
    void releaseAll() {
        // Google Test allows one capture of standard output at a time, so this must not be called
        // while a test is still capturing.
        testing::internal::CaptureStdout();
        ElfCloseFile();
        FreeAllMemory();
        ReleaseMainScreen();
        testing::internal::GetCapturedStdout();
    }
    void TearDown() override {
        // The order matters: the files are removed by relative name while still inside the
        // directory, and the directory last, once it is empty and no longer the working one.
        releaseAll();
        unlink("tiny.elf");
        unlink("zolv.ini");
        EXPECT_EQ(chdir(oldDir), 0);
        rmdir(dir.c_str());
    }
    // Turns of the GUI loop, at most `limit`, while it is to go on.
    int runTurns(int limit) {
        int turns = 0;
        while (ZolvGUI.running == 1 && turns < limit) {
            // IdleProc is read again on each turn because the steps themselves replace it, for
            // instance when start-up gives way to running or to shutdown. The limit keeps a step
            // that never finishes from hanging the test.
            ZolvGUI.IdleProc();
            turns++;
        }
        return turns;
    }
    char oldDir[PATH_MAX];
    std::string dir;
};

TEST_F(PhasesTest, StartUpRunsEveryStepThenInstallsTheRunProcedure) {
    // Values the loader sets from the file; preset so that the printout is
    // known whichever loader is linked.
    MipsCpu.entryPoint = kEntry;
    SetProgramRange(kEntry, kEntry + kCodeSize);
    // Values the reset must overwrite, and one half it must leave alone.
    MipsCpu.gpr[28] = {0xFFFFFFFFFFFFFFFFull, 0x1234};
    MipsCpu.gpr[29] = {0xFFFFFFFFFFFFFFFFull, 0x5678};
    MipsCpu.instructionCount = 99;
    MipsCpu.runMode = 1;
    Ps2Bios.semaCount = 3;
    DmaState.dmaTransferCount = 7;

    testing::internal::CaptureStdout();
    int turns = 0;
    // Stops as soon as another procedure is installed, before that one has had a turn, so the
    // checks below see the state exactly as start-up leaves it.
    while (ZolvGUI.IdleProc == taGUI_ZolvInitProc && turns < 100) {
        ZolvGUI.IdleProc();
        turns++;
    }
    const std::string out = testing::internal::GetCapturedStdout();

    EXPECT_EQ(turns, 12);
    EXPECT_EQ(zolvInitState, 12);
    EXPECT_EQ(IsInitOK, 0);
    EXPECT_EQ(ZolvGUI.running, 1);
    EXPECT_EQ(zolvFatalError, 0);
    EXPECT_EQ(ZolvGUI.IdleProc, taGUI_ZolvProc);
    EXPECT_EQ(MipsCpu.runMode, 0);

    const auto log = PaneLines(1);
    ASSERT_GE(log.size(), 5u);
    EXPECT_NE(log[0].find("Zolv 0.4"), std::string::npos) << log[0];
    EXPECT_NE(log[0].find("2002"), std::string::npos) << log[0];
    EXPECT_NE(log[0].find("20021004"), std::string::npos) << log[0];
    EXPECT_NE(log[1].find("README"), std::string::npos) << log[1];
    EXPECT_NE(log[2].find("README"), std::string::npos) << log[2];
    EXPECT_TRUE(inOrder(log, {"GS:OK", "Start Interpreter...."}));
    EXPECT_EQ(log.back(), "Start Interpreter....");
    for (const auto& l : log) EXPECT_EQ(l.find("FATAL"), std::string::npos) << l;

    EXPECT_EQ(MipsCpu.pc, kEntry);
    // The register held all ones, so this shows that the whole low half is written and that
    // 0x81F80000 is not sign-extended to 0xFFFFFFFF81F80000. The high half keeps its preset value.
    EXPECT_EQ(MipsCpu.gpr[28].lo, 0x0000000081F80000ull);
    EXPECT_EQ(MipsCpu.gpr[28].hi, 0x1234u);
    EXPECT_EQ(MipsCpu.gpr[29].lo, 0x0000000081F00000ull);
    EXPECT_EQ(MipsCpu.gpr[29].hi, 0x5678u);
    EXPECT_EQ(MipsCpu.cop0[12][0], 0x10900001u);
    EXPECT_EQ(MipsCpu.cop0[15][0], 0x2E20u);
    EXPECT_EQ(MipsCpu.instructionCount, 0u);
    EXPECT_EQ(Ps2Bios.semaCount, 0);
    EXPECT_EQ(DmaState.dmaTransferCount, 0u);
    for (int k = 0; k < 32; k++) {
        // Cleared first so that old bits cannot satisfy the check. 1.5f is 0x3FC00000 in single
        // precision, and it shows up here only if the pointer leads to the low word of the same
        // register.
        MipsCpu.fpr[k].lo = 0;
        *MipsCpu.fprPtr[k] = 1.5f;
        EXPECT_EQ(MipsCpu.fpr[k].lo, 0x3FC00000u) << "fprPtr[" << k << "] is not bits 0-31 of fpr[" << k << "]";
    }
    EXPECT_NE(out.find("Nb Of Prog Section : 1 \n"), std::string::npos) << out;
    EXPECT_NE(out.find("Prog Start Add 100000 - End : 100010\n"), std::string::npos) << out;
}

// The arrange functions must run after resetPhases, which would undo them: it clears the mark,
// reads the path again and creates a new MainScreen.
void refusePath() { ElfPathRefused = 1; ElfToExecute[0] = '\0'; }
void missingFile() { snprintf(ElfToExecute, sizeof ElfToExecute, "%s", "no/such.elf"); }
void dropVideoImage() { ReleaseMainScreen(); }

// Each case breaks one thing and lets the loop run until it stops by itself. Both executable
// failures end at step 5 and the missing image at step 10, so the step count shows that nothing
// ran after the failure.
TEST_F(PhasesTest, StartUpFailuresStopWithTheFatalMessage) {
    struct Case {
        const char* what;
        void (*arrange)();
        const char* cause;      // the line that names the failure, if any
        const char* fatalLine;
        int32_t stepsRun;
    };
    const Case cases[] = {
        {"over-long executable path", refusePath,
         "File:General:Elf in ./zolv.ini is longer than 255 characters, not opened",
         "FATAL ERROR while emulator initialisation....Sorry Exiting", 5},
        {"missing executable", missingFile,
         "File:Error opening :no/such.elf: No such file or directory",
         "FATAL ERROR while emulator initialisation....Sorry Exiting", 5},
        {"no video image for the GS", dropVideoImage, nullptr,
         "FATAL ERROR while graphics initialisation...Sorry Exiting", 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        resetPhases();
        c.arrange();
        // The panes keep their lines from case to case. Only what is logged from here on counts,
        // or the fatal line of an earlier case could be taken for this one's.
        const size_t before = PaneLines(1).size();
        testing::internal::CaptureStdout();
        runTurns(100);
        testing::internal::GetCapturedStdout();
        const auto all = PaneLines(1);
        const std::vector<std::string> log(all.begin() + long(before), all.end());
        EXPECT_EQ(ZolvGUI.running, 2);
        EXPECT_EQ(zolvFatalError, 1);
        EXPECT_EQ(zolvInitState, c.stepsRun);
        // The shutdown procedure is not installed after a fatal error, which is why the case ends
        // with its own releaseAll.
        EXPECT_EQ(ZolvGUI.IdleProc, taGUI_ZolvInitProc);
        ASSERT_FALSE(log.empty());
        EXPECT_EQ(log.back(), c.fatalLine);
        if (c.cause) {
            EXPECT_TRUE(inOrder(log, {c.cause, c.fatalLine}));
        }
        EXPECT_FALSE(contains(log, "Start Interpreter...."));
        releaseAll();
    }
}

TEST_F(PhasesTest, EscapeDuringStartUpSkipsTheRestAndShutsDownInOrder) {
    // Three turns leave start-up well short of the step that opens the GS, so the shutdown has to
    // cope with parts that were never started.
    runTurns(3);
    SDL_Event escape{};
    escape.type = SDL_KEYDOWN;
    escape.key.keysym.sym = SDLK_ESCAPE;
    // An SDL event filter returns 0 to drop the event, so the key goes no further.
    EXPECT_EQ(FilterEvents(&escape), 0);
    EXPECT_EQ(MipsCpu.runMode, 1);

    const int turns = runTurns(100);
    // Eight turns in all means that the very next turn is already the first shutdown step and none
    // is spent on start-up, as zolvInitState staying at 3 confirms.
    EXPECT_EQ(turns, 8) << "the eight shutdown steps, one per turn";
    EXPECT_EQ(zolvInitState, 3);
    EXPECT_EQ(zolvEndingState, 8);
    EXPECT_EQ(ZolvGUI.running, 2);
    EXPECT_EQ(zolvFatalError, 0) << "a user's Escape is a normal end";
    const auto log = PaneLines(1);
    EXPECT_TRUE(inOrder(log, {"...Stop Interpreter", "Stop at PC = 0x00000000 after 0 instructions"}));
    EXPECT_FALSE(contains(log, "GS:OK"));
    EXPECT_FALSE(contains(log, "Start Interpreter...."));
    EXPECT_EQ(MainScreen, nullptr) << "GSclose releases the video image even if the GS never opened";
}

TEST_F(PhasesTest, ShutdownStepsOneTurnEachAndTheLoopEndsAtTheLast) {
    ZolvGUI.IdleProc = taGUI_ZolvEndingProc;
    // Both values need more than 32 bits, so a printout that cuts them short would not match the
    // line expected below.
    MipsCpu.pc = 0xFFFFFFFF80001234ull;
    MipsCpu.instructionCount = 123456789012ull;
    // Seven turns must leave the loop running; the eighth ends it by setting `running` to 2.
    for (int step = 0; step < 7; step++) {
        ZolvGUI.IdleProc();
        EXPECT_EQ(ZolvGUI.running, 1) << "after step " << step;
    }
    ZolvGUI.IdleProc();
    EXPECT_EQ(ZolvGUI.running, 2);
    EXPECT_EQ(zolvEndingState, 8);
    const auto log = PaneLines(1);
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[0], "...Stop Interpreter");
    EXPECT_EQ(log[1], "Stop at PC = 0xffffffff80001234 after 123456789012 instructions");
    // A repeated install (second quit request) does not run the steps again.
    ZolvGUI.running = 1;
    // With `running` set back to 1, a step run again would show as a change to it or as a new line
    // in the log.
    ZolvGUI.IdleProc();
    EXPECT_EQ(ZolvGUI.running, 1);
    EXPECT_EQ(PaneLines(1).size(), log.size());
}

// The video image is the shell's: GSclose gives it back, the video pane only
// lets go of it, and main's own last release finds it gone or frees it; each
// order leaves exactly one free (the sanitizer build reports a second one).
TEST_F(PhasesTest, VideoImageIsReleasedOnceWhicheverReleaserRuns) {
    for (bool gsOpened : {true, false}) {
        SCOPED_TRACE(gsOpened ? "after a normal shutdown" : "start-up stopped before the GS opened");
        // The first pass uses the image made by SetUp and releases it, so the second needs a new
        // one.
        if (!MainScreen)
            MainScreen = SDL_CreateRGBSurface(SDL_SWSURFACE, 8, 8, 32, 0x00FF0000, 0x0000FF00,
                                              0x000000FF, 0xFF000000);
        taGUIwidget& video = ZolvGUI.widgets[0];
        taGUIwidget_showImage(&video, MainScreen);
        testing::internal::CaptureStdout();
        if (gsOpened) {
            GSclose();
            EXPECT_EQ(video.image, nullptr) << "the pane no longer shows a freed image";
        }
        if (video.Free) video.Free(&video);
        // After GSclose the image is already gone and this must do nothing; in the other pass this
        // is the call that frees it.
        ReleaseMainScreen();
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(MainScreen, nullptr);
    }
}

struct RunLog {
    int steps = 0;
    std::string order;
};
RunLog runLog;
// A run of steps adds a single 's', so a batch of 1000 followed by the three other calls reads
// "sdgh" while `steps` holds the full count.
void countStep() { runLog.steps++; if (runLog.order.empty() || runLog.order.back() != 's') runLog.order += 's'; }
void noteDma() { runLog.order += 'd'; }
void noteGs() { runLog.order += 'g'; }
void noteHandler() { runLog.order += 'h'; }

// Replaces the four calls of the run procedure with recorders to check how many instructions a
// turn executes and what follows them. Mode 0 runs a batch, cut to one instruction by the trace;
// mode 2 runs one and changes to 1; modes 1 and 7 run none.
TEST(RunProcedure, ExecutesByModeThenDmaFramesAndHandlerEnds) {
    // The call table and debug_op are global, so both are saved and put back for the tests that
    // follow.
    const ZolvRunCalls saved = zolvRunCalls;
    zolvRunCalls = {countStep, noteDma, noteGs, noteHandler};
    struct Case { const char* what; uint8_t mode; uint8_t trace; int steps; uint8_t modeAfter; };
    const Case cases[] = {
        {"running: a batch of 1000", 0, 0, 1000, 0},
        {"running with the trace on: one", 0, 1, 1, 0},
        {"one step, then paused", 2, 0, 1, 1},
        {"one step with the trace on", 2, 1, 1, 1},
        {"paused: nothing", 1, 0, 0, 1},
        {"unknown mode: nothing", 7, 0, 0, 7},
    };
    const uint8_t savedTrace = debug_op;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        runLog = RunLog{};
        MipsCpu.runMode = c.mode;
        debug_op = c.trace;
        taGUI_ZolvProc();
        EXPECT_EQ(runLog.steps, c.steps);
        EXPECT_EQ(MipsCpu.runMode, c.modeAfter);
        // DMA, GS and handlers get their call even in a turn that executes nothing, where the
        // order is just "dgh".
        EXPECT_EQ(runLog.order, std::string(c.steps ? "s" : "") + "dgh");
    }
    debug_op = savedTrace;
    zolvRunCalls = saved;
}

}  // namespace
