// The hooks of unattended runs driven turn by turn, with the CPU, memory and
// panes set up by hand.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include <initializer_list>
#include "cpu/pause.h"
#include "cpu/r5900.h"
#include "dma/gs_update.h"
#include "gui/tagui.h"
#include "memory/r5900_memory.h"
#include "memory/services.h"
#include "shell/zolv.h"
#include "shell/zolv_config.h"
#include "shell/zolv_signals.h"
#include "shell/zolv_unattended.h"
#include "support/capture.h"
#include "support/program_range.h"

namespace {

constexpr uint32_t kPc = 0x00100040;

// The mask keeps the low 25 bits, so an address becomes an offset into 32 MB and the bits above it
// fall away; memcpy spares the store any alignment rule. MipsMemory must be allocated first, which
// SetUp does.
void putWord(uint32_t address, uint32_t word) { memcpy(MipsMemory + (address & 0x1FFFFFF), &word, 4); }

class CliUnattended : public ::testing::Test {
protected:
    // Copied when the fixture is built, before SetUp, so TearDown can undo both a gsUpdate that a
    // test installs and whatever the options hook changes in the record.
    ZolvRunCalls savedCalls = zolvRunCalls;
    MipsCpuRecord savedCpu = MipsCpu;

    void SetUp() override {
        ASSERT_TRUE(MipsMemoryAlloc());
        SetUpTestPanes();
        MipsCpu = MipsCpuRecord{};
        MipsCpuClearPause();
        MipsCpu.pc = kPc;
        ZolvGUI.IdleProc = taGUI_ZolvProc;
        zolvUnattended = ZolvUnattendedState{};
    }
    void TearDown() override {
        FreeAllMemory();
        zolvRunCalls = savedCalls;
        MipsCpu = savedCpu;
        zolvOptions = ZolvOptions{};
        zolvUnattended = ZolvUnattendedState{};
    }

    // Takes the arguments without the program name, puts one in front as argv[0] and parses into
    // the global zolvOptions. A failed ASSERT leaves only this helper, and the calling test goes
    // on.
    void options(std::vector<const char*> args) {
        args.insert(args.begin(), "zolv");
        ASSERT_EQ(ZolvParseCommandLine(int(args.size()), args.data(), zolvOptions, stdout, stderr),
                  ZolvCliResult::Run);
        ZolvCommandLineAfterConfig(1);
    }

    // A run is ended by exchanging the idle procedure, so this pointer tells at once what the last
    // hook decided. SetUp has to install the ordinary one first.
    bool ended() const { return ZolvGUI.IdleProc == taGUI_ZolvEndingProc; }

    // Decodes the words at kPc as the program and points pc at the first.
    static void decodeWords(std::initializer_list<uint32_t> words) {
        uint32_t a = kPc;
        for (uint32_t w : words) putWord(a, w), a += 4;
        SetProgramRange(kPc, a);
        MipsCpu.pc = kPc;
        MipsCpuPrefetchOpcode();
    }

    // Runs the first of them once, as a CPU set running again.
    static void stepWords(std::initializer_list<uint32_t> words) {
        decodeWords(words);
        // runMode is 0 while the CPU runs and 1 when it is paused. Without this and the cleared
        // record, the pause of the preceding case would still stand and be taken for the new one.
        MipsCpu.runMode = 0;
        MipsCpuClearPause();
        MipsUpdateCpu();
    }
};

}  // namespace

