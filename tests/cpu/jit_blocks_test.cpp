// The recompiler at the edges of its blocks: each program runs a number of
// steps in the interpreter and, from the same state, in the recompiler; the
// CPU record, the program's memory, the pause record and standard output
// must come out the same, and the case's own expectation must hold.
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>
#include "cpu/jit/jit.h"
#include "cpu/pause.h"
#include "cpu_fixture.h"
#include "memory/code_watch.h"
#include "engine_steps.h"
#include "support/program_range.h"

namespace {

using namespace enc;

constexpr uint32_t kWindow = 0x3000;   // the part of main RAM the programs touch

struct Outcome {
    MipsCpuRecord cpu;
    MipsPauseRecord pause;
    std::vector<uint8_t> ram;
    std::string out;
    uint64_t interpretedSteps;   // of those steps, how many the recompiler left to the stepper
    uint64_t executorCalls;      // executors translated code called
};

// Runs `steps` steps on one engine from `cpu` and `ram`, with standard
// output caught.
Outcome runOn(bool recompiler, uint32_t steps, const MipsCpuRecord& cpu, const std::vector<uint8_t>& ram) {
    std::memcpy(&MipsCpu, &cpu, sizeof cpu);
    std::memcpy(MipsMemory + kProgram, ram.data(), ram.size());
    // Words an earlier run rewrote are put back as a loader would: without
    // the stale-word message, their translations and records made afresh.
    for (uint32_t k = 0; k < kWindow / 4; ++k) {
        DecodedInstruction& d = MipsCpu.decodedTable[k];
        uint32_t word;
        std::memcpy(&word, MipsMemory + kProgram + 4 * k, 4);
        if (d.word == word) continue;
        if (MipsCodeWritten) MipsCodeWritten(kProgram + 4 * k, 4);
        MipsCpuDecodeRecord(d, word);
    }
    MipsCpuClearPause();
    const uint64_t interpretedBefore = JitGetStats().interpretedSteps;
    const uint64_t callsBefore = JitGetStats().executorCalls;
    const std::string printed = StepsPrinting(recompiler, steps);
    Outcome o;
    std::memcpy(&o.cpu, &MipsCpu, sizeof MipsCpu);
    o.pause = MipsPause;
    o.ram.assign(MipsMemory + kProgram, MipsMemory + kProgram + kWindow);
    o.out = printed;
    o.interpretedSteps = JitGetStats().interpretedSteps - interpretedBefore;
    o.executorCalls = JitGetStats().executorCalls - callsBefore;
    return o;
}

size_t count(const std::string& text, const std::string& what) {
    size_t n = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
    return n;
}

// The word a test program left at this offset of the window.
uint32_t wordAt(const Outcome& o, size_t offset) {
    uint32_t w;
    std::memcpy(&w, &o.ram[offset], 4);
    return w;
}

// How often a rewritten word was decoded again (the message comes once per
// rewriting, when the word next runs).
size_t staleRuns(const Outcome& o) { return count(o.out, "Error : IndexPrefetch NOT CORRECT"); }

struct EdgeCase {
    const char* what;
    uint32_t at;                        // where the words go
    std::vector<uint32_t> words;
    uint32_t steps;
    std::function<void(const Outcome&)> expect;
    // The batch is run this often on the recompiler from the same start
    // (each run compared): a batch end that comes back is translated.
    uint32_t runs = 1;
    // Steps the last of those runs may leave to the stepper (-1: any).
    int64_t interpretedAtLast = -1;
    // Executors the last run's translated code may call (-1: any): 0 where
    // every word is translated.
    int64_t executorCallsAtLast = -1;
};

constexpr uint32_t ADDIU = 9, ANDI = 12, ORI = 13, LUI = 15, LW = 35, SW = 43, BEQ = 4, BNEL = 21, J = 2;
constexpr uint32_t BNE = 5, DSLLV = 20, MULT = 24, MFLO = 18, ADDU = 33, OR = 37, JAL = 3, JR = 8, DADDIU = 25;
constexpr uint32_t SD = 63, SLTI = 10, SLTIU = 11, SLL = 0, SLT = 42, SLTU = 43, MFHI = 16, MULTU = 25;
constexpr uint32_t DSLL = 56, DSLL32 = 60, DSRL32 = 62, DADDU = 45;
constexpr uint32_t NOR = 39, DADD = 44, DSUB = 46, DADDI = 24, ADDI = 8, DSRA = 59, DSRAV = 23, MTHI = 17, MTLO = 19;
constexpr uint32_t DIV = 26, DIVU = 27, BGTZL = 23, BLEZL = 22, BEQL = 20;
constexpr uint32_t TGE = 48, TGEU = 49, TLT = 50, TLTU = 51, TEQ = 52, TNE = 54;
constexpr uint32_t TGEI = 8, TGEIU = 9, TLTI = 10, TLTIU = 11, TEQI = 12, TNEI = 14, BLTZL = 2, BGEZL = 3;
constexpr uint32_t COP1 = 17, MFC1 = 0, MTC1 = 4, SYNCW = 15;
constexpr uint32_t LWL = 34, LWR = 38, LDL = 26, LDR = 27, SWL = 42, SWR = 46, SDL = 44, SDR = 45;
constexpr uint32_t LWC1 = 49, SWC1 = 57, LD = 55, LQ = 30, SQ = 31;
// The division check a compiler puts after DIV: TEQ rt, r0 with code 7.
constexpr uint32_t DivCheck(uint32_t rt) { return R(TEQ, rt, 0, 0, 7); }
constexpr uint32_t Cop1(uint32_t fmt, uint32_t rt, uint32_t fs) { return (COP1 << 26) | (fmt << 21) | (rt << 16) | (fs << 11); }
constexpr uint64_t kWrapped = 0xFFFFFFFF80000000ull;   // 0x7FFFFFFF + 1 as a 32-bit sum
constexpr uint32_t kRepeatRuns = JIT_COUNTDOWN_SIGHTINGS + 2;   // enough for a batch end to run translated
constexpr uint32_t BREAKW = 0x0000000D;

void expectSame(const Outcome& recompiled, const Outcome& interpreted) {
    EXPECT_EQ(recompiled.cpu.pc, interpreted.cpu.pc);
    EXPECT_EQ(recompiled.cpu.instructionCount, interpreted.cpu.instructionCount);
    for (int r = 0; r < 34; ++r) EXPECT_EQ(recompiled.cpu.gpr[r].lo, interpreted.cpu.gpr[r].lo) << "gpr " << r;
    EXPECT_EQ(std::memcmp(&recompiled.cpu, &interpreted.cpu, sizeof interpreted.cpu), 0) << "CPU record";
    EXPECT_EQ(recompiled.ram, interpreted.ram);
    EXPECT_EQ(recompiled.pause.kind, interpreted.pause.kind);
    EXPECT_EQ(recompiled.pause.pc, interpreted.pause.pc);
    EXPECT_EQ(recompiled.out, interpreted.out);
}

// Two blocks jumping to each other, each leaving registers it wrote in host
// registers for the other: three steps each (two words, the jump with its
// slot). The batch of `steps` ends where the case says.
EdgeCase twoBlocks(uint32_t steps, const char* what) {
    return {what,
            kProgram,
            {I(ADDIU, 1, 1, 1), I(ADDIU, 2, 2, 2), Jump(J, kProgram + 16), I(ADDIU, 3, 3, 3), I(ADDIU, 1, 1, 5),
             I(ADDIU, 1, 4, 1), Jump(J, kProgram), I(ADDIU, 5, 5, 1)},
            steps,
            [steps](const Outcome& o) {
                const uint32_t passes = steps / 6, rest = steps % 6;
                EXPECT_EQ(o.cpu.gpr[1].lo, 6u * passes + (rest >= 1) + 5 * (rest >= 4));
                EXPECT_EQ(o.cpu.gpr[3].lo, 3u * (passes + (rest >= 3)));
                EXPECT_EQ(o.cpu.gpr[5].lo, passes);
            },
            kRepeatRuns};
}

// A self-loop of `passes` passes counting in r1: each pass adds 3 to r2 and 1
// to r3 (the slot), and r4 takes r2 once the loop is left. Its passes after
// the first run four a round, so the pass count picks the one it leaves from.
EdgeCase countedLoop(uint32_t passes, const char* what) {
    return {what,
            kProgram,
            {I(ADDIU, 0, 1, passes), I(ADDIU, 2, 2, 3), I(ADDIU, 1, 1, 0xFFFF),
             I(BNE, 1, 0, Off(kProgram + 12, kProgram + 4)), I(ADDIU, 3, 3, 1), I(ADDIU, 2, 4, 0),
             I(BEQ, 0, 0, Off(kProgram + 24, kProgram + 24)), NOPW},
            200,
            [passes](const Outcome& o) {
                EXPECT_EQ(o.cpu.gpr[2].lo, 3u * passes);
                EXPECT_EQ(o.cpu.gpr[3].lo, passes);
                EXPECT_EQ(o.cpu.gpr[4].lo, 3u * passes);
            }};
}

// A trap whose condition holds (r1 = -1, r2 = 1 at hand) after three passes
// of a loop that does not reach it: it pauses on itself, as the only
// executor translated code calls.
EdgeCase trapTaken(uint32_t trap, const char* what) {
    return {what,
            kProgram,
            {I(ADDIU, 0, 1, 0xFFFF), I(ADDIU, 0, 2, 1), I(ADDIU, 3, 3, 1), I(SLTI, 3, 4, 3),
             I(BNE, 4, 0, Off(kProgram + 16, kProgram + 8)), NOPW, trap, I(ADDIU, 5, 5, 1), Jump(J, kProgram), NOPW},
            200,
            [](const Outcome& o) {
                EXPECT_EQ(o.cpu.runMode, 1);
                EXPECT_EQ(o.pause.kind, PauseKind::Trap);
                EXPECT_EQ(o.pause.pc, kProgram + 24);
                EXPECT_EQ(o.cpu.pc, kProgram + 24);
                EXPECT_EQ(o.cpu.gpr[3].lo, 3u);
                EXPECT_EQ(o.cpu.gpr[5].lo, 0u);
            },
            kRepeatRuns,
            -1,
            1};
}

// r1 = 0x123456780000DEF0, an upper word not uniform, in four words.
const std::vector<uint32_t> kLooseR1 = {I(LUI, 0, 1, 0x1234), I(ORI, 1, 1, 0x5678), R(DSLL32, 0, 1, 1, 0),
                                        I(ORI, 1, 1, 0xDEF0)};

// An unaligned access refused (r21 = 0x02000000, just past main RAM's end)
// after three passes of a loop that does not reach it.
EdgeCase partRefused(uint32_t access, const char* what) {
    return {what,
            kProgram,
            {I(LUI, 0, 21, 0x0200), I(ADDIU, 0, 2, 7), I(ADDIU, 3, 3, 1), I(SLTI, 3, 4, 3),
             I(BNE, 4, 0, Off(kProgram + 16, kProgram + 8)), NOPW, access, I(ADDIU, 5, 5, 1), Jump(J, kProgram), NOPW},
            200,
            [](const Outcome& o) {
                EXPECT_EQ(o.pause.kind, PauseKind::RefusedAccess);
                EXPECT_EQ(o.pause.pc, kProgram + 24);
                EXPECT_EQ(o.cpu.pc, kProgram + 24);
                EXPECT_EQ(o.cpu.gpr[2].lo, 7u);   // a load merges nothing
                EXPECT_EQ(o.cpu.gpr[5].lo, 0u);
            },
            kRepeatRuns,
            -1,
            1};
}

std::vector<uint32_t> joined(std::vector<uint32_t> a, const std::vector<uint32_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

class JitBlockEdges : public CpuTest {};

TEST_F(JitBlockEdges, BothEnginesAgree) {
    if (!JitBuilt()) GTEST_SKIP() << "this build has no recompiler";
    std::vector<EdgeCase> cases = {
        {"NOR and the 64-bit forms on upper words not uniform, loose and sign-extended, r0 as destination",
         kProgram,
         {// r1 = 0x123456789ABCDEF0, r3 = 0x0000000080000000, r15 = 0xFFFFFFFF80000005 (narrow)
          I(LUI, 0, 1, 0x1234), I(ORI, 1, 1, 0x5678), R(DSLL32, 0, 1, 1, 0), I(LUI, 0, 2, 0x9ABC),
          I(ORI, 2, 2, 0xDEF0), R(DSLL32, 0, 2, 2, 0), R(DSRL32, 0, 2, 2, 0), R(OR, 1, 2, 1), I(LUI, 0, 3, 0x8000),
          R(DSLL32, 0, 3, 3, 0), R(DSRL32, 0, 3, 3, 0), R(ADDU, 3, 0, 15), I(ADDIU, 15, 15, 5),
          R(NOR, 1, 3, 4), R(NOR, 3, 0, 5), R(NOR, 1, 1, 0), R(NOR, 15, 15, 16), R(NOR, 15, 3, 17), R(NOR, 0, 0, 18),
          R(DADD, 1, 3, 6), R(DSUB, 3, 1, 7), I(DADDI, 1, 8, 0xFFFB), R(DSRA, 0, 1, 9, 4), R(DSRA, 0, 15, 19, 31),
          I(ADDIU, 0, 11, 36), R(DSLLV, 11, 1, 10), R(DSRAV, 11, 1, 12), R(DSRAV, 11, 15, 20), R(DADD, 0, 0, 0),
          R(MTHI, 1, 0, 0), R(MTLO, 15, 0, 0), R(MFHI, 0, 0, 13), R(MFLO, 0, 0, 14), R(MTHI, 0, 0, 0),
          R(MFHI, 0, 0, 21), I(ADDI, 15, 22, 0xFFFF), I(ADDI, 15, 0, 1), I(ADDI, 1, 23, 1), R(NOR, 22, 22, 24),
          Cop1(MTC1, 1, 5), Cop1(MFC1, 25, 5), R(SYNCW, 0, 0, 0), Jump(J, kProgram + 52), NOPW},
         300,
         [](const Outcome& o) {
             const uint64_t r1 = 0x123456789ABCDEF0ull, r3 = 0x80000000ull, r15 = 0xFFFFFFFF80000005ull;
             EXPECT_EQ(o.cpu.gpr[4].lo, ~(r1 | r3));
             EXPECT_EQ(o.cpu.gpr[5].lo, ~r3);
             EXPECT_EQ(o.cpu.gpr[0].lo, 0u);
             EXPECT_EQ(o.cpu.gpr[16].lo, ~r15);
             EXPECT_EQ(o.cpu.gpr[17].lo, ~(r15 | r3));
             EXPECT_EQ(o.cpu.gpr[18].lo, ~0ull);
             EXPECT_EQ(o.cpu.gpr[6].lo, r1 + r3);
             EXPECT_EQ(o.cpu.gpr[7].lo, r3 - r1);
             EXPECT_EQ(o.cpu.gpr[8].lo, r1 - 5);
             EXPECT_EQ(o.cpu.gpr[9].lo, uint64_t(int64_t(r1) >> 4));
             EXPECT_EQ(o.cpu.gpr[19].lo, ~0ull);
             EXPECT_EQ(o.cpu.gpr[10].lo, r1 << 36);
             EXPECT_EQ(o.cpu.gpr[12].lo, uint64_t(int64_t(r1) >> 36));
             EXPECT_EQ(o.cpu.gpr[20].lo, ~0ull);
             EXPECT_EQ(o.cpu.gpr[13].lo, r1);
             EXPECT_EQ(o.cpu.gpr[14].lo, r15);
             EXPECT_EQ(o.cpu.gpr[GPR_LO].lo, r15);
             EXPECT_EQ(o.cpu.gpr[21].lo, 0u);
             EXPECT_EQ(o.cpu.gpr[22].lo, r15 - 1);   // ADDI's immediate sign-extended
             EXPECT_EQ(o.cpu.gpr[23].lo, 0u);        // r1 fails the word test
             EXPECT_EQ(o.cpu.gpr[24].lo, ~(r15 - 1));
             EXPECT_EQ(o.cpu.fpr[5].lo, 0x9ABCDEF0ull);
             EXPECT_EQ(o.cpu.gpr[25].lo, 0xFFFFFFFF9ABCDEF0ull);
         },
         kRepeatRuns, -1, 0},
        {"likely branches taken and not taken in loops: the slot runs only when taken",
         kProgram,
         {I(ADDIU, 0, 1, 5), I(ADDIU, 1, 1, 0xFFFF), I(BGTZL, 1, 0, Off(kProgram + 8, kProgram + 4)),
          I(ADDIU, 2, 2, 1), I(ADDIU, 0, 4, 3), I(ADDIU, 4, 4, 0xFFFF), Regimm(BGEZL, 4, Off(kProgram + 24, kProgram + 20)),
          I(ADDIU, 5, 5, 1), I(ADDIU, 3, 3, 1), Jump(J, kProgram), NOPW},
         440,
         [](const Outcome& o) {
             // 22 steps a pass. BGTZL is taken four times a pass, its slot
             // with it; BGEZL (r4 = 2, 1, 0, -1) three times.
             EXPECT_EQ(o.cpu.gpr[3].lo, 20u);
             EXPECT_EQ(o.cpu.gpr[2].lo, 80u);
             EXPECT_EQ(o.cpu.gpr[5].lo, 60u);
         },
         kRepeatRuns, -1, 0},
        {"likely branches on 64-bit values whose low word alone would say otherwise",
         kProgram,
         {I(ADDIU, 0, 1, 1), R(DSLL32, 0, 1, 1, 0), I(LUI, 0, 6, 0x8000), R(DSLL32, 0, 6, 6, 0),
          R(DSRL32, 0, 6, 6, 0), I(BGTZL, 1, 0, Off(kProgram + 20, kProgram + 32)), I(ADDIU, 2, 2, 1),
          I(ADDIU, 7, 7, 1), I(BLEZL, 6, 0, Off(kProgram + 32, kProgram + 40)), I(ADDIU, 8, 8, 1),
          Regimm(BLTZL, 6, Off(kProgram + 40, kProgram + 48)), I(ADDIU, 9, 9, 1),
          I(BEQL, 1, 0, Off(kProgram + 48, kProgram + 56)), I(ADDIU, 10, 10, 1), I(ADDIU, 3, 3, 1),
          Jump(J, kProgram), NOPW},
         330,
         [](const Outcome& o) {
             // r1 = 1 << 32 is positive, r6 = 0x80000000 too; r1 is not r0.
             // 11 steps a pass.
             EXPECT_EQ(o.cpu.gpr[3].lo, 30u);
             EXPECT_EQ(o.cpu.gpr[2].lo, 30u);
             EXPECT_EQ(o.cpu.gpr[7].lo, 0u);
             EXPECT_EQ(o.cpu.gpr[8].lo, 0u);
             EXPECT_EQ(o.cpu.gpr[9].lo, 0u);
             EXPECT_EQ(o.cpu.gpr[10].lo, 0u);
         },
         kRepeatRuns, -1, 0},
        {"division checks not taken in a loop, then a trap taken: pc stays on it",
         kProgram,
         {I(ADDIU, 0, 1, 7), I(ADDIU, 0, 2, 3), R(DIV, 1, 2, 0), DivCheck(2), R(MFLO, 0, 0, 3), R(DIVU, 1, 2, 0),
          DivCheck(2), R(MFHI, 0, 0, 6), I(ADDIU, 4, 4, 1), I(SLTI, 4, 5, 10),
          I(BNE, 5, 0, Off(kProgram + 40, kProgram + 8)), NOPW, R(TEQ, 4, 4, 0), I(ADDIU, 7, 7, 1),
          Jump(J, kProgram), NOPW},
         1000,
         [](const Outcome& o) {
             EXPECT_EQ(o.cpu.gpr[3].lo, 2u);
             EXPECT_EQ(o.cpu.gpr[6].lo, 1u);
             EXPECT_EQ(o.cpu.gpr[4].lo, 10u);
             EXPECT_EQ(o.cpu.gpr[7].lo, 0u);
             EXPECT_EQ(o.cpu.runMode, 1);
             EXPECT_EQ(o.pause.kind, PauseKind::Trap);
             EXPECT_EQ(o.pause.pc, kProgram + 48);
             EXPECT_EQ(o.cpu.pc, kProgram + 48);
         },
         kRepeatRuns, -1, 1},
        {"traps compare all 64 bits: none of these holds, though their low words alone would say so",
         kProgram,
         {I(ADDIU, 0, 1, 1), R(DSLL32, 0, 1, 1, 0), I(ADDIU, 0, 2, 1), I(LUI, 0, 6, 0x8000), R(DSLL32, 0, 6, 6, 0),
          R(DSRL32, 0, 6, 6, 0), R(TLT, 1, 2, 0), R(TLTU, 1, 2, 0), R(TGE, 2, 1, 0), R(TGEU, 2, 1, 0),
          R(TEQ, 1, 0, 0), R(TNE, 1, 1, 0), R(TLT, 6, 0, 0), R(TGEU, 0, 6, 0), Regimm(TEQI, 1, 0),
          Regimm(TNEI, 0, 0), Regimm(TLTI, 1, 1), Regimm(TLTIU, 1, 1), Regimm(TGEI, 2, 2), Regimm(TGEIU, 6, 0xFFFF),
          Regimm(TLTI, 6, 0), Regimm(TEQI, 6, 0x8000), I(ADDIU, 3, 3, 1), Jump(J, kProgram + 24), NOPW},
         500,
         [](const Outcome& o) {
             EXPECT_EQ(o.cpu.runMode, 0);
             EXPECT_EQ(o.pause.kind, PauseKind::None);
             EXPECT_GT(o.cpu.gpr[3].lo, 10u);
         },
         kRepeatRuns, -1, 0},
        trapTaken(R(TGE, 2, 1, 0), "TGE taken: 1 >= -1"),
        trapTaken(R(TGEU, 1, 2, 0), "TGEU taken: all ones >= 1"),
        trapTaken(R(TLT, 1, 2, 0), "TLT taken: -1 < 1"),
        trapTaken(R(TLTU, 2, 1, 0), "TLTU taken: 1 < all ones"),
        trapTaken(R(TEQ, 2, 2, 0), "TEQ taken on one register"),
        trapTaken(R(TNE, 1, 2, 0), "TNE taken"),
        trapTaken(Regimm(TGEI, 2, 1), "TGEI taken: 1 >= 1"),
        trapTaken(Regimm(TGEIU, 1, 0xFFFF), "TGEIU taken: all ones >= the immediate's all ones"),
        trapTaken(Regimm(TLTI, 1, 0), "TLTI taken: -1 < 0"),
        trapTaken(Regimm(TLTIU, 2, 0xFFFF), "TLTIU taken: 1 < all ones"),
        trapTaken(Regimm(TEQI, 1, 0xFFFF), "TEQI taken: -1 == the immediate sign-extended"),
        trapTaken(Regimm(TNEI, 2, 0), "TNEI taken"),
        {"a trap taken in a delay slot: the batch ends there, pc back on the branch",
         kProgram,
         {I(ADDIU, 1, 1, 1), I(BEQ, 0, 0, Off(kProgram + 4, kProgram + 16)), Regimm(TGEI, 1, 1), NOPW,
          I(ADDIU, 5, 5, 1), Jump(J, kProgram + 16), NOPW},
         100,
         [](const Outcome& o) {
             EXPECT_EQ(o.pause.kind, PauseKind::Trap);
             EXPECT_EQ(o.pause.pc, kProgram + 8);
             EXPECT_EQ(o.cpu.pc, kProgram + 4);
             EXPECT_EQ(o.cpu.instructionCount, 3u);
             EXPECT_EQ(o.cpu.gpr[5].lo, 0u);
         },
         kRepeatRuns},
        {"unaligned loads at every alignment, merging into upper words not uniform, r0 as destination",
         kProgram,
         joined(kLooseR1,
                {// 16 bytes 0x11, 0x22, ... 0xFF, 0x00 at r20 = kProgram + 0x800
                 I(LUI, 0, 20, 0x0010), I(ORI, 20, 20, 0x800), I(LUI, 0, 9, 0x4433), I(ORI, 9, 9, 0x2211),
                 I(SW, 20, 9, 0), I(LUI, 0, 9, 0x8877), I(ORI, 9, 9, 0x6655), I(SW, 20, 9, 4), I(LUI, 0, 9, 0xCCBB),
                 I(ORI, 9, 9, 0xAA99), I(SW, 20, 9, 8), I(LUI, 0, 9, 0x00FF), I(ORI, 9, 9, 0xEEDD), I(SW, 20, 9, 12),
                 // the loop: each pass starts every destination from r1
                 R(OR, 1, 0, 2), R(OR, 1, 0, 3), R(OR, 1, 0, 4), R(OR, 1, 0, 5), R(OR, 1, 0, 6), R(OR, 1, 0, 7),
                 R(OR, 1, 0, 8), R(OR, 1, 0, 9), R(OR, 1, 0, 10), R(OR, 1, 0, 11),
                 I(LWL, 20, 2, 3), I(LWR, 20, 2, 0), I(LWL, 20, 3, 4), I(LWR, 20, 3, 1), I(LWL, 20, 4, 5),
                 I(LWR, 20, 4, 2), I(LWL, 20, 5, 6), I(LWR, 20, 5, 3), I(LWR, 20, 6, 1), I(LWL, 20, 7, 2),
                 I(LDL, 20, 8, 10), I(LDR, 20, 8, 3), I(LDL, 20, 9, 15), I(LDR, 20, 9, 8), I(LDR, 20, 10, 5),
                 I(LDL, 20, 11, 2), I(LWL, 20, 0, 1), I(LWR, 20, 0, 2), I(LDL, 20, 0, 3), I(LDR, 20, 0, 4),
                 R(ADDU, 6, 0, 12), R(ADDU, 7, 0, 13), I(LWR, 20, 14, 0), I(LWR, 20, 14, 2), R(ADDU, 14, 0, 15),
                 I(LWC1, 20, 3, 1), Cop1(MFC1, 16, 3), Jump(J, kProgram + 72), NOPW}),
         500,
         [](const Outcome& o) {
             EXPECT_EQ(o.cpu.gpr[2].lo, 0x44332211u);
             EXPECT_EQ(o.cpu.gpr[3].lo, 0x55443322u);
             EXPECT_EQ(o.cpu.gpr[4].lo, 0x66554433u);
             EXPECT_EQ(o.cpu.gpr[5].lo, 0x77665544u);
             EXPECT_EQ(o.cpu.gpr[6].lo, 0x1234567800443322ull);   // LWR keeps the upper word
             EXPECT_EQ(o.cpu.gpr[7].lo, 0x332211F0u);             // LWL sign-extends
             EXPECT_EQ(o.cpu.gpr[8].lo, 0xBBAA998877665544ull);
             EXPECT_EQ(o.cpu.gpr[9].lo, 0x00FFEEDDCCBBAA99ull);
             EXPECT_EQ(o.cpu.gpr[0].lo, 0u);
             EXPECT_EQ(o.cpu.gpr[12].lo, 0u);   // r6 fails ADDU's word test
             EXPECT_EQ(o.cpu.gpr[16].lo, 0x55443322u);
         },
         kRepeatRuns, -1, 0},
        {"unaligned stores at every alignment, r0 stored, the pairs a compiler makes",
         kProgram,
         joined(kLooseR1,
                {I(LUI, 0, 20, 0x0010), I(ORI, 20, 20, 0x800), I(LUI, 0, 2, 0x8877), I(ORI, 2, 2, 0x6655),
                 I(SWR, 20, 2, 0x41), I(SWL, 20, 2, 0x44), I(SDR, 20, 1, 0x53), I(SDL, 20, 1, 0x5A),
                 I(SWL, 20, 2, 0x60), I(SWL, 20, 2, 0x65), I(SWL, 20, 2, 0x6A), I(SWL, 20, 2, 0x6F),
                 I(SWR, 20, 2, 0x70), I(SWR, 20, 2, 0x75), I(SWR, 20, 2, 0x7A), I(SWR, 20, 2, 0x7F),
                 I(SDL, 20, 1, 0x80), I(SDL, 20, 1, 0x8B), I(SDL, 20, 1, 0x96), I(SDL, 20, 1, 0xA7),
                 I(SDR, 20, 1, 0xB0), I(SDR, 20, 1, 0xC3), I(SDR, 20, 1, 0xD5), I(SDR, 20, 1, 0xEF),
                 I(SWL, 20, 0, 0xF1), I(SDR, 20, 0, 0xF9), I(LW, 20, 3, 0x40), I(LW, 20, 4, 0x44), I(LD, 20, 5, 0x50),
                 I(LD, 20, 6, 0x58), Cop1(MTC1, 2, 7), I(SWC1, 20, 7, 0x101), I(ADDIU, 2, 2, 1), I(ADDIU, 1, 1, 1),
                 Jump(J, kProgram + 32), NOPW}),
         8 + 9 * 31,
         [](const Outcome& o) {
             // Nine passes of 31 steps. The pairs put the whole register at
             // 0x841 and 0x853.
             uint32_t w;
             std::memcpy(&w, &o.ram[0x841], 4);
             EXPECT_EQ(w, uint32_t(o.cpu.gpr[2].lo - 1));
             uint64_t dw;
             std::memcpy(&dw, &o.ram[0x853], 8);
             EXPECT_EQ(dw, o.cpu.gpr[1].lo);   // r1 fails ADDIU's word test
             std::memcpy(&w, &o.ram[0x901], 4);
             EXPECT_EQ(w, uint32_t(o.cpu.gpr[2].lo - 1));
         },
         kRepeatRuns, -1, 0},
        {"unaligned accesses at the end of main RAM, through the first window and the kernel segment",
         kProgram,
         joined(kLooseR1,
                {I(LUI, 0, 21, 0x0200), I(ADDIU, 21, 21, 0xFFF8), I(LUI, 0, 22, 0x8200), I(ADDIU, 22, 22, 0xFFF8),
                 I(LUI, 0, 2, 0x8877), I(ORI, 2, 2, 0x6655), I(SD, 21, 1, 0), R(OR, 1, 0, 3),
                 I(LWL, 21, 3, 7), I(LWR, 21, 3, 4), I(LWR, 21, 4, 5), I(LWL, 22, 5, 6), I(LDL, 21, 6, 7),
                 I(LDR, 22, 6, 1), I(SWL, 21, 2, 6), I(SWR, 22, 2, 5), I(SDL, 22, 2, 3), I(SDR, 21, 2, 7),
                 I(LD, 21, 7, 0), I(LW, 22, 8, 4), I(ADDIU, 2, 2, 3), Jump(J, kProgram + 16), NOPW}),
         4 + 13 * 22,
         [](const Outcome& o) {
             // Thirteen passes of 22 steps, each storing r1 at 0x01FFFFF8 first.
             EXPECT_EQ(o.pause.kind, PauseKind::None);
             // LDL at b = 7 takes the doubleword whole, LDR at b = 1 keeps its top byte.
             EXPECT_EQ(o.cpu.gpr[6].lo, 0x12123456780000DEull);
         },
         kRepeatRuns, -1, 0},
        partRefused(I(LWL, 21, 2, 1), "LWL just past main RAM's end: refused, rt as it was"),
        partRefused(I(LDR, 21, 2, 6), "LDR just past main RAM's end: refused, rt as it was"),
        partRefused(I(SWR, 21, 2, 2), "SWR just past main RAM's end: refused"),
        partRefused(I(SDL, 21, 2, 3), "SDL just past main RAM's end: refused"),
        {"quadword loads and stores: the low four bits ignored, bits 64-127 through the record, r0 stored",
         kProgram,
         joined(kLooseR1,
                {I(LUI, 0, 20, 0x0010), I(ORI, 20, 20, 0x800), I(ADDIU, 0, 2, 0x7777), I(SD, 20, 1, 0),
                 I(SD, 20, 2, 8), I(LQ, 20, 3, 0x0B), I(SQ, 20, 3, 0x25), I(LQ, 20, 0, 0x10), I(SQ, 20, 0, 0x3F),
                 I(LD, 20, 4, 0x20), I(LD, 20, 5, 0x28), I(LUI, 0, 21, 0x0200), I(LQ, 21, 6, 0xFFF3),
                 I(SQ, 21, 3, 0xFFF1), I(LQ, 21, 7, 0xFFF0), I(ADDIU, 8, 8, 1), Jump(J, kProgram + 24), NOPW}),
         4 + 2 + 15 * 16,
         [](const Outcome& o) {
             EXPECT_EQ(o.cpu.gpr[3].lo, o.cpu.gpr[1].lo);
             EXPECT_EQ(o.cpu.gpr[3].hi, 0x7777u);
             EXPECT_EQ(o.cpu.gpr[4].lo, o.cpu.gpr[1].lo);
             EXPECT_EQ(o.cpu.gpr[5].lo, 0x7777u);
             EXPECT_EQ(o.cpu.gpr[7].lo, o.cpu.gpr[1].lo);   // the last quadword of main RAM
             EXPECT_EQ(o.cpu.gpr[7].hi, 0x7777u);
             uint64_t zero[2];
             std::memcpy(zero, &o.ram[0x830], 16);
             EXPECT_EQ(zero[0] | zero[1], 0u);
         },
         kRepeatRuns, -1, 0},
        partRefused(I(LQ, 21, 2, 4), "LQ just past main RAM's end: refused, rt as it was"),
        partRefused(I(SQ, 21, 2, 0x1F), "SQ just past main RAM's end: refused"),
        {"a block ending at the budget: 12 straight words, 5 steps left",
         kProgram,
         {I(ADDIU, 1, 1, 1), I(ADDIU, 1, 1, 1), I(ADDIU, 1, 1, 1), I(ADDIU, 1, 1, 1), I(ADDIU, 1, 1, 1),
          I(ADDIU, 1, 1, 1), I(ADDIU, 1, 1, 1), I(ADDIU, 1, 1, 1), I(ADDIU, 1, 1, 1), I(ADDIU, 1, 1, 1),
          I(ADDIU, 1, 1, 1), I(ADDIU, 1, 1, 1), Jump(J, kProgram), NOPW},
         5,
         [](const Outcome& o) {
             EXPECT_EQ(o.cpu.pc, kProgram + 20);
             EXPECT_EQ(o.cpu.gpr[1].lo, 5u);
         }},
        {"the budget ends inside the second pass of a loop",
         kProgram,
         {I(ADDIU, 1, 1, 1), I(ADDIU, 2, 2, 3), I(BEQ, 0, 0, Off(kProgram + 8, kProgram)), I(ADDIU, 3, 3, 1)},
         1001,
         [](const Outcome& o) {
             // Three steps a pass: two words, then the branch with its slot.
             EXPECT_EQ(o.cpu.instructionCount, 1001u + 333u);
             EXPECT_EQ(o.cpu.gpr[3].lo, 333u);
         }},
        {"a branch in the last word of a page, its slot on the next",
         0x100FF8,
         {I(ADDIU, 1, 1, 1), I(BEQ, 0, 0, Off(0x100FFC, 0x100FF8)), I(ADDIU, 2, 2, 7)},
         40,
         [](const Outcome& o) {
             EXPECT_EQ(o.cpu.gpr[2].lo, 7u * 20);
             EXPECT_EQ(o.cpu.pc, 0x100FF8u);
         }},
        {"a likely branch not taken skips its slot",
         kProgram,
         {I(BNEL, 0, 0, Off(kProgram, kProgram + 64)), I(ADDIU, 3, 3, 1), I(ADDIU, 4, 4, 1),
          Jump(J, kProgram), NOPW},
         30,
         [](const Outcome& o) {
             EXPECT_EQ(o.cpu.gpr[3].lo, 0u);
             EXPECT_EQ(o.cpu.gpr[4].lo, 10u);
         }},
        {"a pause in a delay slot: the batch ends there, pc back on the branch",
         kProgram,
         {I(ADDIU, 1, 1, 1), I(BEQ, 0, 0, Off(kProgram + 4, kProgram + 16)), BREAKW, NOPW, I(ADDIU, 5, 5, 1),
          Jump(J, kProgram + 16), NOPW},
         100,
         [](const Outcome& o) {
             EXPECT_EQ(o.cpu.runMode, 1);
             EXPECT_EQ(o.pause.pc, kProgram + 8);
             EXPECT_EQ(o.pause.kind, PauseKind::Breakpoint);
             EXPECT_EQ(o.cpu.pc, kProgram + 4);
             EXPECT_EQ(o.cpu.instructionCount, 3u);   // the ADDIU, the branch and its slot
             EXPECT_EQ(o.cpu.gpr[5].lo, 0u);
         }},
        {"a refused load followed by a counting loop and a store: nothing after the load runs",
         kProgram,
         {I(LUI, 0, 2, 0x0200), I(LW, 2, 3, 0), I(LUI, 0, 5, 0x0010), I(ADDIU, 4, 4, 1),
          I(SLTI, 4, 6, 100), I(BNE, 6, 0, Off(kProgram + 20, kProgram + 12)), NOPW, I(SW, 5, 4, 0x800),
          Jump(J, kProgram + 32), NOPW},
         1000,
         [](const Outcome& o) {
             EXPECT_EQ(o.cpu.runMode, 1);
             EXPECT_EQ(o.pause.kind, PauseKind::RefusedAccess);
             EXPECT_EQ(o.pause.pc, kProgram + 4);
             EXPECT_EQ(o.cpu.pc, kProgram + 4);
             EXPECT_EQ(o.cpu.instructionCount, 2u);
             EXPECT_EQ(o.cpu.gpr[4].lo, 0u);
             EXPECT_EQ(wordAt(o, 0x800), 0u);
         },
         kRepeatRuns},
        {"a failed word test: the destination stays, the block goes on after it",
         kProgram,
         {I(ADDIU, 0, 1, 1), R(60, 0, 1, 1, 0), I(ORI, 1, 1, 5), I(ADDIU, 4, 4, 5), R(33, 1, 4, 2),
          I(ADDIU, 2, 3, 1), Jump(J, kProgram + 12), I(ADDIU, 5, 5, 1)},
         60,
         [](const Outcome& o) {
             // r1 = 1 shifted by 32, or 5: its upper word is not uniform.
             EXPECT_EQ(o.cpu.gpr[1].lo, 0x0000000100000005ull);
             EXPECT_EQ(o.cpu.gpr[2].lo, 0u);   // ADDU never wrote it
             EXPECT_EQ(o.cpu.gpr[3].lo, 1u);
         }},
        twoBlocks(600, "linked blocks handing over dirty registers, the batch ending at a link"),
        twoBlocks(603, "linked blocks handing over dirty registers, the batch ending at the other link"),
        twoBlocks(604, "the batch ending in a block entered linked, with registers handed over still dirty"),
        twoBlocks(601, "the batch ending in the block the dispatcher enters, which is also entered linked"),
        // In the next two, the block after the jump sums in r5 what ADDU left
        // in r3, over passes it runs both linked and from the dispatcher.
        {"an upper word made loose by a call out in a jump's slot, then tested in the block after it",
         kProgram,
         {I(ADDIU, 0, 3, 7), I(ADDIU, 0, 1, 32), I(ADDIU, 0, 2, 1), Jump(J, kProgram + 20), R(DSLLV, 1, 2, 1),
          R(ADDU, 1, 0, 3), R(ADDU, 5, 3, 5), Jump(J, kProgram), NOPW},
         77,
         [](const Outcome& o) {
             EXPECT_EQ(o.cpu.gpr[1].lo, 1ull << 32);
             EXPECT_EQ(o.cpu.gpr[5].lo, 77u);   // ADDU never wrote r3
         }},
        {"a loose upper word copied by a move, handed over to the block after it",
         kProgram,
         {I(ADDIU, 0, 3, 7), I(ADDIU, 0, 1, 32), I(ADDIU, 0, 2, 1), R(DSLLV, 1, 2, 1), I(ORI, 1, 1, 5),
          R(OR, 1, 0, 6), Jump(J, kProgram + 32), NOPW, R(ADDU, 6, 0, 3), Jump(J, kProgram), R(ADDU, 5, 3, 5)},
         90,
         [](const Outcome& o) {
             EXPECT_EQ(o.cpu.gpr[6].lo, (1ull << 32) | 5);
             EXPECT_EQ(o.cpu.gpr[5].lo, 70u);   // ADDU never wrote r3
         }},
        {"a store rewriting a block that another block is linked to with registers handed over",
         kProgram,
         {I(LUI, 0, 5, 0x0010), I(LUI, 0, 6, 0x254A), I(ORI, 6, 6, 2), I(ADDIU, 7, 7, 1), I(SW, 5, 6, 32),
          Jump(J, kProgram + 28), I(ADDIU, 8, 8, 1), I(ADDIU, 9, 9, 1), I(ADDIU, 10, 10, 1), Jump(J, kProgram + 12),
          NOPW},
         200,
         [](const Outcome& o) {
             EXPECT_EQ(wordAt(o, 32), I(ADDIU, 10, 10, 2));
             EXPECT_GT(o.cpu.gpr[10].lo, 10u);
             // Each pass rewrites the word with what it holds already, so only
             // the first rewriting changes it: one message, and every pass
             // adds 2.
             EXPECT_EQ(staleRuns(o), 1u);
             EXPECT_EQ(o.cpu.gpr[10].lo % 2, 0u);
         }},
        {"one block reached from more exit states than it gets translations for",
         kProgram,
         {I(DADDIU, 1, 1, 1), Jump(JAL, kProgram + 56), NOPW, I(DADDIU, 2, 2, 1), Jump(JAL, kProgram + 56), NOPW,
          I(DADDIU, 3, 3, 1), Jump(JAL, kProgram + 56), NOPW, I(DADDIU, 4, 4, 1), Jump(JAL, kProgram + 56), NOPW,
          Jump(J, kProgram), NOPW, I(ADDIU, 6, 6, 1), R(JR, 31, 0, 0), NOPW},
         170,
         [](const Outcome& o) {
             // Seventeen steps a pass: four calls of two steps, each with a
             // return of two, and the jump back.
             for (int r = 1; r <= 4; ++r) EXPECT_EQ(o.cpu.gpr[r].lo, 10u) << "r" << r;
             EXPECT_EQ(o.cpu.gpr[6].lo, 40u);
         }},
        countedLoop(6, "a loop of 6 passes, four a round after the first, left from the first of its last round"),
        countedLoop(7, "a loop of 7 passes, four a round after the first, left from the second of its last round"),
        countedLoop(8, "a loop of 8 passes, four a round after the first, left from the third of its last round"),
        countedLoop(9, "a loop of 9 passes, four a round after the first, left from the fourth of its last round"),
        {"32-bit results used at once as operands, an address and a stored word",
         kProgram,
         {I(LUI, 0, 2, 0x0010), I(ADDIU, 2, 1, 0x0800), R(ADDU, 0, 1, 3), I(ADDIU, 0, 6, 1), R(0, 0, 6, 6, 2),
          R(ADDU, 2, 6, 7), I(LW, 7, 8, 0), R(35, 0, 1, 4), R(ADDU, 1, 1, 5), I(SW, 5, 5, 0),
          I(BEQ, 0, 0, Off(kProgram + 40, kProgram + 40)), NOPW},
         30,
         [](const Outcome& o) {
             EXPECT_EQ(o.cpu.gpr[3].lo, 0x00100800u);                        // r0 + r1
             EXPECT_EQ(o.cpu.gpr[7].lo, 0x00100004u);                        // r2 + (1 << 2)
             EXPECT_EQ(o.cpu.gpr[8].lo, uint64_t(I(ADDIU, 2, 1, 0x0800)));   // the word at r7
             EXPECT_EQ(o.cpu.gpr[4].lo, 0xFFFFFFFFFFEFF800ull);              // r0 - r1
             EXPECT_EQ(o.cpu.gpr[5].lo, 0x00201000u);                        // r1 + r1
         }},
        {"word tests pass a uniform upper word whatever bit 31 says",
         kProgram,
         {I(ORI, 0, 1, 0x8000), R(56, 0, 1, 1, 16), R(ADDU, 1, 0, 2), I(ADDIU, 1, 3, 1), R(MULT, 1, 1, 4),
          R(2, 0, 1, 5, 4), I(BEQ, 0, 0, Off(kProgram + 24, kProgram + 24)), NOPW},
         20,
         [](const Outcome& o) {
             // r1 = 0x0000000080000000 (DSLL): its upper word is all zeros.
             EXPECT_EQ(o.cpu.gpr[1].lo, 0x0000000080000000ull);
             EXPECT_EQ(o.cpu.gpr[2].lo, 0xFFFFFFFF80000000ull);
             EXPECT_EQ(o.cpu.gpr[3].lo, 0xFFFFFFFF80000001ull);
             EXPECT_EQ(o.cpu.gpr[4].lo, 0u);   // the low word of 0x80000000 squared
             EXPECT_EQ(o.cpu.gpr[5].lo, 0x08000000u);
         }},
        // 32-bit results are kept without their upper word while they stay
        // in host registers; every way they leave must extend them.
        {"a 32-bit sum handed over through a link, read whole and stored in the block after it",
         kProgram,
         {I(LUI, 0, 1, 0x7FFF), I(ORI, 1, 1, 0xFFFF), I(LUI, 0, 6, 0x0010), I(ADDIU, 1, 2, 1),
          Jump(J, kProgram + 24), I(ADDIU, 2, 3, 0), R(DSRL32, 0, 2, 4, 0), I(SD, 6, 3, 0x800), Jump(J, kProgram),
          NOPW},
         200,
         [](const Outcome& o) {
             EXPECT_EQ(o.cpu.gpr[2].lo, kWrapped);
             EXPECT_EQ(o.cpu.gpr[3].lo, kWrapped);
             EXPECT_EQ(o.cpu.gpr[4].lo, 0xFFFFFFFFu);
             uint64_t d;
             std::memcpy(&d, &o.ram[0x800], 8);
             EXPECT_EQ(d, kWrapped);
         }},
        {"32-bit results stored before a call out that reads them whole",
         kProgram,
         {I(LUI, 0, 1, 0x7FFF), I(ORI, 1, 1, 0xFFFF), I(ADDIU, 1, 2, 1), R(SLL, 0, 2, 7, 0), R(DSLLV, 0, 2, 4),
          R(DSLLV, 0, 7, 5), R(ADDU, 2, 0, 8), I(BEQ, 0, 0, Off(kProgram + 28, kProgram + 28)), NOPW},
         20,
         [](const Outcome& o) {
             EXPECT_EQ(o.cpu.gpr[4].lo, kWrapped);
             EXPECT_EQ(o.cpu.gpr[5].lo, kWrapped);
             EXPECT_EQ(o.cpu.gpr[8].lo, kWrapped);
         }},
        {"a 32-bit result stored on the way out of a failed word test",
         kProgram,
         {I(ADDIU, 0, 1, 1), R(DSLL32, 0, 1, 1, 0), I(LUI, 0, 2, 0x7FFF), I(ORI, 2, 2, 0xFFFF), I(ADDIU, 2, 3, 1),
          R(ADDU, 1, 3, 4), I(ADDIU, 3, 5, 0), I(BEQ, 0, 0, Off(kProgram + 28, kProgram + 28)), NOPW},
         20,
         [](const Outcome& o) {
             EXPECT_EQ(o.cpu.gpr[3].lo, kWrapped);
             EXPECT_EQ(o.cpu.gpr[4].lo, 0u);   // ADDU never wrote it
             EXPECT_EQ(o.cpu.gpr[5].lo, kWrapped);
         }},
        {"a refused load keeps its destination's old 32-bit value, extended",
         kProgram,
         {I(LUI, 0, 2, 0x7FFF), I(ORI, 2, 2, 0xFFFF), I(ADDIU, 2, 2, 1), I(LW, 0, 2, 0x40), Jump(J, kProgram + 12),
          NOPW},
         10,
         [](const Outcome& o) {
             EXPECT_EQ(o.cpu.runMode, 1);
             EXPECT_EQ(o.pause.kind, PauseKind::RefusedAccess);
             EXPECT_EQ(o.cpu.gpr[2].lo, kWrapped);
             // The batch ends at the refused load, pc on it.
             EXPECT_EQ(o.cpu.pc, kProgram + 12);
             EXPECT_EQ(o.cpu.instructionCount, 4u);
         }},
        {"a loop counting across bit 31, its batch ending inside a pass",
         kProgram,
         {I(LUI, 0, 1, 0x7FFF), I(ORI, 1, 1, 0xFFF0), I(ADDIU, 1, 1, 1),
          I(BEQ, 0, 0, Off(kProgram + 12, kProgram + 8)), I(ADDIU, 1, 2, 0)},
         61,
         [](const Outcome& o) {
             // Two steps a pass: 29 passes and the ADDIU of the thirtieth.
             EXPECT_EQ(o.cpu.gpr[1].lo, kWrapped + 0xE);
             EXPECT_EQ(o.cpu.gpr[2].lo, kWrapped + 0xD);
         },
         kRepeatRuns},
        {"compares of 32-bit results: in the low words only where both sides are sign-extended",
         kProgram,
         {I(ORI, 0, 1, 0x8000), R(DSLL, 0, 1, 1, 16), I(ADDIU, 1, 2, 0), R(SLT, 2, 1, 3), R(SLTU, 1, 2, 4),
          R(SLTU, 2, 1, 5), I(ADDIU, 2, 6, 0), R(SLT, 6, 2, 7), I(SLTI, 2, 10, 0), I(SLTIU, 1, 11, 0xFFFF),
          I(BEQ, 1, 2, Off(kProgram + 40, kProgram + 52)), I(ADDIU, 8, 8, 1), I(ADDIU, 9, 9, 1),
          I(BEQ, 2, 6, Off(kProgram + 52, kProgram + 52)), NOPW},
         30,
         [](const Outcome& o) {
             // r1 = 0x0000000080000000, uniform but not sign-extended; r2 = r6 its extension.
             EXPECT_EQ(o.cpu.gpr[1].lo, 0x80000000u);
             EXPECT_EQ(o.cpu.gpr[2].lo, kWrapped);
             EXPECT_EQ(o.cpu.gpr[3].lo, 1u);
             EXPECT_EQ(o.cpu.gpr[4].lo, 1u);
             EXPECT_EQ(o.cpu.gpr[5].lo, 0u);
             EXPECT_EQ(o.cpu.gpr[7].lo, 0u);
             EXPECT_EQ(o.cpu.gpr[10].lo, 1u);
             EXPECT_EQ(o.cpu.gpr[11].lo, 1u);
             EXPECT_EQ(o.cpu.gpr[9].lo, 1u);   // r1 != r2: not taken
             EXPECT_EQ(o.cpu.pc, kProgram + 52);
         }},
        {"BNE of a 32-bit result against registers not known to be sign-extended, their low words equal",
         kProgram,
         {I(ORI, 0, 1, 0x8000), R(DSLL, 0, 1, 1, 16), I(ADDIU, 1, 2, 0), I(BNE, 2, 1, Off(kProgram + 12, kProgram + 24)),
          I(ADDIU, 3, 3, 1), I(ADDIU, 4, 4, 1), R(DSLLV, 0, 2, 5), I(ADDIU, 2, 7, 0),
          I(BNE, 7, 5, Off(kProgram + 32, kProgram + 48)), I(ADDIU, 9, 9, 1), I(ADDIU, 8, 8, 1),
          I(BEQ, 0, 0, Off(kProgram + 44, kProgram + 44)), NOPW, I(ADDIU, 10, 10, 1),
          I(BEQ, 0, 0, Off(kProgram + 52, kProgram + 52)), NOPW},
         20,
         [](const Outcome& o) {
             // r2 = the extension of r1 = 0x0000000080000000: they differ.
             EXPECT_EQ(o.cpu.gpr[3].lo, 1u);
             EXPECT_EQ(o.cpu.gpr[4].lo, 0u);
             // r5, written by a call out, is r2 again: equal, not taken.
             EXPECT_EQ(o.cpu.gpr[5].lo, kWrapped);
             EXPECT_EQ(o.cpu.gpr[9].lo, 1u);
             EXPECT_EQ(o.cpu.gpr[8].lo, 1u);
             EXPECT_EQ(o.cpu.gpr[10].lo, 0u);
             EXPECT_EQ(o.cpu.pc, kProgram + 44);
         }},
        {"a loop entered linked knowing more than its passes keep: r5 copies a word known uniform once only",
         kProgram,
         {I(ADDIU, 0, 1, 1), Jump(J, kProgram + 12), NOPW, R(ADDU, 5, 6, 6), R(OR, 1, 0, 5), R(DSLL32, 0, 1, 1, 0),
          I(ORI, 1, 1, 5), NOPW, NOPW, NOPW, NOPW, NOPW, NOPW, NOPW, NOPW, NOPW, NOPW, NOPW, NOPW,
          I(BEQ, 0, 0, Off(kProgram + 76, kProgram + 12)), NOPW},
         400,
         [](const Outcome& o) {
             // From the third pass on r5's upper word is not uniform: ADDU
             // leaves r6 at the 1 the second pass added. (Eighteen words:
             // one pass a round, each later one starting as the first left.)
             EXPECT_EQ(o.cpu.gpr[6].lo, 1u);
         },
         kRepeatRuns},
        {"a called block reached from four call sites, each leaving another 32-bit value narrow",
         kProgram,
         {I(LUI, 0, 1, 0x7FFF), I(ORI, 1, 1, 0xFFF0), R(ADDU, 1, 0, 2), R(ADDU, 1, 0, 3), R(ADDU, 1, 0, 4),
          I(ADDIU, 1, 1, 1), Jump(JAL, kProgram + 76), NOPW, I(ADDIU, 2, 2, 1), Jump(JAL, kProgram + 76), NOPW,
          I(ADDIU, 3, 3, 1), Jump(JAL, kProgram + 76), NOPW, I(ADDIU, 4, 4, 1), Jump(JAL, kProgram + 76), NOPW,
          Jump(J, kProgram + 20), NOPW, R(DSRL32, 0, 1, 7, 0), R(45, 8, 7, 8), R(DSRL32, 0, 4, 9, 0),
          R(JR, 31, 0, 0), NOPW},
         550,
         [](const Outcome& o) {
             // Twenty-five steps a pass: r1 passed 0x7FFFFFFF at the sixteenth,
             // and the called block adds its upper word to r8 at each call
             // and reads r4 whole, which the fourth call leaves narrow.
             EXPECT_EQ(o.cpu.gpr[1].lo >> 32, 0xFFFFFFFFu);
             EXPECT_EQ(o.cpu.gpr[4].lo >> 32, 0xFFFFFFFFu);
             EXPECT_GT(o.cpu.gpr[8].lo, 0u);
         },
         kRepeatRuns},
        {"multiply halves kept as 32-bit values, read whole",
         kProgram,
         {I(LUI, 0, 1, 0x7FFF), I(ORI, 1, 1, 0xFFFF), I(ADDIU, 0, 2, 0xFFFE), R(MULT, 1, 2, 0), R(MFHI, 0, 0, 3),
          R(DSRL32, 0, 3, 4, 0), R(MULTU, 1, 2, 5), R(MFHI, 0, 0, 6), R(DSRL32, 0, 6, 7, 0),
          I(BEQ, 0, 0, Off(kProgram + 36, kProgram + 36)), NOPW},
         30,
         [](const Outcome& o) {
             const uint64_t u = 0x7FFFFFFFull * 0xFFFFFFFEull;
             EXPECT_EQ(o.cpu.gpr[3].lo, ~0ull);   // (2^31 - 1) * -2 = -(2^32 - 2)
             EXPECT_EQ(o.cpu.gpr[4].lo, 0xFFFFFFFFu);
             EXPECT_EQ(o.cpu.gpr[5].lo, uint64_t(int64_t(int32_t(uint32_t(u)))));
             EXPECT_EQ(o.cpu.gpr[6].lo, uint64_t(int64_t(int32_t(uint32_t(u >> 32)))));
             EXPECT_EQ(o.cpu.gpr[7].lo, uint32_t(o.cpu.gpr[6].lo >> 32));
         }},
        {"a store rewriting the next word of its own block",
         kProgram,
         {I(LUI, 0, 5, 0x0010), I(LUI, 0, 6, 0x24E7), I(ORI, 6, 6, 2), NOPW, I(SW, 5, 6, 20), I(ADDIU, 7, 7, 1),
          I(BEQ, 0, 0, Off(kProgram + 24, kProgram + 16)), NOPW},
         60,
         [](const Outcome& o) {
             // The word now reads addiu r7,r7,2, and runs as it reads.
             EXPECT_EQ(wordAt(o, 20), I(ADDIU, 7, 7, 2));
             EXPECT_GT(o.cpu.gpr[7].lo, 10u);
             EXPECT_EQ(o.cpu.gpr[7].lo % 2, 0u);
             EXPECT_EQ(staleRuns(o), 1u);
         }},
        {"registers held in host registers across a call out, which reads and rewrites them",
         kProgram,
         {I(ADDIU, 0, 1, 5), I(ADDIU, 1, 2, 3), R(DSLLV, 1, 2, 1), I(ADDIU, 1, 3, 1), R(ADDU, 3, 1, 4),
          I(BEQ, 0, 0, Off(kProgram + 20, kProgram + 20)), NOPW},
         40,
         [](const Outcome& o) {
             EXPECT_EQ(o.cpu.gpr[1].lo, 8u << 5);
             EXPECT_EQ(o.cpu.gpr[3].lo, (8u << 5) + 1);
             EXPECT_EQ(o.cpu.gpr[4].lo, (8u << 6) + 1);
         }},
        {"a loop using more guest registers than the host lends, left at the batch end",
         kProgram,
         {I(ADDIU, 1, 1, 1), I(ADDIU, 2, 2, 2), I(ADDIU, 3, 3, 3), I(ADDIU, 4, 4, 4), I(ADDIU, 5, 5, 5),
          I(ADDIU, 6, 6, 6), I(ADDIU, 7, 7, 7), R(MULT, 1, 2, 8), R(MFLO, 0, 0, 9), R(ADDU, 9, 8, 10),
          I(BEQ, 0, 0, Off(kProgram + 40, kProgram)), I(ADDIU, 11, 11, 1)},
         990,
         [](const Outcome& o) {
             // Eleven steps a pass: the batch ends with the 90th pass.
             EXPECT_EQ(o.cpu.gpr[11].lo, 90u);
             EXPECT_EQ(o.cpu.gpr[7].lo, 7u * 90);
             EXPECT_EQ(o.cpu.pc, kProgram);
             EXPECT_EQ(o.cpu.gpr[10].lo, 2 * o.cpu.gpr[1].lo * o.cpu.gpr[2].lo);
         }},
        {"loads outside plain main RAM with dirty registers: one served, one refused",
         kProgram,
         {I(LUI, 0, 5, 0x2010), I(ADDIU, 1, 1, 1), I(LW, 5, 2, 4), I(ADDIU, 2, 3, 1), I(ADDIU, 6, 6, 1),
          I(LW, 0, 4, 0x40), I(ADDIU, 6, 6, 1), Jump(J, kProgram + 4), NOPW},
         20,
         [](const Outcome& o) {
             EXPECT_EQ(o.cpu.runMode, 1);
             EXPECT_EQ(o.cpu.gpr[2].lo, I(ADDIU, 1, 1, 1));   // the word at kProgram + 4
             EXPECT_EQ(o.cpu.gpr[3].lo, uint64_t(I(ADDIU, 1, 1, 1)) + 1);
         }},
        {"loads and stores through the cached kernel segment, whose addresses fold onto main RAM",
         kProgram,
         {I(LUI, 0, 5, 0x8010), I(LW, 5, 1, 0x800), I(ADDIU, 1, 1, 1), I(SW, 5, 1, 0x800),
          I(BEQ, 0, 0, Off(kProgram + 16, kProgram + 4)), I(ADDIU, 2, 2, 1)},
         41,
         [](const Outcome& o) {
             EXPECT_EQ(wordAt(o, 0x800), 10u);   // one step for the LUI, then four a pass
             EXPECT_EQ(o.cpu.gpr[2].lo, 10u);
         }},
        {"a store into the running loop's own code while the loop holds dirty registers",
         kProgram,
         {I(LUI, 0, 5, 0x0010), I(LUI, 0, 6, 0x2508), I(ORI, 6, 6, 3), I(ADDIU, 7, 7, 1), I(ADDIU, 8, 8, 2),
          I(SW, 5, 6, 16), I(BEQ, 0, 0, Off(kProgram + 24, kProgram + 12)), I(ADDIU, 9, 9, 1)},
         100,
         [](const Outcome& o) {
             EXPECT_EQ(wordAt(o, 16), I(ADDIU, 8, 8, 3));
             EXPECT_GT(o.cpu.gpr[7].lo, 10u);
             EXPECT_EQ(o.cpu.gpr[9].lo, o.cpu.gpr[7].lo - (o.cpu.pc == kProgram + 12 ? 0 : 1));
             // The first pass adds 2, every later one 3 as the word now
             // reads; the message comes once.
             EXPECT_EQ(staleRuns(o), 1u);
             const uint64_t passes = o.cpu.gpr[7].lo - (o.cpu.pc == kProgram + 16 ? 1 : 0);
             EXPECT_EQ(o.cpu.gpr[8].lo, 2 + 3 * (passes - 1));
         }},
        {"a batch ending inside a straight block runs its last steps translated",
         kProgram,
         {I(ADDIU, 1, 1, 1), I(ADDIU, 1, 1, 1), I(ADDIU, 1, 2, 3), I(ADDIU, 1, 1, 1), I(ADDIU, 1, 1, 1),
          I(ADDIU, 1, 1, 1), I(ADDIU, 1, 1, 1), Jump(J, kProgram), NOPW},
         5,
         [](const Outcome& o) {
             EXPECT_EQ(o.cpu.pc, kProgram + 20);
             EXPECT_EQ(o.cpu.gpr[1].lo, 4u);
             EXPECT_EQ(o.cpu.gpr[2].lo, 5u);
         },
         kRepeatRuns, 0},
        // A block cut by every batch's end, seen fewer times than it takes to
        // get its countdown; then the same program loaded again, as a new
        // table: its blocks, gates and what was seen of them start afresh.
        {"a batch ending inside a block seen a few times: the stepper runs its steps",
         kProgram,
         {I(ADDIU, 1, 1, 1), I(ADDIU, 1, 1, 1), I(ADDIU, 1, 1, 1), I(ADDIU, 1, 1, 1), I(ADDIU, 1, 1, 1),
          I(ADDIU, 1, 1, 1), I(ADDIU, 1, 1, 1), Jump(J, kProgram), NOPW},
         5,
         [](const Outcome& o) { EXPECT_EQ(o.cpu.gpr[1].lo, 5u); },
         JIT_COUNTDOWN_SIGHTINGS - 1, 5},
        {"the same program loaded again: its first batch end is seen for the first time",
         kProgram,
         {I(ADDIU, 1, 1, 1), I(ADDIU, 1, 1, 1), I(ADDIU, 1, 1, 1), I(ADDIU, 1, 1, 1), I(ADDIU, 1, 1, 1),
          I(ADDIU, 1, 1, 1), I(ADDIU, 1, 1, 1), Jump(J, kProgram), NOPW},
         5,
         [](const Outcome& o) { EXPECT_EQ(o.cpu.gpr[1].lo, 5u); },
         1, 5},
        {"a batch ending after a loop's passes: the straight words and the branch translated",
         kProgram,
         {I(ADDIU, 1, 1, 1), I(ADDIU, 2, 2, 1), I(ADDIU, 3, 3, 1), I(BEQ, 0, 0, Off(kProgram + 12, kProgram)),
          I(ADDIU, 4, 4, 1)},
         4 * 10 + 4,
         [](const Outcome& o) {
             // Four steps a pass; the eleventh pass ends with its branch.
             EXPECT_EQ(o.cpu.gpr[3].lo, 11u);
             EXPECT_EQ(o.cpu.gpr[4].lo, 11u);
             EXPECT_EQ(o.cpu.pc, kProgram);
         },
         kRepeatRuns, 0},
        {"a batch whose last step is a branch not taken: its slot is the next batch's",
         kProgram,
         {I(ADDIU, 1, 1, 1), I(ADDIU, 2, 2, 1), I(BNE, 0, 0, Off(kProgram + 8, kProgram)), I(ADDIU, 3, 3, 1),
          Jump(J, kProgram), NOPW},
         3,
         [](const Outcome& o) {
             EXPECT_EQ(o.cpu.pc, kProgram + 12);
             EXPECT_EQ(o.cpu.gpr[2].lo, 1u);
             EXPECT_EQ(o.cpu.gpr[3].lo, 0u);
             EXPECT_EQ(o.cpu.instructionCount, 3u);
         },
         kRepeatRuns, 0},
        {"a batch whose last step is a likely branch not taken: its slot is skipped",
         kProgram,
         {I(ADDIU, 1, 1, 1), I(BNEL, 0, 0, Off(kProgram + 4, kProgram)), I(ADDIU, 3, 3, 1), I(ADDIU, 4, 4, 1),
          Jump(J, kProgram), NOPW},
         2,
         [](const Outcome& o) {
             EXPECT_EQ(o.cpu.pc, kProgram + 12);
             EXPECT_EQ(o.cpu.gpr[3].lo, 0u);
             EXPECT_EQ(o.cpu.instructionCount, 2u);
         },
         kRepeatRuns, 0},
        {"a batch whose last step is a call: the jump, its link and its slot make the step",
         kProgram,
         {I(ADDIU, 1, 1, 1), Jump(JAL, kProgram + 16), I(ADDIU, 3, 3, 1), I(ADDIU, 5, 5, 1), I(ADDIU, 4, 4, 1),
          Jump(J, kProgram), NOPW},
         2,
         [](const Outcome& o) {
             EXPECT_EQ(o.cpu.pc, kProgram + 16);
             EXPECT_EQ(o.cpu.gpr[31].lo, kProgram + 12);
             EXPECT_EQ(o.cpu.gpr[3].lo, 1u);
             EXPECT_EQ(o.cpu.gpr[5].lo, 0u);
             EXPECT_EQ(o.cpu.instructionCount, 3u);
         },
         kRepeatRuns, 0},
        {"a batch whose last step is a register jump, its slot changing the register",
         kProgram,
         {I(LUI, 0, 6, kProgram >> 16), I(ORI, 6, 6, 24), R(JR, 6, 0, 0), I(ADDIU, 6, 6, 4), I(ADDIU, 5, 5, 1),
          NOPW, I(ADDIU, 4, 4, 1), Jump(J, kProgram), NOPW},
         3,
         [](const Outcome& o) {
             EXPECT_EQ(o.cpu.pc, kProgram + 24);
             EXPECT_EQ(o.cpu.gpr[6].lo, kProgram + 28);
             EXPECT_EQ(o.cpu.gpr[5].lo, 0u);
         },
         kRepeatRuns, 0},
        {"a refused load in a batch's tail: the paused CPU finishes the batch in the stepper",
         kProgram,
         {I(ADDIU, 1, 1, 1), I(LW, 0, 2, 0x10), I(ADDIU, 3, 3, 1), I(ADDIU, 3, 3, 1), I(ADDIU, 3, 3, 1),
          I(ADDIU, 3, 3, 1), Jump(J, kProgram), NOPW},
         5,
         [](const Outcome& o) {
             EXPECT_EQ(o.cpu.runMode, 1);
             EXPECT_EQ(o.pause.kind, PauseKind::RefusedAccess);
             EXPECT_EQ(o.pause.pc, kProgram + 4);
         },
         kRepeatRuns},
        {"a store in a batch's tail rewriting a later word of it",
         kProgram,
         {I(LUI, 0, 5, 0x0010), I(LUI, 0, 6, 0x24E7), I(ORI, 6, 6, 2), I(SW, 5, 6, 20), NOPW, I(ADDIU, 7, 7, 1),
          I(ADDIU, 7, 7, 1), I(ADDIU, 7, 7, 1), Jump(J, kProgram), NOPW},
         7,
         [](const Outcome& o) {
             EXPECT_EQ(wordAt(o, 20), I(ADDIU, 7, 7, 2));
             EXPECT_EQ(o.cpu.gpr[7].lo, 3u);   // the rewritten word adds 2
             EXPECT_EQ(staleRuns(o), 1u);
         },
         kRepeatRuns},
    };
    // A block that goes on past two forward branches, an ordinary one and a
    // likely one, taken on alternate passes: the taken ways leave from its
    // middle. Odd passes take 7 steps, even ones 6; the batch ends at every
    // step of two passes, and after ten. A batch's end may cross three
    // countdowns (the block's, then those of the blocks on its taken and
    // not-taken ways), each built once it has been seen often enough.
    {
        constexpr uint32_t kRuns = 3 * JIT_COUNTDOWN_SIGHTINGS + 2;
        constexpr uint32_t ANDI = 12;
        const std::vector<uint32_t> sides = {
            I(ADDIU, 1, 1, 1), I(ANDI, 1, 7, 1), I(BEQ, 7, 0, Off(kProgram + 8, kProgram + 20)), I(ADDIU, 2, 2, 1),
            I(ADDIU, 3, 3, 1), I(BNEL, 7, 0, Off(kProgram + 20, kProgram + 32)), I(ADDIU, 4, 4, 1),
            I(ADDIU, 8, 8, 1), Jump(J, kProgram), NOPW};
        for (uint32_t steps = 1; steps <= 14; ++steps)
            cases.push_back({"a block going on past its forward branches, the batch ending on its way", kProgram, sides,
                             steps, [](const Outcome&) {}, kRuns, 0, 0});
        cases.push_back({"a block going on past its forward branches, ten passes", kProgram, sides, 13 * 5,
                         [](const Outcome& o) {
                             EXPECT_EQ(o.cpu.gpr[1].lo, 10u);
                             EXPECT_EQ(o.cpu.gpr[2].lo, 10u);   // the slot runs both ways
                             EXPECT_EQ(o.cpu.gpr[3].lo, 5u);    // skipped when taken
                             EXPECT_EQ(o.cpu.gpr[4].lo, 5u);    // the likely slot, only when taken
                             EXPECT_EQ(o.cpu.gpr[8].lo, 5u);
                             EXPECT_EQ(o.cpu.pc, kProgram);
                         },
                         kRuns, 0, 0});
    }
    // A taken way coming back into the block past a word that left a value
    // sign-extended (narrow in a host register): after the join the block
    // must not take the other way's 64-bit value for one.
    for (const uint32_t take : {1u, 0u})
        cases.push_back({take ? "a branch taken past a 32-bit result back into its block"
                              : "the same branch not taken: the 32-bit result reaches the join",
                         kProgram,
                         {I(ORI, 0, 12, 1), I(ORI, 0, 11, take), R(DSLL32, 0, 12, 10, 0),
                          I(BNE, 11, 0, Off(kProgram + 12, kProgram + 24)), NOPW, R(ADDU, 12, 12, 10),
                          R(DSRL32, 0, 10, 14, 0), R(DADDU, 15, 14, 15), Jump(J, kProgram), NOPW},
                         3 * (take ? 7u : 9u),
                         [take](const Outcome& o) {
                             EXPECT_EQ(o.cpu.gpr[15].lo, take ? 3u : 0u);   // one a pass
                             EXPECT_EQ(o.cpu.pc, kProgram);
                         },
                         1, -1, 0});
    // Register jumps whose targets change: a jump table cycling through
    // three cases (A, B, C, A), two of which call one function, whose
    // return goes back to two callers. Each jump first guesses the target it
    // met first, then misses often enough to stop guessing.
    {
        auto at = [](uint32_t word) { return kProgram + 4 * word; };
        std::vector<uint32_t> words = {
            I(LUI, 0, 28, kProgram >> 16), I(ADDIU, 8, 8, 1), I(ANDI, 8, 9, 3), R(SLL, 0, 9, 9, 2),
            R(ADDU, 9, 28, 9), I(LW, 9, 10, 0x200), R(JR, 10, 0, 0), NOPW,
            I(ADDIU, 11, 11, 1), Jump(JAL, at(21)), NOPW, Jump(J, at(1)), NOPW,      // A
            I(ADDIU, 12, 12, 1), Jump(JAL, at(21)), NOPW, Jump(J, at(1)), NOPW,      // B
            I(ADDIU, 13, 13, 1), Jump(J, at(1)), NOPW,                               // C
            I(ADDIU, 14, 14, 3), R(JR, 31, 0, 0), NOPW};                             // the function
        words.resize(0x200 / 4, NOPW);
        for (const uint32_t target : {8u, 13u, 18u, 8u}) words.push_back(at(target));
        cases.push_back({"register jumps whose targets change: a jump table and a return to two callers", kProgram,
                         words, 5000,
                         [](const Outcome& o) {
                             const uint32_t a = o.cpu.gpr[11].lo, b = o.cpu.gpr[12].lo, cases = o.cpu.gpr[13].lo;
                             EXPECT_GT(a, 100u);
                             EXPECT_GE(a, 2 * b);
                             EXPECT_LE(a, 2 * b + 2);
                             EXPECT_LE(cases, b + 1);
                             // A batch may end between a call and the function's addition.
                             const uint64_t calls = o.cpu.gpr[14].lo / 3;
                             EXPECT_TRUE(calls == a + b || calls + 1 == a + b) << calls;
                         },
                         kRepeatRuns, 0, 0});
    }
    for (const EdgeCase& c : cases) {
        SCOPED_TRACE(std::string(c.what) + ", " + std::to_string(c.steps) + " steps");
        std::memset(MipsMemory + kProgram, 0, kWindow);
        MipsCpu = MipsCpuRecord{};
        for (int i = 0; i < 32; ++i) MipsCpu.fprPtr[i] = reinterpret_cast<float*>(&MipsCpu.fpr[i].lo);
        for (size_t k = 0; k < c.words.size(); ++k) PokeWord(c.at + 4 * uint32_t(k), c.words[k]);
        // The decoded range covers the whole window, as a program's data would.
        SetProgramRange(kProgram, kProgram + kWindow);
        MipsCpuPrefetchOpcode();
        MipsCpu.pc = c.at;
        MipsCpuRecord start;
        std::memcpy(&start, &MipsCpu, sizeof start);
        const std::vector<uint8_t> ram(MipsMemory + kProgram, MipsMemory + kProgram + kWindow);

        const Outcome interpreted = runOn(false, c.steps, start, ram);
        const uint64_t built = JitGetStats().blocksCompiled;
        for (uint32_t run = 1; run <= c.runs; ++run) {
            SCOPED_TRACE("run " + std::to_string(run) + " on the recompiler");
            const Outcome recompiled = runOn(true, c.steps, start, ram);
            if (run == 1) {
                EXPECT_GT(JitGetStats().blocksCompiled, built) << "the recompiler ran none of it";
            }
            if (run == c.runs && c.interpretedAtLast >= 0) {
                EXPECT_EQ(recompiled.interpretedSteps, uint64_t(c.interpretedAtLast));
            }
            if (run == c.runs && c.executorCallsAtLast >= 0) {
                EXPECT_EQ(recompiled.executorCalls, uint64_t(c.executorCallsAtLast));
            }
            expectSame(recompiled, interpreted);
        }
        c.expect(interpreted);
    }
}

// Blocks are emitted and linked through the cache's written view and run
// from its other view: no page of the process may be writable and
// executable, and the blocks must run and link.
TEST_F(JitBlockEdges, NoPageIsWritableAndExecutableAfterEmittingAndLinking) {
    if (!JitBuilt()) GTEST_SKIP() << "this build has no recompiler";
    // Two blocks that jump to each other: both are built, then linked.
    Load({I(ADDIU, 1, 1, 1), Jump(J, kProgram + 12), NOPW, I(ADDIU, 2, 2, 1), Jump(J, kProgram), NOPW});
    const JitStats before = JitGetStats();
    JitRunSteps(4000, MipsUpdateCpu);
    JitRunSteps(4000, MipsUpdateCpu);
    EXPECT_GT(JitGetStats().links, before.links);
    EXPECT_EQ(MipsCpu.gpr[1].lo, 2000u);
    EXPECT_EQ(MipsCpu.gpr[2].lo, 2000u);
    FILE* maps = std::fopen("/proc/self/maps", "r");
    ASSERT_NE(maps, nullptr);
    char line[512];
    while (std::fgets(line, sizeof line, maps)) {
        char perms[8] = "";
        if (std::sscanf(line, "%*s %7s", perms) != 1) continue;
        EXPECT_FALSE(perms[1] == 'w' && perms[2] == 'x') << line;
    }
    std::fclose(maps);
}

}  // namespace
