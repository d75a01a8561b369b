// The log's pause line, driven through the run procedure with real decoded
// words, the log read back from what reaches the services record.
#include <gtest/gtest.h>
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>
#include "cpu/jit/jit.h"
#include "cpu/pause.h"
#include "cpu/r5900.h"
#include "gui/tagui.h"
#include "memory/r5900_memory.h"
#include "support/program_range.h"
#include "memory/services.h"
#include "shell/zolv.h"
#include "shell/zolv_config.h"
#include "shell/zolv_pause_line.h"
#include "support/capture.h"

namespace {

constexpr uint32_t kPc = 0x00100040;

std::vector<std::string> logged;
void keepLine(const char* text) { logged.push_back(text); }

void noDma() {}
void noFrames() {}
void noHandler() {}
void refuseFromBelow() { Services.pauseForAccess(0x10003000); }

SDL_Event key(Uint8 type, SDLKey sym) {
    SDL_Event e{};
    e.type = type;
    e.key.type = type;
    e.key.keysym.sym = sym;
    return e;
}

// What the line must say after the turn: pc and the count as the turn left them.
std::string expectedLine(const std::string& why) {
    char facts[96];
    snprintf(facts, sizeof facts, " at pc 0x%8.8llx after %llu instructions", (unsigned long long)MipsCpu.pc,
             (unsigned long long)MipsCpu.instructionCount);
    return "R5900: " + why + facts;
}

class PauseLineTest : public ::testing::Test {
protected:
    ZolvRunCalls savedCalls = zolvRunCalls;
    MipsCpuRecord savedCpu = MipsCpu;
    uint8_t savedEngine = zolvCpuEngine;
    uint8_t savedTrace = debug_op;

    void SetUp() override {
        ASSERT_TRUE(MipsMemoryAlloc());
        SetUpTestPanes();
        Services.log = keepLine;
        logged.clear();
        MipsCpu = MipsCpuRecord{};
        MipsCpuClearPause();
        ZolvForgetLoggedPause();
        zolvProgramEnded = 0;
        zolvRunCalls.dmaUpdate = noDma;
        zolvRunCalls.gsUpdate = noFrames;
        zolvRunCalls.handlerReturn = noHandler;
        zolvCpuEngine = ZOLV_CPU_INTERPRETER;
        debug_op = 0;
        ZolvGUI.IdleProc = taGUI_ZolvProc;
    }
    void TearDown() override {
        FreeAllMemory();
        zolvRunCalls = savedCalls;
        MipsCpu = savedCpu;
        zolvCpuEngine = savedEngine;
        debug_op = savedTrace;
        zolvProgramEnded = 0;
        SetUpTestPanes();
    }

    // The words at kPc are the program; pc at the first, the CPU running.
    static void program(const std::vector<uint32_t>& words) {
        uint32_t a = kPc;
        for (uint32_t w : words) {
            memcpy(MipsMemory + (a & 0x1FFFFFF), &w, 4);
            a += 4;
        }
        SetProgramRange(kPc, a);
        MipsCpu.pc = kPc;
        MipsCpu.instructionCount = 0;
        MipsCpuPrefetchOpcode();
        MipsCpu.runMode = 0;
    }
};

}  // namespace

