/*
 * Checks the command-line parser as a whole, and its number and memory-range helpers on their own.
 * Argument lists go through one helper that captures both output streams, so a test can compare
 * the result, the options filled in and the text printed. A parse ends in one of three ways here:
 * a run, a question already answered, or an error explained on the error stream.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "cpu/jit/jit.h"
#include "shell/zolv_cli.h"
#include "shell/zolv_config.h"
#include "support/capture.h"

namespace {

struct Parsed {
    ZolvCliResult result;
    ZolvOptions options;
    std::string out, err;
};


// Puts a program name in front, as in a real argument list, and passes temporary files in place of
// the standard streams. The list holds plain pointers, so the strings must outlive the call;
// literals do. Reading a stream back also closes it.
Parsed parse(std::vector<const char*> args) {
    args.insert(args.begin(), "zolv");
    Parsed p;
    FILE* out = tmpfile();
    FILE* err = tmpfile();
    p.result = ZolvParseCommandLine(int(args.size()), args.data(), p.options, out, err);
    p.out = ReadAndCloseStream(out);
    p.err = ReadAndCloseStream(err);
    return p;
}

}  // namespace

TEST(CliParse, NoArgumentsIsAPlainRun) {
    const Parsed p = parse({});
    EXPECT_EQ(p.result, ZolvCliResult::Run);
    EXPECT_FALSE(p.options.any);
    EXPECT_TRUE(p.options.elfPath.empty());
}

TEST(CliParse, BothValueSpellingsAndEveryOption) {
    // Values come both as the next argument and after "=". 1048576 is 0x100000 in decimal, so both
    // dumps have the same address. Repeated dumps keep their order. Only the first two colons
    // split a range, which leaves "dir:b.bin" whole as the file name.
    const Parsed p = parse({"--headless", "--max-instructions", "0x10", "--max-frames=7",
                            "--snapshot", "shot.bmp", "--dump-registers",
                            "--dump-memory", "0x100000:16:a.bin", "--dump-memory=1048576:0x4:dir:b.bin",
                            "prog.elf"});
    ASSERT_EQ(p.result, ZolvCliResult::Run) << p.err;
    const ZolvOptions& o = p.options;
    EXPECT_TRUE(o.any);
    EXPECT_TRUE(o.headless);
    EXPECT_TRUE(o.hasMaxInstructions);
    EXPECT_EQ(o.maxInstructions, 16u);
    EXPECT_TRUE(o.hasMaxFrames);
    EXPECT_EQ(o.maxFrames, 7u);
    EXPECT_EQ(o.snapshotPath, "shot.bmp");
    EXPECT_TRUE(o.dumpRegisters);
    ASSERT_EQ(o.memoryDumps.size(), 2u);
    EXPECT_EQ(o.memoryDumps[0].address, 0x100000u);
    EXPECT_EQ(o.memoryDumps[0].length, 16u);
    EXPECT_EQ(o.memoryDumps[0].path, "a.bin");
    EXPECT_EQ(o.memoryDumps[1].address, 0x100000u);
    EXPECT_EQ(o.memoryDumps[1].length, 4u);
    EXPECT_EQ(o.memoryDumps[1].path, "dir:b.bin");
    EXPECT_EQ(o.elfPath, "prog.elf");
    EXPECT_FALSE(o.check);
}

TEST(CliParse, DoubleDashMakesTheNextArgumentTheExecutable) {
    // The path looks like an option, so both checks are needed: it is taken as the file, and it
    // does not switch headless on as well.
    const Parsed p = parse({"--", "--headless"});
    ASSERT_EQ(p.result, ZolvCliResult::Run);
    EXPECT_EQ(p.options.elfPath, "--headless");
    EXPECT_FALSE(p.options.headless);
}

TEST(CliParse, HelpAndVersionAnswerOnStandardOutput) {
    const Parsed help = parse({"--help"});
    EXPECT_EQ(help.result, ZolvCliResult::Done);
    EXPECT_NE(help.out.find("Usage: zolv [options] [ELF]"), std::string::npos);
    EXPECT_NE(help.out.find("--dump-memory"), std::string::npos);
    EXPECT_TRUE(help.err.empty());

    const Parsed version = parse({"--version"});
    EXPECT_EQ(version.result, ZolvCliResult::Done);
    EXPECT_EQ(version.out, "zolv 0.4\n");
}

TEST(CliParse, ErrorsNameTheOffendingArgument) {
    struct Case { std::vector<const char*> args; const char* mentions; };
    // 18446744073709551616 is 2^64, one above the largest 64-bit value. 0xFFFFFFF0 plus 0x11 is
    // 0x100000001, one byte beyond the 32-bit address space, while 0x100000000 is already too
    // large as an address. "0x" has no digits, and "1 6" shows that blanks are not skipped.
    const Case cases[] = {
        {{"--frobnicate"}, "--frobnicate"},
        {{"-x"}, "-x"},
        {{"--max-instructions"}, "needs a value"},
        {{"--max-instructions", "12abc"}, "12abc"},
        {{"--max-instructions", "-5"}, "-5"},
        {{"--max-instructions", "0x"}, "0x"},
        {{"--max-frames=18446744073709551616"}, "18446744073709551616"},
        {{"--max-frames="}, "bad number"},
        {{"--headless=1"}, "takes no value"},
        {{"--snapshot="}, "needs a file name"},
        {{"--dump-memory", "0x100000:16"}, "ADDRESS:LENGTH:FILE"},
        {{"--dump-memory", "zz:16:f"}, "bad address 'zz'"},
        {{"--dump-memory", "0x100000:1 6:f"}, "bad length '1 6'"},
        {{"--dump-memory", "0x100000:16:"}, "no file name"},
        {{"--dump-memory", "0xFFFFFFF0:0x11:f"}, "past the end"},
        {{"--dump-memory", "0x100000000:1:f"}, "bad address"},
        {{"a.elf", "b.elf"}, "b.elf"},
        {{"--check", "--headless", "a.elf"}, "--check"},
    };
    for (const Case& c : cases) {
        const Parsed p = parse(c.args);
        SCOPED_TRACE(std::string(c.args[0]) + (c.args.size() > 1 ? std::string(" ") + c.args[1] : ""));
        EXPECT_EQ(p.result, ZolvCliResult::Error);
        EXPECT_NE(p.err.find(c.mentions), std::string::npos) << p.err;
        EXPECT_TRUE(p.out.empty());
    }
}

TEST(CliParse, NumbersInDecimalOrHexUpToTheirBound) {
    struct Case { const char* text; uint64_t max; bool ok; uint64_t want; };
    // The bound is inclusive: 4294967295 passes against 0xFFFFFFFF and one more fails. 0x1
    // followed by sixteen zeros is 2^64, which would wrap to 0 in 64 bits, so overflow has to be
    // caught while the digits are read.
    const Case cases[] = {
        {"0", 10, true, 0},
        {"010", 100, true, 10},   // decimal, not octal
        {"0x1F", 100, true, 31},
        {"0XfF", 1000, true, 255},
        {"4294967295", 0xFFFFFFFF, true, 0xFFFFFFFF},
        {"4294967296", 0xFFFFFFFF, false, 0},
        {"0xFFFFFFFFFFFFFFFF", UINT64_MAX, true, UINT64_MAX},
        {"0x10000000000000000", UINT64_MAX, false, 0},
        {"", 10, false, 0},
        {" 1", 10, false, 0},
        {"+1", 10, false, 0},
        {"1.5", 10, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A value that no case wants, so a success that stores nothing shows up. It is not checked
        // after a refusal.
        uint64_t v = 12345;
        EXPECT_EQ(ZolvParseNumber(c.text, c.max, v), c.ok);
        if (c.ok) {
            EXPECT_EQ(v, c.want);
        }
    }
}

TEST(CliParse, DumpRangeMayEndExactlyAtTheTopOfTheAddressSpace) {
    ZolvMemoryDump d;
    std::string why;
    // 0xFFFFFFF0 + 16 is exactly 2^32, so the last byte is 0xFFFFFFFF and still in range. An end
    // computed in 32 bits would wrap to 0.
    EXPECT_TRUE(ZolvParseMemoryDump("0xFFFFFFF0:16:f", d, why)) << why;
    EXPECT_EQ(d.address, 0xFFFFFFF0u);
    EXPECT_EQ(d.length, 16u);
}

// --cpu names an engine in any case; anything else, or --cpu with --check,
// is an error that names it.
TEST(CliParse, CpuChoosesTheEngine) {
    struct Case { std::vector<const char*> args; bool ok; uint8_t engine; const char* mentions; };
    const Case cases[] = {
        {{"--cpu", "interpreter"}, true, ZOLV_CPU_INTERPRETER, ""},
        {{"--cpu=Interpreter"}, true, ZOLV_CPU_INTERPRETER, ""},
        {{"--cpu", "jit"}, false, 0, "'jit' is neither interpreter nor recompiler"},
        {{"--cpu"}, false, 0, "needs a value"},
        {{"--check", "--cpu", "interpreter", "a.elf"}, false, 0, "--check"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0]);
        const Parsed p = parse(c.args);
        if (!c.ok) {
            EXPECT_EQ(p.result, ZolvCliResult::Error);
            EXPECT_NE(p.err.find(c.mentions), std::string::npos) << p.err;
            continue;
        }
        EXPECT_EQ(p.result, ZolvCliResult::Run) << p.err;
        EXPECT_TRUE(p.options.hasCpu);
        EXPECT_EQ(p.options.cpu, c.engine);
    }
    // Kept out of the table because the expected result depends on the build: without a
    // recompiler, its name is an error of its own.
    const Parsed r = parse({"--cpu", "recompiler"});
    if (JitBuilt()) {
        EXPECT_EQ(r.result, ZolvCliResult::Run);
        EXPECT_EQ(r.options.cpu, ZOLV_CPU_RECOMPILER);
    } else {
        EXPECT_EQ(r.result, ZolvCliResult::Error);
        EXPECT_NE(r.err.find("no recompiler"), std::string::npos);
    }
}

// --perf-map is a flag; like every run option it is refused with --check.
TEST(CliParse, PerfMapIsARunFlag) {
    const Parsed on = parse({"--perf-map", "a.elf"});
    EXPECT_EQ(on.result, ZolvCliResult::Run) << on.err;
    EXPECT_TRUE(on.options.perfMap);
    // Without the flag the option stays off, so the check above cannot pass on a default.
    EXPECT_FALSE(parse({"a.elf"}).options.perfMap);
    const Parsed valued = parse({"--perf-map=1", "a.elf"});
    EXPECT_EQ(valued.result, ZolvCliResult::Error);
    EXPECT_NE(valued.err.find("takes no value"), std::string::npos) << valued.err;
    const Parsed check = parse({"--check", "--perf-map", "a.elf"});
    EXPECT_EQ(check.result, ZolvCliResult::Error);
    EXPECT_NE(check.err.find("--check"), std::string::npos) << check.err;
}
