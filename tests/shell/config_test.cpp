/*
 * Checks how zolv.ini becomes the emulator's global settings. A test writes the file into a
 * temporary working directory, loads it, and compares the globals, the return value (1 for a
 * parsed file, -1 otherwise) and the text on standard error. Because the globals outlive a load,
 * tests preset them to values that a correct load must replace, or must leave alone when the file
 * cannot be parsed. One test follows the whole start-up order, from the command line through the
 * first load to the second read for the GS module.
 */
#include <gtest/gtest.h>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unistd.h>
#include <vector>
#include "cpu/jit/jit.h"
#include "gs/gs_settings.h"
#include "shell/zolv_config.h"
#include "shell/zolv_unattended.h"
#include "support/capture.h"

namespace {

// The tables below fill this by position, so the order of the fields is part of their meaning:
// path, four trace flags, then width, height, bits per pixel and stretch.
struct Settings {
    std::string elf;
    unsigned op, dma, syscall, gs;
    unsigned width, height, bpp, stretch;
};

Settings current() {
    return {ElfToExecute, debug_op, debug_dma, debug_print_syscall, debug_gs,
            taGUI_MainScreenW, taGUI_MainScreenH, taGUI_MainScreenBPP, taGUI_MainScreenStretch};
}

// Compares field by field with non-fatal checks, so a failure names the setting and the remaining
// ones are still reported.
void expectSettings(const Settings& want) {
    const Settings got = current();
    EXPECT_EQ(got.elf, want.elf);
    EXPECT_EQ(got.op, want.op);
    EXPECT_EQ(got.dma, want.dma);
    EXPECT_EQ(got.syscall, want.syscall);
    EXPECT_EQ(got.gs, want.gs);
    EXPECT_EQ(got.width, want.width);
    EXPECT_EQ(got.height, want.height);
    EXPECT_EQ(got.bpp, want.bpp);
    EXPECT_EQ(got.stretch, want.stretch);
}

// Runs each test in a fresh directory of its own, with the globals as they
// are before any configuration was read.
class ConfigTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(getcwd(oldDir, sizeof oldDir), nullptr);
        char pattern[] = "/tmp/zolv_config_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        // The configuration is looked up as ./zolv.ini, so changing directory is what points the
        // loader at the test's own file.
        ASSERT_EQ(chdir(dir.c_str()), 0);
        ElfToExecute[0] = '\0';
        debug_op = debug_dma = debug_print_syscall = debug_gs = 0;
        // Zero differs from the video defaults 320, 240, 32 and 1, so a load that applied defaults
        // can be told from one that touched nothing.
        taGUI_MainScreenW = taGUI_MainScreenH = taGUI_MainScreenBPP = taGUI_MainScreenStretch = 0;
        ElfPathRefused = 0;
    }
    void TearDown() override {
        unlink((dir + "/zolv.ini").c_str());
        // The test directory has to be left and empty before rmdir can remove it.
        EXPECT_EQ(chdir(oldDir), 0);
        rmdir(dir.c_str());
    }
    void writeIni(const std::string& text) {
        FILE* f = fopen("zolv.ini", "w");
        ASSERT_NE(f, nullptr);
        fputs(text.c_str(), f);
        fclose(f);
    }
    // Reads `text` as zolv.ini and checks what standard error said: nothing,
    // or a line containing `warning`.
    void loadExpectingWarning(const std::string& text, const char* warning) {
        writeIni(text);
        FILE* err = tmpfile();
        FILE* saved = stderr;
        // Swaps the stdio stream itself, so this catches only what is written through stderr, not
        // direct writes to descriptor 2.
        stderr = err;
        // A non-fatal check, because an early return here would leave stderr pointing at the
        // temporary file.
        EXPECT_EQ(ZolvLoadConfig(), 1);
        stderr = saved;
        const std::string said = ReadAndCloseStream(err);
        if (warning) EXPECT_NE(said.find(warning), std::string::npos) << said;
        else EXPECT_EQ(said, "");
    }
    char oldDir[PATH_MAX];
    std::string dir;
};