TEST_F(PauseLineTest, EachKindOfPauseGetsOneLineWithItsPcAndCount) {
    struct Case { const char* what; std::vector<uint32_t> words; uint64_t v1, a0; const char* why; };
    const Case cases[] = {
        {"Exit call", {0x00000000, 0x0000000C}, 4, 3, "Exit kernel call with status 3"},
        {"unassigned kernel call", {0x0000000C}, 26, 0, "unassigned kernel call 26 (0x1a)"},
        {"pausing kernel call", {0x0000000C}, 6, 0, "kernel call SYSCALL_LoadPS2Exe (6) paused"},
        {"unassigned instruction", {0x4C000000}, 0, 0, "unassigned instruction NI (word 0x4c000000)"},
        {"pause stub", {0x48000000}, 0, 0, "instruction COP2 not executed (pause stub, word 0x48000000)"},
        {"trap (teq zero,zero)", {0x00000034}, 0, 0, "trap TEQ (word 0x00000034)"},
        {"breakpoint (break 7)", {0x000001CD}, 0, 0, "breakpoint BREAK code 7 (word 0x000001cd)"},
        {"refused load (lw v0,16(zero))", {0x8C020010}, 0, 0,
         "paused by the instruction at 0x00100040 (the log tells why)"},
        // j 0x03000000, beyond main RAM, with a nop in its slot.
        {"leaving guest memory", {0x08C00000, 0x00000000}, 0, 0, "paused outside guest memory"},
    };
    std::vector<uint8_t> engines = {ZOLV_CPU_INTERPRETER};
    if (JitBuilt()) engines.push_back(ZOLV_CPU_RECOMPILER);
    for (const uint8_t engine : engines) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + " on the " + ZolvCpuEngineName(engine));
            zolvCpuEngine = engine;
            logged.clear();
            program(c.words);
            MipsCpu.gpr[3].lo = c.v1;
            MipsCpu.gpr[4].lo = c.a0;
            taGUI_ZolvProc();
            ASSERT_EQ(MipsCpu.runMode, 1);
            // The refused load has its own line first, from the memory.
            ASSERT_FALSE(logged.empty());
            EXPECT_EQ(logged.back(), expectedLine(c.why));
            EXPECT_EQ(std::count(logged.begin(), logged.end(), expectedLine(c.why)), 1);
            EXPECT_GT(MipsCpu.instructionCount, 0u);
            // A paused CPU's later turns add nothing.
            const size_t before = logged.size();
            taGUI_ZolvProc();
            taGUI_ZolvProc();
            EXPECT_EQ(logged.size(), before);
            ZolvForgetLoggedPause();
            MipsCpuClearPause();
        }
    }
}

// A pause made below the CPU while DMA runs (through the services record)
// is written at the end of the same turn; a pause the user asked for (F1) or
// a step that pauses nothing writes none.
TEST_F(PauseLineTest, PausesFromBelowGetTheirLineAndTheUsersOwnNone) {
    program({0x00000000, 0x1000FFFF, 0x00000000});   // nop; b .-0; nop
    zolvRunCalls.dmaUpdate = refuseFromBelow;
    taGUI_ZolvProc();
    ASSERT_EQ(logged.size(), 1u);
    char at[16];
    snprintf(at, sizeof at, "%8.8llx", (unsigned long long)MipsPause.pc);
    EXPECT_EQ(logged[0], expectedLine(std::string("paused by the instruction at 0x") + at + " (the log tells why)"));

    zolvRunCalls.dmaUpdate = noDma;
    logged.clear();
    MipsCpu.runMode = 0;
    taGUI_ZolvProc();
    SDL_Event f1 = key(SDL_KEYDOWN, SDLK_F1);
    FilterEvents(&f1);
    EXPECT_EQ(MipsCpu.runMode, 1);
    taGUI_ZolvProc();
    SDL_Event f5 = key(SDL_KEYUP, SDLK_F5);
    FilterEvents(&f5);
    taGUI_ZolvProc();
    EXPECT_EQ(MipsCpu.runMode, 1);
    EXPECT_TRUE(logged.empty()) << logged.front();
}

// After the Exit call, F2 and F5 say there is nothing left to run and leave
// the CPU paused; after any other pause they run it again, and the pause
// that follows gets a line of its own.
TEST_F(PauseLineTest, KeysAfterAnExitSayThereIsNothingLeftToRun) {
    program({0x4C000000});
    taGUI_ZolvProc();
    ASSERT_EQ(logged.size(), 1u);
    SDL_Event f2 = key(SDL_KEYDOWN, SDLK_F2);
    FilterEvents(&f2);
    EXPECT_EQ(MipsCpu.runMode, 0) << "an unassigned word may be run again";
    taGUI_ZolvProc();
    EXPECT_EQ(logged.size(), 2u) << "its pause again, with its own line";

    logged.clear();
    program({0x0000000C});
    MipsCpu.gpr[3].lo = 4;
    MipsCpu.gpr[4].lo = 0;
    taGUI_ZolvProc();
    ASSERT_EQ(logged.size(), 1u);
    EXPECT_EQ(logged[0], expectedLine("Exit kernel call with status 0"));
    const uint64_t count = MipsCpu.instructionCount;
    SDL_Event f5 = key(SDL_KEYUP, SDLK_F5);
    for (SDL_Event* e : {&f2, &f5}) {
        logged.clear();
        FilterEvents(e);
        EXPECT_EQ(MipsCpu.runMode, 1);
        taGUI_ZolvProc();
        ASSERT_EQ(logged.size(), 1u);
        EXPECT_EQ(logged[0], "R5900: the program has ended, nothing left to run");
    }
    EXPECT_EQ(MipsCpu.instructionCount, count) << "nothing ran";
}
