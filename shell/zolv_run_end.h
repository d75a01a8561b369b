// What an unattended run does when it ends: why it ended and the exit status,
// the summary line, the snapshot, the register view and the memory dumps.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>
#include <SDL/SDL.h>
#include "shell/zolv_cli.h"

enum class ZolvEndReason : uint8_t {
    StartupFailed,      // 1
    UserEnded,          // 1, as without options
    ExitCall,           // the low 8 bits of a0
    Paused,             // 125
    InstructionLimit,   // 124
    FrameLimit,         // 124
    Signal,             // 128 + the signal number (exitCode)
};

struct ZolvRunOutcome {
    ZolvEndReason reason;
    uint8_t exitCode;       // a0 of the Exit call
    std::string detail;     // why, in words, for the summary line
};

constexpr int ZOLV_STATUS_PAUSED = 125;
constexpr int ZOLV_STATUS_LIMIT = 124;
constexpr uint32_t ZOLV_EXIT_CALL = 4;

// Why the CPU is paused, from the pause record (MipsPause).
ZolvRunOutcome ZolvDescribePause();

int ZolvExitStatusOf(const ZolvRunOutcome& outcome);

// "<detail> at pc 0x0010004c after 1234 instructions": what the summary
// line and the log's pause line both say.
std::string ZolvStopFacts(const std::string& detail, uint64_t pc, uint64_t instructions);

// One line: the reason, the pc and the instruction count.
void ZolvPrintSummary(FILE* stream, const ZolvRunOutcome& outcome);

// Writes `image` to `path` as a BMP; false, with a message on `err`, when
// there is no image or the file cannot be written.
bool ZolvWriteSnapshot(const std::string& path, SDL_Surface* image, FILE* err);

// The integer view then the FPU view, every line as the panes show it.
void ZolvPrintRegisters(FILE* out);

// Checks every range first and writes nothing unless all can be read; false,
// with a message on `err`, when a range is refused or a file cannot be written.
bool ZolvWriteMemoryDumps(const std::vector<ZolvMemoryDump>& dumps, FILE* err);
