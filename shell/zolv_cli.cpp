// Parses the command line into a ZolvOptions record.
#include "shell/zolv_cli.h"
#include <cstring>
#include "cpu/jit/jit.h"
#include "shell/zolv_config.h"

// Turns the argument strings into a filled options record, or into a message and a result that
// tells the caller to stop. A table gives each option's name and whether it takes a value. One
// loop walks the arguments, looks each option up there, fetches its value, then stores it through
// a switch on the option's id. Numbers and memory ranges go through two parsers that report
// failure by returning false, and the loop words the error. Help, version and conflicts between
// options are settled only after the whole line has parsed.
static const char* const kUsage =
    "Usage: zolv [options] [ELF]\n"
    "Runs a PlayStation 2 executable (ELF, or \"General:Elf\" of ./zolv.ini).\n"
    "\n"
    "  --headless                 no window; the log is also written to standard output,\n"
    "                             and the run ends when the CPU pauses\n"
    "  --max-instructions N       end the run once N instructions have executed\n"
    "  --max-frames N             end the run once N frames have been presented\n"
    "  --snapshot FILE            when the run ends, write the video image to FILE (BMP)\n"
    "  --dump-registers           when the run ends, print the integer and FPU registers\n"
    "  --dump-memory ADDR:LEN:FILE  when the run ends, write LEN bytes of guest memory\n"
    "                             from ADDR to FILE (may be repeated)\n"
    "  --cpu ENGINE               run the guest on the interpreter or the recompiler\n"
    "                             (the default where it is built)\n"
    "  --gdb PORT                 wait for gdb on 127.0.0.1:PORT before the first\n"
    "                             instruction, and let it debug the guest (0: off)\n"
    "  --perf-map                 write /tmp/perf-PID.map, naming each translated block\n"
    "                             by its guest pc and function, for perf report\n"
    "  --check                    list the code words the interpreter would not execute;\n"
    "                             runs nothing\n"
    "  --help                     show this text\n"
    "  --version                  show the version\n"
    "\n"
    "Numbers are decimal or 0x hexadecimal.\n"
    "Exit status: the Exit kernel call's a0 (low 8 bits); 125 paused elsewhere;\n"
    "124 a limit was reached; 1 start-up failure or bad options.\n";

// Accepts digits only: a sign, a space or trailing text fails, and so does an empty string or a
// bare "0x". `value` is written only on success. `max` must not be smaller than the largest digit
// of the base, because `max - digit` is unsigned and would wrap.
bool ZolvParseNumber(const char* text, uint64_t max, uint64_t& value) {
    if (!text || !*text) return false;
    uint64_t base = 10;
    if (text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        base = 16;
        text += 2;
        if (!*text) return false;
    }
    uint64_t v = 0;
    for (; *text; ++text) {
        const char c = *text;
        uint64_t digit;
        if (c >= '0' && c <= '9') digit = uint64_t(c - '0');
        else if (base == 16 && c >= 'a' && c <= 'f') digit = uint64_t(c - 'a' + 10);
        else if (base == 16 && c >= 'A' && c <= 'F') digit = uint64_t(c - 'A' + 10);
        else return false;
        // Tests before multiplying, so `v` itself can't overflow even when `max` is UINT64_MAX.
        // With max 4294967295 and v 429496729, a next digit of 5 gives a limit of 429496729 and
        // passes; a 6 gives 429496728 and is refused.
        if (v > (max - digit) / base) return false;
        v = v * base + digit;
    }
    value = v;
    return true;
}