TEST_F(CliUnattended, APauseIsNamedFromWhatItsPauserRecorded) {
    struct Case { const char* what; uint32_t word; uint64_t v1, a0; ZolvEndReason reason; uint8_t code; const char* detail; };
    const Case cases[] = {
        {"Exit call", 0x0000000C, 4, 0x1FF, ZolvEndReason::ExitCall, 0xFF, "Exit kernel call with status 255"},
        {"Exit call by its negative twin's number", 0x0000000C, 0x104, 7, ZolvEndReason::ExitCall, 7,
         "Exit kernel call with status 7"},
        {"unassigned kernel call", 0x0000000C, 26, 0, ZolvEndReason::Paused, 0, "unassigned kernel call 26 (0x1a)"},
        {"pausing kernel call", 0x0000000C, 6, 0, ZolvEndReason::Paused, 0, "kernel call SYSCALL_LoadPS2Exe (6) paused"},
        {"unassigned instruction", 0x4C000000, 0, 0, ZolvEndReason::Paused, 0,
         "unassigned instruction NI (word 0x4c000000)"},
        {"pause stub", 0x48000000, 0, 0, ZolvEndReason::Paused, 0,
         "instruction COP2 not executed (pause stub, word 0x48000000)"},
        {"trap whose condition holds (teq zero,zero)", 0x00000034, 0, 0, ZolvEndReason::Paused, 0,
         "trap TEQ (word 0x00000034)"},
        {"breakpoint (break 7)", 0x000001CD, 0, 0, ZolvEndReason::Paused, 0,
         "breakpoint BREAK code 7 (word 0x000001cd)"},
        {"refused load (lw v0,16(zero))", 0x8C020010, 0, 0, ZolvEndReason::Paused, 0,
         "paused by the instruction at 0x00100040 (the log tells why)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MipsCpu.gpr[3].lo = c.v1;
        MipsCpu.gpr[4].lo = c.a0;
        stepWords({c.word});
        ASSERT_EQ(MipsCpu.runMode, 1);
        const ZolvRunOutcome o = ZolvDescribePause();
        EXPECT_EQ(int(o.reason), int(c.reason));
        EXPECT_EQ(o.exitCode, c.code);
        EXPECT_EQ(o.detail, c.detail);
    }
    // The same word at pc names nothing once the CPU ran on: the record, not
    // the word, tells why.
    stepWords({0x48000000});
    putWord(kPc, 0x4C000000);
    EXPECT_EQ(ZolvDescribePause().detail, "instruction COP2 not executed (pause stub, word 0x48000000)");

    struct Outside { const char* what; uint64_t pc; const char* detail; };
    const Outside outside[] = {
        {"below main RAM's first window", 0x00000010, "paused outside guest memory"},
        {"in RAM, not on a word", kPc + 0x102, "paused outside the decoded program"},
    };
    for (const Outside& c : outside) {
        SCOPED_TRACE(c.what);
        stepWords({0});
        MipsCpuClearPause();
        MipsCpu.runMode = 0;
        MipsCpu.pc = c.pc;
        MipsUpdateCpu();
        EXPECT_EQ(ZolvDescribePause().detail, c.detail);
    }
}

TEST_F(CliUnattended, HeadlessRunEndsAtAPauseAWindowedOneDoesNot) {
    stepWords({0x4C000000});
    options({"--max-instructions", "100000"});
    ZolvUnattendedTurnEnded();
    EXPECT_FALSE(ended()) << "with a window the user resumes a paused CPU";

    options({"--headless"});
    MipsCpu.runMode = 0;
    ZolvUnattendedTurnEnded();
    EXPECT_FALSE(ended());
    MipsCpu.runMode = 1;
    ZolvUnattendedTurnEnded();
    EXPECT_TRUE(ended());
    EXPECT_EQ(zolvUnattended.outcome.detail, "unassigned instruction NI (word 0x4c000000)");
    ZolvUnattendedShutdownBegins();
    EXPECT_EQ(ZolvCommandLineExitStatus(0), 125);
}

TEST_F(CliUnattended, TheFirstPauseOfATurnDecidesTheOutcome) {
    // A store the memory refuses, then the Exit call with status 0: the
    // batch ends at the store, pc on it, and the call never runs.
    MipsCpu.gpr[3].lo = 4;
    MipsCpu.gpr[4].lo = 0;
    decodeWords({0xAC020010, 0x0000000C});   // sw v0,16(zero); syscall
    options({"--headless"});
    const uint64_t count = MipsCpu.instructionCount;
    taGUI_ZolvProc();
    ASSERT_TRUE(ended());
    EXPECT_EQ(MipsCpu.pc, kPc);
    EXPECT_EQ(MipsCpu.instructionCount, count + 1);
    EXPECT_EQ(zolvUnattended.outcome.detail, "paused by the instruction at 0x00100040 (the log tells why)");
    ZolvUnattendedShutdownBegins();
    EXPECT_EQ(ZolvCommandLineExitStatus(0), 125) << "a refused store is not a pass";

    // Run again from the Exit call: it decides with its status, and the
    // pause of the earlier run is forgotten once the CPU runs again.
    zolvUnattended = ZolvUnattendedState{};
    ZolvGUI.IdleProc = taGUI_ZolvProc;
    MipsCpu.runMode = 0;
    MipsCpu.pc = kPc + 4;
    MipsCpu.gpr[4].lo = 9;
    options({"--headless"});
    taGUI_ZolvProc();
    ASSERT_TRUE(ended());
    EXPECT_EQ(zolvUnattended.outcome.detail, "Exit kernel call with status 9");
}

TEST_F(CliUnattended, InstructionLimitEndsTheRunAndPausesTheCpu) {
    options({"--max-instructions=5000"});
    // The count is written by hand and no instruction runs. The hook looks between turns, so a
    // batch may overshoot: 4999 goes on, 5001 ends the run, and the text names the limit, not the
    // count.
    MipsCpu.instructionCount = 4999;
    ZolvUnattendedTurnEnded();
    EXPECT_FALSE(ended());
    MipsCpu.instructionCount = 5001;
    ZolvUnattendedTurnEnded();
    EXPECT_TRUE(ended());
    EXPECT_EQ(MipsCpu.runMode, 1);
    EXPECT_EQ(zolvUnattended.outcome.detail, "instruction limit 5000 reached");
    ZolvUnattendedShutdownBegins();
    EXPECT_EQ(ZolvCommandLineExitStatus(0), 124);
}

// Both reasons to end hold at once: an Exit call with status 3, and a count of 1000 against a
// limit of 10. The Exit has to win, or a finished program would be reported as 124.
TEST_F(CliUnattended, AnExitInTheTurnThatReachesTheLimitKeepsItsStatus) {
    MipsCpu.gpr[3].lo = 4;
    MipsCpu.gpr[4].lo = 3;
    stepWords({0x0000000C});
    options({"--headless", "--max-instructions", "10"});
    MipsCpu.instructionCount = 1000;
    ZolvUnattendedTurnEnded();
    ZolvUnattendedShutdownBegins();
    EXPECT_EQ(ZolvCommandLineExitStatus(0), 3);
}

// Stands for the frame pacing: presents a frame every third turn through the
// services record, as the GS module does.
static int pacingTurns = 0;
static void presentEveryThirdTurn() {
    // Services.videoChanged is looked up at the moment of the call, so a function put there after
    // this pacing was installed is still reached.
    if (++pacingTurns % 3 == 0) Services.videoChanged();
}

TEST_F(CliUnattended, FramesAreCountedAsThePacingPresentsThem) {
    pacingTurns = 0;
    zolvRunCalls.gsUpdate = presentEveryThirdTurn;
    options({"--max-frames", "2"});

    // A content flag still waiting for its redraw is not a new frame.
    ZolvGUI.widgets[0].contentDirty = 1;
    zolvRunCalls.gsUpdate();
    EXPECT_EQ(zolvUnattended.framesPresented, 0u);
    ZolvUnattendedTurnEnded();
    ZolvGUI.widgets[0].contentDirty = 0;   // the main loop's redraw
    // Turns 2 to 5 present once, at turn 3, which makes one frame of the two allowed. Turn 6 below
    // presents the second, and its hook ends the run.
    for (int turn = 2; turn <= 5; ++turn) {
        zolvRunCalls.gsUpdate();
        if (turn == 3) {
            EXPECT_EQ(ZolvGUI.widgets[0].contentDirty, 1) << "a frame marks the video pane";
        }
        ZolvUnattendedTurnEnded();
        EXPECT_FALSE(ended()) << "turn " << turn;
        ZolvGUI.widgets[0].contentDirty = 0;   // the main loop's redraw
    }
    zolvRunCalls.gsUpdate();
    ZolvUnattendedTurnEnded();
    EXPECT_TRUE(ended());
    EXPECT_EQ(zolvUnattended.framesPresented, 2u);
    EXPECT_EQ(zolvUnattended.outcome.detail, "frame limit 2 reached");
}

TEST_F(CliUnattended, EndingsWithoutADecidedOutcome) {
    // The user ended it (Escape): the emulator's own status.
    options({"--max-instructions", "100"});
    ZolvUnattendedShutdownBegins();
    EXPECT_EQ(ZolvCommandLineExitStatus(0), 0);
    EXPECT_EQ(ZolvCommandLineExitStatus(1), 1);

    // No shutdown at all: start-up gave up.
    zolvUnattended = ZolvUnattendedState{};
    // The options are still in force but no shutdown was recorded, so even a 0 turns into 1: a run
    // that never got going must not look like a pass.
    EXPECT_EQ(ZolvCommandLineExitStatus(0), 1);
}

// A signal ends a window as Escape does, at the next turn of start-up or of
// the run, with nothing more executed; a headless run keeps its own ending
// (the end of the turn, 128 + N).
TEST_F(CliUnattended, ASignalShutsAWindowDownAsEscapeDoes) {
    struct Case { const char* what; std::vector<const char*> args; void (*proc)(); int status; };
    const Case cases[] = {
        {"a window, running", {}, taGUI_ZolvProc, 0},
        {"a window with a limit, running", {"--max-instructions", "100000000"}, taGUI_ZolvProc, 0},
        {"a window, starting up", {}, taGUI_ZolvInitProc, 0},
        {"headless", {"--headless"}, taGUI_ZolvProc, 128 + SIGTERM},
    };
    const int32_t savedInit = zolvInitState;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        zolvUnattended = ZolvUnattendedState{};
        zolvOptions = ZolvOptions{};
        options(c.args);
        decodeWords({0x1000FFFF, 0x00000000});   // b . ; nop
        MipsCpu.runMode = 0;
        MipsCpu.instructionCount = 0;
        zolvInitState = 4;
        ZolvGUI.IdleProc = c.proc;
        zolvSignalReceived = SIGTERM;
        c.proc();
        const bool headless = c.status != 0;
        EXPECT_TRUE(ended());
        EXPECT_EQ(MipsCpu.runMode, 1);
        if (headless) EXPECT_GT(MipsCpu.instructionCount, 0u) << "the turn runs to its end";
        else EXPECT_EQ(MipsCpu.instructionCount, 0u) << "a window runs nothing more";
        EXPECT_EQ(zolvInitState, 4) << "no start-up step more";
        testing::internal::CaptureStderr();
        ZolvUnattendedShutdownBegins();
        const std::string summary = testing::internal::GetCapturedStderr();
        EXPECT_EQ(ZolvCommandLineExitStatus(0), c.status);
        if (zolvOptions.any) {
            const char* want = headless ? "zolv: stopped by signal 15 at pc" : "zolv: ended by the user at pc";
            EXPECT_EQ(summary.rfind(want, 0), 0u) << summary;
        }
    }
    zolvSignalReceived = 0;
    zolvInitState = savedInit;
}

