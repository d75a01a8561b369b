// The command line: `zolv [options] [ELF]` parsed into one plain record.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

// One --dump-memory ADDRESS:LENGTH:FILE request.
struct ZolvMemoryDump {
    uint32_t address;
    uint32_t length;
    std::string path;
};

struct ZolvOptions {
    std::string elfPath;            // empty: "General:Elf" of ./zolv.ini
    bool headless = false;
    bool hasMaxInstructions = false;
    uint64_t maxInstructions = 0;
    bool hasMaxFrames = false;
    uint64_t maxFrames = 0;
    std::string snapshotPath;       // empty: no snapshot
    bool dumpRegisters = false;
    std::vector<ZolvMemoryDump> memoryDumps;
    bool check = false;
    bool hasCpu = false;            // --cpu given: overrides "General:Cpu"
    uint8_t cpu = 0;                // ZOLV_CPU_INTERPRETER or ZOLV_CPU_RECOMPILER
    bool hasGdb = false;            // --gdb given: overrides "General:GdbPort"
    uint16_t gdbPort = 0;           // 0: no debugger stub
    bool perfMap = false;           // --perf-map: also turns "General:PerfMap" on
    bool any = false;               // something at all was given
};

enum class ZolvCliResult : uint8_t {
    Run,        // go on with the options
    Done,       // --help or --version answered; exit 0
    Error,      // message written; exit 1
};

// Parses argv[1..argc-1] into `options` (reset first). Help and version texts
// go to `out`, errors to `err`, each error naming the offending argument.
ZolvCliResult ZolvParseCommandLine(int argc, const char* const* argv, ZolvOptions& options,
                                   FILE* out, FILE* err);

// An unsigned number in decimal or 0x hexadecimal, the whole text, at most
// `max`. Returns false for anything else (signs, blanks, trailing text).
bool ZolvParseNumber(const char* text, uint64_t max, uint64_t& value);

// ADDRESS:LENGTH:FILE; the range must end within the 32-bit guest space and
// FILE may itself hold colons. Writes the reason into `why` when refused.
bool ZolvParseMemoryDump(const char* text, ZolvMemoryDump& dump, std::string& why);
