// The R5900 core: the CPU record, the decoded-instruction records, building the
// decoded table, stepping, and the trace and register views.
#pragma once
#include <cstddef>
#include <cstdint>
#include "memory/quad.h"

using Executor = void (*)();
using Predecoder = void (*)();

// One record per program word, 32 bytes: a 30 MB program decodes into some
// 250 MB. Register numbers and small fields fit a byte; no instruction uses
// more than one of the immediate, the displacement and the jump target, so
// the three share their storage.
struct DecodedInstruction {
    Executor handler;
    uint32_t word;
    uint8_t rt, rs, rd, base, sa;
    uint8_t sel;
    uint8_t ft, fd, fs;
    uint8_t compareCc;
    uint8_t branchCc;
    union {
        uint64_t imm;
        int64_t disp;
        uint64_t target;
    };
};
static_assert(sizeof(DecodedInstruction) <= 32, "a decoded word takes at most 32 bytes");

// The one range of a record that holds no program: empty, at 0.
inline constexpr uint32_t MipsNoProgramRange[1] = {0};

struct MipsCpuRecord {
    uint32_t opcode;
    uint8_t runMode;            // 0 running, 1 paused, 2 one step then pause
    Quad gpr[34];               // r0-r31, then HI (32) and LO (33)
    uint64_t cop0[32][4];       // [register][selector]
    Quad fpr[32];
    float* fprPtr[32];          // bits 0-31 of each fpr entry
    uint64_t fcr31;             // condition C (bit 23) and the flags
    uint64_t instructionCount;
    uint64_t pc;
    uint32_t entryPoint;
    // The loaded segments' guest ranges [programStart[i], programEnd[i]),
    // programSectionCount of them, kept by the loader (any number; only
    // loadable segments have one); a record no loader filled points at the
    // one empty range at 0, so entry 0 can always be read.
    uint32_t programSectionCount;
    const uint32_t* programStart = MipsNoProgramRange;
    const uint32_t* programEnd = MipsNoProgramRange;
    uint32_t codeSegment;       // which of the ranges is pre-decoded
    uint32_t decodeIndex;
    DecodedInstruction* currentDecoded;
    DecodedInstruction* decodedTable;   // the records of the code segment's words
    uint32_t sa;                // shift-amount register: a bit count, 0-127
    uint32_t fpuAcc;            // FPU accumulator, the bits of a single
};

extern MipsCpuRecord MipsCpu;

constexpr int GPR_HI = 32;
constexpr int GPR_LO = 33;

// Pre-decodes every word of the program range `codeSegment` (the first one
// when that names none); every other word of main RAM is decoded when it is
// first executed.
void MipsCpuPrefetchOpcode();
// Fills `d` from `word`: clears it, then runs the word's pre-decoder on it.
void MipsCpuDecodeRecord(DecodedInstruction& d, uint32_t word);
// Executes one instruction (a taken branch runs its delay slot too).
void MipsUpdateCpu();
// Releases the decoded table and its records.
void freeMemoryPrefetchOpcode();

// The code segment decoded before the run, as the stepper holds it: records
// of consecutive words side by side from the word at `start` (words
// elsewhere have records too, made when they first run). `generation` changes whenever the
// table is built or released, so that a holder of anything derived from the
// records can tell its copy is stale.
struct MipsDecodedRange {
    DecodedInstruction* records;
    uint64_t start;
    uint64_t count;
    uint64_t generation;
};
MipsDecodedRange MipsCpuDecodedRange();
// The generation alone, for a holder that checks it often (the recompiler,
// every batch); only the stepper changes it.
extern uint64_t MipsDecodedTableGeneration;

// The stepper's message for a word whose record no longer matches main RAM;
// printed once, when the word next runs, before it is decoded again.
void MipsCpuReportStaleRecord();

// Trace and register views.
extern char debugTempText[112];
extern char debugTempOpcodeText[112];
extern const char* const debug_r5900_reg[40];
extern const char* const debug_r5900_cop1_reg[32];
extern const char* const debug_r5900_cop0_reg[32];
// The register views, one line per piece of state: the integer view is r0
// to ra, hi, lo (lines 0-33) then the shift-amount register; the FPU view is
// fp0 to fp31 (lines 0-31) then the accumulator and FCR31.
constexpr int MIPS_REG_VIEW_LINES = 35;
constexpr int MIPS_VIEW_SA_LINE = 34;
constexpr int MIPS_FPU_VIEW_LINES = 34;
constexpr int MIPS_VIEW_ACC_LINE = 32;
constexpr int MIPS_VIEW_FCR31_LINE = 33;
// One line of the integer view or of the FPU view.
void MipsCpuFormatRegLine(int i, char* line, size_t size);
void MipsCpuFormatFPRLine(int i, char* line, size_t size);
void MipsCpuPrintRegtoOutput();
void MipsCpuFPR1PrintRegtoOutput();
void PrintDebugOpcode();