// Splits at the first two colons only, so the file name may itself contain colons: "0x1000:64:a:b"
// gives the path "a:b". `dump` is written only after every check has passed; on failure `why`
// holds the reason for the caller's message.
bool ZolvParseMemoryDump(const char* text, ZolvMemoryDump& dump, std::string& why) {
    const char* first = strchr(text, ':');
    const char* second = first ? strchr(first + 1, ':') : nullptr;
    if (!second) {
        why = "expected ADDRESS:LENGTH:FILE";
        return false;
    }
    const std::string address(text, size_t(first - text));
    const std::string length(first + 1, size_t(second - first - 1));
    uint64_t a = 0, n = 0;
    if (!ZolvParseNumber(address.c_str(), 0xFFFFFFFFu, a)) {
        why = "bad address '" + address + "'";
        return false;
    }
    if (!ZolvParseNumber(length.c_str(), 0xFFFFFFFFu, n)) {
        why = "bad length '" + length + "'";
        return false;
    }
    // The sum is made in 64 bits, so it can't wrap. A range may end exactly at the top: 0xFFFFFFF0
    // with length 0x10 passes, length 0x11 doesn't. Length 0 is accepted.
    if (a + n > 0x100000000ull) {
        why = "the range runs past the end of the 32-bit guest address space";
        return false;
    }
    if (!second[1]) {
        why = "no file name";
        return false;
    }
    dump.address = uint32_t(a);
    dump.length = uint32_t(n);
    dump.path = second + 1;
    return true;
}

namespace {

// Flag refuses a value and the other kinds require one. Number is also parsed before the switch,
// while Text and Dump reach their case as raw text.
enum class OptionKind : uint8_t { Flag, Number, Text, Dump };
enum class OptionId : uint8_t {
    Headless, MaxInstructions, MaxFrames, Snapshot, DumpRegisters, DumpMemory, Cpu, Gdb, PerfMap, Check, Help, Version
};

struct OptionRow {
    const char* name;
    OptionId id;
    OptionKind kind;
};

// Names are stored without the leading dashes. A new option needs a row here and a case in the
// parser's switch, and its line in the usage text is kept by hand.
constexpr OptionRow kOptions[] = {
    {"headless", OptionId::Headless, OptionKind::Flag},
    {"max-instructions", OptionId::MaxInstructions, OptionKind::Number},
    {"max-frames", OptionId::MaxFrames, OptionKind::Number},
    {"snapshot", OptionId::Snapshot, OptionKind::Text},
    {"dump-registers", OptionId::DumpRegisters, OptionKind::Flag},
    {"dump-memory", OptionId::DumpMemory, OptionKind::Dump},
    {"cpu", OptionId::Cpu, OptionKind::Text},
    {"gdb", OptionId::Gdb, OptionKind::Number},
    {"perf-map", OptionId::PerfMap, OptionKind::Flag},
    {"check", OptionId::Check, OptionKind::Flag},
    {"help", OptionId::Help, OptionKind::Flag},
    {"version", OptionId::Version, OptionKind::Flag},
};

// Matches whole names only, so an abbreviation such as "max" finds nothing and yields null.
const OptionRow* findOption(const std::string& name) {
    for (const OptionRow& row : kOptions)
        if (name == row.name) return &row;
    return nullptr;
}

}  // namespace