TEST_F(CliUnattended, AFailedOutputMakesTheRunFail) {
    putWord(kPc, 0x0000000C);
    MipsCpu.gpr[3].lo = 4;
    MipsCpu.gpr[4].lo = 0;
    // The directory in the path is expected not to exist, so the dump file cannot be created and
    // the output fails at shutdown.
    options({"--headless", "--dump-memory", "0x0:4:/nonexistent/never.bin"});
    MipsCpu.runMode = 1;
    ZolvUnattendedTurnEnded();
    ZolvUnattendedShutdownBegins();
    EXPECT_EQ(ZolvCommandLineExitStatus(0), 1) << "the program passed, but its dump is missing";
}

TEST_F(CliUnattended, WithoutOptionsNothingChanges) {
    const ZolvRunCalls before = zolvRunCalls;
    ZolvCommandLineAfterConfig(-1);
    EXPECT_EQ(zolvRunCalls.gsUpdate, before.gsUpdate);
    MipsCpu.runMode = 1;
    // With options, a paused CPU would end a headless run and the largest possible count would
    // meet any limit. Without them neither matters, and the status passes through although no
    // shutdown was recorded.
    MipsCpu.instructionCount = ~0ull;
    ZolvUnattendedTurnEnded();
    EXPECT_FALSE(ended());
    ZolvUnattendedShutdownBegins();
    EXPECT_FALSE(zolvUnattended.shutdownSeen);
    EXPECT_EQ(ZolvCommandLineExitStatus(0), 0);
    EXPECT_EQ(ZolvCommandLineExitStatus(1), 1);
}