TEST_F(ConfigTest, ValuesDefaultsAndTruncation) {
    struct Case { const char* what; const char* ini; Settings want; };
    // Worked values for the narrowing case: 256 keeps 0 in its low 8 bits, 257 keeps 1 and -1
    // keeps 255; 70000 - 65536 is 4464, and 65536 itself becomes 0. In the decimal case 0x10 reads
    // as 0, since the digits stop at the x.
    const Case cases[] = {
        {"only the executable: video defaults, traces off",
         "[General]\nElf = demo.elf\n",
         {"demo.elf", 0, 0, 0, 0, 320, 240, 32, 1}},
        {"every key given",
         "[General]\nElf = a/b.elf\nDebug_op = 1\nDebug_dma = 2\nDebug_syscall = 3\nDebug_GS = 4\n"
         "[Video]\nWidth = 640\nHeight = 480\nBpp = 16\nStretch = 0\n",
         {"a/b.elf", 1, 2, 3, 4, 640, 480, 16, 0}},
        {"section and key names in any case",
         "[general]\nelf = lower.elf\nDEBUG_OP = 1\n[VIDEO]\nwIdTh = 400\n",
         {"lower.elf", 1, 0, 0, 0, 400, 240, 32, 1}},
        {"flags keep their low 8 bits, video values their low 16",
         "[General]\nDebug_op = 256\nDebug_dma = 257\nDebug_GS = -1\n[Video]\nWidth = 70000\nHeight = 65536\n",
         {"", 0, 1, 0, 255, 4464, 0, 32, 1}},
        {"non-numeric values read as 0, leading digits count",
         "[General]\nDebug_op = yes\n[Video]\nWidth = wide\nHeight = 300px\n",
         {"", 0, 0, 0, 0, 0, 300, 32, 1}},
        {"numbers are decimal, not octal or hex",
         "[Video]\nWidth = 010\nHeight = 0x10\n",
         {"", 0, 0, 0, 0, 10, 0, 32, 1}},
        {"an empty file is parsed: every default",
         "",
         {"", 0, 0, 0, 0, 320, 240, 32, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Cases without an Elf key expect an empty path, so the load has to clear this text and
        // not merely skip the key.
        strcpy(ElfToExecute, "left over");
        writeIni(c.ini);
        EXPECT_EQ(ZolvLoadConfig(), 1);
        expectSettings(c.want);
    }
}

TEST_F(ConfigTest, MissingOrUnparseableFileKeepsEveryGlobal) {
    // The missing file has to come first: once the broken one is written, it stays in the
    // directory until TearDown.
    const char* const files[] = {nullptr, "[General\nElf = x.elf\n"};
    for (const char* ini : files) {
        SCOPED_TRACE(ini ? "unparseable" : "missing");
        if (ini) writeIni(ini);
        testing::internal::CaptureStderr();
        EXPECT_EQ(ZolvLoadConfig(), -1);
        const std::string err = testing::internal::GetCapturedStderr();
        const std::string message = "cannot parse file [./zolv.ini]";
        // Without this fatal check, a shorter text would make the subtraction below wrap around
        // and substr throw.
        ASSERT_GE(err.size(), message.size());
        // Our line is the last thing written, without a line feed.
        EXPECT_EQ(err.substr(err.size() - message.size()), message);
        // These are the zeros from SetUp: a failed load must not even apply the video defaults.
        expectSettings({"", 0, 0, 0, 0, 0, 0, 0, 0});
    }
}

// What standard error says about the file from the start of a run to the GS
// module's opening: a headless run without it says once that it uses the
// defaults; a file that is there but broken, and any window, as before.
TEST_F(ConfigTest, AHeadlessRunWithoutTheFileSaysOnceItUsesTheDefaults) {
    struct Case { const char* what; bool headless; const char* ini; const char* said; int times; };
    const char* const defaults = "zolv: no readable ./zolv.ini, running with the built-in defaults\n";
    // The broken file is reported twice because it is read twice, by the first load and again for
    // the GS module. Without a file, a headless run replaces both reports with a single line.
    const Case cases[] = {
        {"headless, no file", true, nullptr, defaults, 1},
        {"headless, a broken file", true, "[General\nElf = x.elf\n", "cannot parse file [./zolv.ini]", 2},
        {"a window, no file", false, nullptr, "cannot parse file [./zolv.ini]", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // All cases share one directory, so the file of the previous case has to go first.
        unlink("zolv.ini");
        if (c.ini) writeIni(c.ini);
        std::vector<const char*> args = {"zolv", "--max-instructions", "10", "x.elf"};
        // Inserted after the program name, which has to stay the first argument.
        if (c.headless) args.insert(args.begin() + 1, "--headless");
        ASSERT_EQ(ZolvParseCommandLine(int(args.size()), args.data(), zolvOptions, stdout, stderr),
                  ZolvCliResult::Run);
        testing::internal::CaptureStderr();
        // The order matters: the hook after the load receives its result, and the one after the GS
        // module's opening runs only when the file has been read a second time.
        ZolvCommandLineAfterConfig(ZolvCommandLineLoadConfig());
        LoadConfig();   // the GS module reads the file again as it opens
        ZolvCommandLineAfterGsOpen();
        const std::string err = testing::internal::GetCapturedStderr();
        int times = 0;
        // Each search resumes one character past the last match, so the loop moves on and ends at
        // npos.
        for (size_t at = err.find(c.said); at != std::string::npos; at = err.find(c.said, at + 1)) times++;
        EXPECT_EQ(times, c.times) << err;
        // For the headless run without a file, the one line must be the entire output; a mere
        // count would let other messages through.
        if (c.times == 1) EXPECT_EQ(err, c.said);
        else EXPECT_EQ(err.find("built-in defaults"), std::string::npos) << err;
        // The command line's executable runs on the video defaults.
        expectSettings({"x.elf", 0, 0, 0, 0, 320, 240, 32, 1});
        // SetUp runs once for the whole table, so what the command line and the quiet flag changed
        // is reset by hand; otherwise --headless could carry over into the window case.
        zolvOptions = ZolvOptions{};
        zolvUnattended = ZolvUnattendedState{};
        gsSettingsMissingQuiet = 0;
        conf = DisplayConfig{};
    }
}

TEST_F(ConfigTest, ElfPathLongerThanTheBufferIsRefused) {
    // The longest path accepted: 255 characters and the terminating zero take 256 bytes.
    const std::string fits(255, 'p');
    writeIni("[General]\nElf = " + fits + "\n");
    EXPECT_EQ(ZolvLoadConfig(), 1);
    EXPECT_EQ(std::string(ElfToExecute), fits);
    EXPECT_EQ(ElfPathRefused, 0);

    const std::string tooLong(256, 'q');
    writeIni("[General]\nElf = " + tooLong + "\n[Video]\nWidth = 64\n");
    EXPECT_EQ(ZolvLoadConfig(), 1);
    // The buffer still held the 255 characters of the first load, so this shows that a refused
    // path is cleared, neither cut short nor left as it was.
    EXPECT_STREQ(ElfToExecute, "");
    EXPECT_EQ(ElfPathRefused, 1);
    EXPECT_EQ(taGUI_MainScreenW, 64) << "the other keys are still read";
}

}  // namespace

// General:Cpu names the engine; an unknown name keeps the engine there is
// and says so, and so does the recompiler in a build without it.
TEST_F(ConfigTest, CpuKeyChoosesTheEngine) {
    // The expected engine depends on the build: without the recompiler the default is the
    // interpreter, and asking for the recompiler must leave it there with a warning.
    const uint8_t builtDefault = JitBuilt() ? ZOLV_CPU_RECOMPILER : ZOLV_CPU_INTERPRETER;
    struct Case { const char* what; const char* ini; uint8_t want; const char* warning; };
    const Case cases[] = {
        {"absent: the default", "[General]\nElf = a.elf\n", builtDefault, nullptr},
        {"interpreter", "[General]\nCpu = interpreter\n", ZOLV_CPU_INTERPRETER, nullptr},
        {"any case", "[general]\ncpu = INTERPRETER\n", ZOLV_CPU_INTERPRETER, nullptr},
        {"an unknown name", "[General]\nCpu = fast\n", builtDefault, "General:Cpu [fast] is neither"},
        {"recompiler", "[General]\nCpu = recompiler\n", builtDefault,
         JitBuilt() ? nullptr : "this build has no recompiler"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Unknown names keep the current engine, so each case has to start from the default and
        // not from the choice of the case before it.
        zolvCpuEngine = builtDefault;
        loadExpectingWarning(c.ini, c.warning);
        EXPECT_EQ(zolvCpuEngine, c.want);
    }
    // The engine is a global that SetUp does not reset, so it is put back for later tests.
    zolvCpuEngine = builtDefault;
}

// General:PerfMap: any non-zero number turns the perf map on.
TEST_F(ConfigTest, PerfMapKey) {
    struct Case { const char* what; const char* ini; uint8_t want; };
    // 256 is the telling case: its low 8 bits are 0, so the number has to be tested for non-zero
    // before it is narrowed to the 8-bit flag.
    const Case cases[] = {
        {"absent: off", "[General]\nElf = a.elf\n", 0},
        {"1", "[General]\nPerfMap = 1\n", 1},
        {"any non-zero number", "[general]\nperfmap = 256\n", 1},
        {"0", "[General]\nPerfMap = 0\n", 0},
        {"not a number reads as 0", "[General]\nPerfMap = yes\n", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Neither 0 nor 1, so even the case without the key proves that the load wrote the flag.
        zolvPerfMap = 7;
        loadExpectingWarning(c.ini, nullptr);
        EXPECT_EQ(zolvPerfMap, c.want);
    }
    zolvPerfMap = 0;
}

// Video:FrameRate: negative values mean no limit and absurd ones are cut to
// the maximum, each said on standard error.
TEST_F(ConfigTest, FrameRateKey) {
    struct Case { const char* what; const char* ini; uint32_t want; const char* warning; };
    // 4294967356 is 2^32 + 60. Cut to 32 bits it would pass as an ordinary 60, so the comparison
    // with the maximum has to see the full number.
    const Case cases[] = {
        {"absent: no limit", "[Video]\nWidth = 320\n", 0, nullptr},
        {"the shipped 60", "[Video]\nFrameRate = 60\n", 60, nullptr},
        {"any case", "[video]\nframerate = 30\n", 30, nullptr},
        {"not a number reads as 0", "[Video]\nFrameRate = fast\n", 0, nullptr},
        {"the maximum itself", "[Video]\nFrameRate = 1000\n", 1000, nullptr},
        {"negative: no limit", "[Video]\nFrameRate = -5\n", 0, "Video:FrameRate [-5] is negative"},
        {"above the maximum", "[Video]\nFrameRate = 5000\n", 1000, "Video:FrameRate [5000] is above 1000"},
        {"far beyond 32 bits", "[Video]\nFrameRate = 4294967356\n", 1000, "is above 1000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // No case expects 7, so a load that left the old rate in place would show.
        zolvFrameRate = 7;
        loadExpectingWarning(c.ini, c.warning);
        EXPECT_EQ(zolvFrameRate, c.want);
    }
}