ZolvCliResult ZolvParseCommandLine(int argc, const char* const* argv, ZolvOptions& options,
                                   FILE* out, FILE* err) {
    options = ZolvOptions{};
    bool help = false, version = false, onlyPositional = false;
    bool elfGiven = false;

    // Returns the Error result so that each failing check can report and leave in one statement.
    // `options` may be partly filled by then.
    auto fail = [&](const std::string& message) {
        fprintf(err, "zolv: %s\nTry 'zolv --help'.\n", message.c_str());
        return ZolvCliResult::Error;
    };

    for (int i = 1; i < argc; ++i) {
        const char* arg = argv[i];
        options.any = true;
        // A lone "-" counts as an executable name, and so does everything after "--".
        const bool isOption = !onlyPositional && arg[0] == '-' && arg[1] != '\0';
        if (!isOption) {
            if (elfGiven) return fail(std::string("more than one executable given: '") + arg + "'");
            if (!*arg) return fail("empty executable name");
            options.elfPath = arg;
            elfGiven = true;
            continue;
        }
        if (strcmp(arg, "--") == 0) {
            onlyPositional = true;
            continue;
        }
        if (arg[1] != '-') return fail(std::string("unknown option '") + arg + "'");

        std::string name(arg + 2);
        const char* value = nullptr;
        // Declared outside the `if` because `value` may point into its buffer until the switch is
        // done.
        std::string inlineValue;
        const size_t eq = name.find('=');
        if (eq != std::string::npos) {
            inlineValue = name.substr(eq + 1);
            name.resize(eq);
            // "--name=" gives an empty value, not a null one: a flag still refuses it, and a
            // number fails to parse.
            value = inlineValue.c_str();
        }
        const OptionRow* row = findOption(name);
        if (!row) return fail("unknown option '--" + name + "'");

        if (row->kind == OptionKind::Flag) {
            if (value) return fail("option '--" + name + "' takes no value");
        } else if (!value) {
            if (i + 1 >= argc) return fail("option '--" + name + "' needs a value");
            // The next argument is taken whatever it looks like, so "--snapshot --headless" names
            // a file "--headless". The increment keeps the loop from reading it again as an
            // option.
            value = argv[++i];
        }

        uint64_t number = 0;
        if (row->kind == OptionKind::Number && !ZolvParseNumber(value, UINT64_MAX, number))
            return fail("option '--" + name + "': bad number '" + value + "'");

        switch (row->id) {
        case OptionId::Headless: options.headless = true; break;
        case OptionId::MaxInstructions:
            // The separate flag tells a given limit of 0 from no limit given. When repeated, the
            // last value wins.
            options.hasMaxInstructions = true;
            options.maxInstructions = number;
            break;
        case OptionId::MaxFrames:
            options.hasMaxFrames = true;
            options.maxFrames = number;
            break;
        case OptionId::Snapshot:
            if (!*value) return fail("option '--snapshot' needs a file name");
            options.snapshotPath = value;
            break;
        case OptionId::DumpRegisters: options.dumpRegisters = true; break;
        case OptionId::DumpMemory: {
            ZolvMemoryDump dump;
            std::string why;
            if (!ZolvParseMemoryDump(value, dump, why))
                return fail(std::string("option '--dump-memory' '") + value + "': " + why);
            // Repeats add up here instead of replacing the earlier value.
            options.memoryDumps.push_back(dump);
            break;
        }
        case OptionId::Cpu:
            if (!ZolvCpuEngineByName(value, options.cpu))
                return fail(std::string("option '--cpu': '") + value + "' is neither interpreter nor recompiler");
            if (options.cpu == ZOLV_CPU_RECOMPILER && !JitBuilt())
                return fail("option '--cpu': this build has no recompiler");
            options.hasCpu = true;
            break;
        case OptionId::Gdb:
            // Checked before the narrowing cast, which would turn 65536 into 0, the value that
            // means off.
            if (number > 65535) return fail("option '--gdb': " + std::string(value) + " is not a port (0 to 65535)");
            options.hasGdb = true;
            options.gdbPort = uint16_t(number);
            break;
        case OptionId::PerfMap: options.perfMap = true; break;
        case OptionId::Check: options.check = true; break;
        case OptionId::Help: help = true; break;
        case OptionId::Version: version = true; break;
        }
    }

    // Tested after the loop, so a bad option anywhere on the line is reported instead of the help.
    // Help wins over version, and both win over the `--check` conflict below.
    if (help) {
        fputs(kUsage, out);
        return ZolvCliResult::Done;
    }
    if (version) {
        fprintf(out, "zolv 0.4\n");
        return ZolvCliResult::Done;
    }
    // The check runs nothing, so anything that shapes a run would be ignored
    // silently; say so instead.
    if (options.check && (options.headless || options.hasMaxInstructions || options.hasMaxFrames || options.hasCpu || options.hasGdb || options.perfMap ||
                          !options.snapshotPath.empty() || options.dumpRegisters ||
                          !options.memoryDumps.empty()))
        return fail("'--check' runs nothing and takes no run options");
    return ZolvCliResult::Run;
}