// Only a window a user watches is held to Video:FrameRate; a run that the
// command line ends or takes outputs from goes flat out.
TEST(FrameRateLimit, OnlyWatchedWindowsWait) {
    struct Case { const char* what; void (*set)(ZolvOptions&); uint32_t want; };
    const Case cases[] = {
        {"no options", [](ZolvOptions&) {}, 60},
        {"an executable and an engine only", [](ZolvOptions& o) { o.elfPath = "x.elf"; o.hasCpu = true; }, 60},
        {"headless", [](ZolvOptions& o) { o.headless = true; }, 0},
        {"an instruction limit", [](ZolvOptions& o) { o.hasMaxInstructions = true; }, 0},
        {"a frame limit", [](ZolvOptions& o) { o.hasMaxFrames = true; }, 0},
        {"a snapshot", [](ZolvOptions& o) { o.snapshotPath = "s.bmp"; }, 0},
        {"a register dump", [](ZolvOptions& o) { o.dumpRegisters = true; }, 0},
        {"a memory dump", [](ZolvOptions& o) { o.memoryDumps.push_back({0, 4, "m.bin"}); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ZolvOptions options;
        c.set(options);
        EXPECT_EQ(ZolvFrameRateLimit(options, 60), c.want);
        EXPECT_EQ(ZolvFrameRateLimit(options, 0), 0u);
    }
    // The start-up hook hands the limit to the frame pacing.
    const ZolvOptions saved = zolvOptions;
    const uint32_t savedRate = zolvFrameRate;
    zolvOptions = ZolvOptions{};
    zolvFrameRate = 60;
    ZolvCommandLineAfterConfig(1);
    EXPECT_EQ(gsFrameRateLimit, 60u);
    zolvOptions.headless = zolvOptions.any = true;
    ZolvCommandLineAfterConfig(1);
    EXPECT_EQ(gsFrameRateLimit, 0u);
    // A plain TEST has no TearDown, so these two globals are put back by hand.
    zolvOptions = saved;
    zolvFrameRate = savedRate;
}
