// The installed zolv run from a scratch directory, with no window system, as a
// guest program's test script would run it.
#include <gtest/gtest.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <regex>
#include <string>
#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include "elf_symbols.h"
#include "support/elf_builder.h"

namespace {

const std::string kZolv = std::string(ZOLV_E2E_PREFIX) + "/bin/zolv";

std::string guest(const std::string& name) { return std::string(ZOLV_E2E_GUESTS) + "/e2e_" + name + ".elf"; }
std::string sample(const std::string& name) { return std::string(ZOLV_E2E_SAMPLES) + "/" + name + ".elf"; }

bool exists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

std::string slurp(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// Progress and speed lines end in a carriage return instead of a line feed,
// so both end a line here, as on a terminal.
std::vector<std::string> lines(const std::string& text) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t i = 0; i < text.size(); ++i)
        if (text[i] == '\n' || text[i] == '\r') {
            out.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    if (start < text.size()) out.push_back(text.substr(start));
    return out;
}

std::string quote(const std::string& s) {
    std::string q = "'";
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

std::string hex8(uint32_t v) {
    char text[16];
    snprintf(text, sizeof text, "%8.8x", unsigned(v));
    return text;
}

struct Outcome {
    int status = -1;
    std::string out, err;
    std::vector<std::string> outLines;
};

// The one summary line on standard error.
std::string summaryOf(const Outcome& r) {
    std::string found;
    for (const std::string& l : lines(r.err))
        if (l.rfind("zolv: ", 0) == 0 && l.find(" instructions") != std::string::npos) found = l;
    return found;
}

uint64_t instructionsOf(const Outcome& r) {
    std::smatch m;
    const std::string s = summaryOf(r);
    if (!std::regex_search(s, m, std::regex("after ([0-9]+) instructions$"))) return 0;
    return std::stoull(m[1]);
}

class E2E : public ::testing::Test {
protected:
    std::string dir;

    void SetUp() override {
        // The e2e_install fixture puts it there; without it nothing here can pass.
        ASSERT_TRUE(exists(kZolv)) << "zolv is not installed at " << kZolv;
        char pattern[] = "/tmp/zolv_e2e_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override {
        if (!dir.empty()) {
            ASSERT_EQ(system(("rm -rf " + quote(dir)).c_str()), 0);
        }
    }

    // Without a display and without SDL_VIDEODRIVER: --headless must do
    // without both. `windowDriver` gives a run without --headless a window
    // on SDL's dummy driver.
    Outcome zolv(const std::vector<std::string>& args, bool windowDriver = false) {
        std::string cmd = "cd " + quote(dir) + " && env -u DISPLAY -u SDL_VIDEODRIVER ";
        if (windowDriver) cmd += "SDL_VIDEODRIVER=dummy ";
        cmd += quote(kZolv);
        for (const std::string& a : args) cmd += " " + quote(a);
        cmd += " >zolv.out 2>zolv.err </dev/null";
        const int raw = system(cmd.c_str());
        Outcome r;
        r.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        r.out = slurp(dir + "/zolv.out");
        r.err = slurp(dir + "/zolv.err");
        r.outLines = lines(r.out);
        return r;
    }

    std::string file(const std::string& name) const { return dir + "/" + name; }

    void writeIni(const std::string& text) {
        std::ofstream(file("zolv.ini")) << text;
    }
};

// tools/install-deps.sh installs the MIPS cross compiler, so a missing guest
// program is a broken build, not a reason to pass.
#define REQUIRE_GUEST(path) \
    ASSERT_TRUE(exists(path)) << (path) << " not built (is mipsel-linux-gnu-gcc installed?)"

bool hasLine(const std::vector<std::string>& ls, const std::string& want) {
    for (const std::string& l : ls)
        if (l == want) return true;
    return false;
}

size_t indexOf(const std::vector<std::string>& ls, const std::string& want) {
    for (size_t i = 0; i < ls.size(); ++i)
        if (ls[i] == want) return i;
    return ls.size();
}

}  // namespace

TEST_F(E2E, SamplesReproduceTheirNativeResults) {
    for (const char* name : {"arith", "memops", "control"}) {
        SCOPED_TRACE(name);
        const std::string elf = sample(name);
        REQUIRE_GUEST(elf);
        ElfSymbol results{};
        ASSERT_TRUE(FindElfSymbol(elf, "results", results));
        ASSERT_GT(results.size, 0u);

        const std::string reference = file(std::string(name) + ".native");
        const std::string native = std::string(ZOLV_E2E_NATIVE) + "/e2e_native_" + name;
        FILE* p = popen((quote(native) + " " + quote(reference)).c_str(), "r");
        ASSERT_NE(p, nullptr);
        int nativeStatus = -1;
        ASSERT_EQ(fscanf(p, "%d", &nativeStatus), 1);
        ASSERT_EQ(pclose(p), 0);

        char dump[64];
        snprintf(dump, sizeof dump, "0x%x:%u:", unsigned(results.address), unsigned(results.size));
        const Outcome run = zolv({"--headless", "--dump-registers", "--dump-memory",
                              std::string(dump) + name + ".bin", elf});
        EXPECT_EQ(run.status, nativeStatus & 0xFF) << run.err;
        EXPECT_EQ(slurp(file(std::string(name) + ".bin")), slurp(reference));

        char want[64];
        snprintf(want, sizeof want, "Exit kernel call with status %d at pc 0x", nativeStatus & 0xFF);
        EXPECT_NE(summaryOf(run).find(want), std::string::npos) << run.err;

        // Both register views, whole, in the panes' formats: r0-ra, hi, lo and
        // sa; fp0-fp31 and acc; fcr31.
        const std::regex integerLine("^\\S+ : [0-9a-f]{16}$");
        const std::regex fpuLine("^ *\\S+ : +-?[0-9]+\\.[0-9]{6}$");
        const std::regex controlLine("^fcr31 : [0-9a-f]{8}$");
        size_t integers = 0, fpus = 0, controls = 0;
        for (const std::string& l : run.outLines) {
            if (std::regex_match(l, integerLine)) integers++;
            if (std::regex_match(l, fpuLine)) fpus++;
            if (std::regex_match(l, controlLine)) controls++;
        }
        EXPECT_EQ(integers, 35u);
        EXPECT_EQ(fpus, 33u);
        EXPECT_EQ(controls, 1u);
        size_t sa = 0;
        while (sa < run.outLines.size() && run.outLines[sa].rfind("sa : ", 0) != 0) sa++;
        ASSERT_LT(sa, run.outLines.size()) << run.out;
        ASSERT_GT(sa, 0u);
        EXPECT_EQ(run.outLines[sa - 1].rfind("lo : ", 0), 0u) << "sa follows lo";
        ASSERT_LT(sa + 1, run.outLines.size());
        EXPECT_EQ(run.outLines[sa + 1].rfind(" fp0 : ", 0), 0u) << "the FPU view follows sa";
        snprintf(want, sizeof want, "a0 : %16.16llx", (unsigned long long)(nativeStatus & 0xFF));
        EXPECT_TRUE(hasLine(run.outLines, want)) << run.out;
        EXPECT_TRUE(hasLine(run.outLines, "v1 : 0000000000000004")) << run.out;
        EXPECT_TRUE(hasLine(run.outLines, "sp : 0000000001ff0000")) << run.out;

        // The log, line by line, in the order it was written.
        const size_t started = indexOf(run.outLines, "Start Interpreter....");
        const size_t stopped = indexOf(run.outLines, "...Stop Interpreter");
        EXPECT_LT(indexOf(run.outLines, "GS:OK"), started);
        EXPECT_LT(started, stopped);
        EXPECT_LT(stopped, run.outLines.size());
    }
}

TEST_F(E2E, ExitStatusIsTheLowByteOfA0AndNoConfigurationIsNeeded) {
    REQUIRE_GUEST(guest("exit_status"));
    const Outcome r = zolv({"--headless", guest("exit_status")});
    EXPECT_EQ(r.status, 5) << r.err;
    // One line says so, and nothing reads like a failure.
    const std::vector<std::string> err = lines(r.err);
    ASSERT_EQ(err.size(), 2u) << r.err;
    EXPECT_EQ(err[0], "zolv: no readable ./zolv.ini, running with the built-in defaults");
    EXPECT_NE(summaryOf(r).find("zolv: Exit kernel call with status 5 at pc 0x"), std::string::npos) << r.err;

    // A window without the file and without an executable fails as before.
    const Outcome window = zolv({}, true);
    EXPECT_EQ(window.status, 1) << window.err;
    EXPECT_NE(window.err.find("cannot parse file [./zolv.ini]"), std::string::npos) << window.err;
    EXPECT_EQ(window.err.find("built-in defaults"), std::string::npos) << window.err;
}

TEST_F(E2E, APauseElsewhereEndsAHeadlessRunWith125) {
    struct Case { const char* program; const char* marker; const char* names; };
    const Case cases[] = {
        {"unassigned", "bad_word", "unassigned instruction NI (word 0x4c000000)"},
        {"pause_stub", "stub_word", "instruction COP2 not executed (pause stub, word 0x48000000)"},
        {"kernel_ni", nullptr, "unassigned kernel call 26"},
        {"divide_by_zero", nullptr, "trap TEQ (word 0x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        REQUIRE_GUEST(guest(c.program));
        const Outcome r = zolv({"--headless", guest(c.program)});
        EXPECT_EQ(r.status, 125) << r.err;
        const std::string summary = summaryOf(r);
        EXPECT_NE(summary.find(c.names), std::string::npos) << r.err;
        if (c.marker) {
            ElfSymbol at{};
            ASSERT_TRUE(FindElfSymbol(guest(c.program), c.marker, at));
            EXPECT_NE(summary.find("at pc 0x" + hex8(at.address)), std::string::npos) << summary;
        }
    }
}

// A refused access ends the batch at once: the program never reaches the
// Exit call after it, and pc is left on the refused instruction, on both
// engines.
TEST_F(E2E, ARefusedAccessStopsTheRunOnTheRefusedInstruction) {
    struct Case { const char* program; const char* marker; uint32_t offset; const char* logged; };
    const Case cases[] = {
        {"refused_store", "bad_store", 0, "Mem:Write:NEED SPECIAL HANDLE ADD :  10"},
        {"refused_load", "bad_load", 4, "Mem:Read:NEED SPECIAL HANDLE ADD :  2000000"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        REQUIRE_GUEST(guest(c.program));
        ElfSymbol at{};
        ASSERT_TRUE(FindElfSymbol(guest(c.program), c.marker, at));
        const std::string faulting = "0x" + hex8(at.address + c.offset);
        for (const char* engine : {"interpreter", "recompiler"}) {
            SCOPED_TRACE(engine);
            const Outcome r = zolv({"--headless", "--cpu", engine, guest(c.program)});
            if (r.err.find("this build has no recompiler") != std::string::npos) continue;
            EXPECT_EQ(r.status, 125) << r.err;
            EXPECT_NE(summaryOf(r).find("paused by the instruction at " + faulting + " (the log tells why) at pc " +
                                        faulting),
                      std::string::npos)
                << r.err;
            EXPECT_TRUE(hasLine(r.outLines, c.logged)) << r.out;
            EXPECT_EQ(std::count(r.outLines.begin(), r.outLines.end(), c.logged), 1) << r.out;
        }
    }
}

TEST_F(E2E, AnInstructionLimitEndsARunWith124) {
    REQUIRE_GUEST(guest("forever"));
    const Outcome byCount = zolv({"--headless", "--max-instructions", "50000", guest("forever")});
    EXPECT_EQ(byCount.status, 124) << byCount.err;
    EXPECT_NE(summaryOf(byCount).find("instruction limit 50000 reached"), std::string::npos) << byCount.err;
    // Checked between turns of 1000 steps, a step being one instruction or
    // a taken branch with its delay slot.
    EXPECT_GE(instructionsOf(byCount), 50000u);
    EXPECT_LT(instructionsOf(byCount), 52000u);
}

// `timeout` asks once; a headless run has no window whose close request the
// emulator could ignore, so one signal ends it, with the usual end actions.
TEST_F(E2E, ATerminationSignalEndsAHeadlessRun) {
    REQUIRE_GUEST(guest("forever"));
    const std::string cmd = "cd " + quote(dir) + " && env -u DISPLAY -u SDL_VIDEODRIVER " +
                            "timeout --preserve-status -k 20 1 " + quote(kZolv) +
                            " --headless --dump-registers " + quote(guest("forever")) +
                            " >zolv.out 2>zolv.err </dev/null";
    const int raw = system(cmd.c_str());
    ASSERT_TRUE(WIFEXITED(raw));
    EXPECT_EQ(WEXITSTATUS(raw), 128 + 15) << slurp(file("zolv.err"));
    Outcome r;
    r.err = slurp(file("zolv.err"));
    EXPECT_NE(summaryOf(r).find("stopped by signal 15"), std::string::npos) << r.err;
    EXPECT_TRUE(hasLine(lines(slurp(file("zolv.out"))), "r0 : 0000000000000000"));
}

// A headless run is the emulator's one thread and nothing else: a helper
// thread (SDL's timer subsystem starts one that wakes every millisecond)
// would take a core's time beside the guest's run. Threads are counted once
// the program is being decoded, well after SDL has started.
TEST_F(E2E, AHeadlessRunStartsNoOtherThread) {
    REQUIRE_GUEST(guest("forever"));
    const std::string out = file("zolv.out");
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        if (chdir(dir.c_str()) != 0 || !freopen(out.c_str(), "w", stdout) ||
            !freopen(file("zolv.err").c_str(), "w", stderr))
            _exit(127);
        unsetenv("DISPLAY");
        unsetenv("SDL_VIDEODRIVER");
        execl(kZolv.c_str(), kZolv.c_str(), "--headless", guest("forever").c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    // The decoder's progress is flushed word by word, so it shows in the
    // file at once.
    bool decoding = false;
    for (int tries = 0; tries < 400 && !decoding; ++tries) {
        decoding = slurp(out).find("Prefetch:") != std::string::npos;
        if (!decoding) usleep(50000);
    }
    size_t threads = 0;
    if (DIR* tasks = opendir(("/proc/" + std::to_string(child) + "/task").c_str())) {
        while (const dirent* e = readdir(tasks))
            if (e->d_name[0] != '.') ++threads;
        closedir(tasks);
    }
    kill(child, SIGTERM);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(decoding) << slurp(file("zolv.err"));
    EXPECT_EQ(threads, 1u);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 128 + 15) << slurp(file("zolv.err"));
}

// A window ends at once on SIGTERM, SIGINT or SIGHUP, through the shutdown
// Escape starts (status 0, the panes released), not through the close
// request that is ignored the first time.
TEST_F(E2E, ATerminationSignalEndsAWindowedRunAsEscapeDoes) {
    REQUIRE_GUEST(guest("forever"));
    writeIni("[General]\nElf = " + guest("forever") + "\n[Video]\nFrameRate = 60\n");
    const std::string out = file("zolv.out");
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
        SCOPED_TRACE(strsignal(signal));
        unlink(out.c_str());   // the last run's speed lines must not count
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            if (chdir(dir.c_str()) != 0 || !freopen(out.c_str(), "w", stdout) ||
                !freopen(file("zolv.err").c_str(), "w", stderr))
                _exit(127);
            unsetenv("DISPLAY");
            setenv("SDL_VIDEODRIVER", "dummy", 1);
            execl(kZolv.c_str(), kZolv.c_str(), static_cast<char*>(nullptr));
            _exit(127);
        }
        // The speed line comes once a second while the guest runs.
        bool running = false;
        for (int tries = 0; tries < 400 && !running; ++tries) {
            running = slurp(out).find("CPU Speed:") != std::string::npos;
            if (!running) usleep(50000);
        }
        kill(child, signal);
        // Shutdown shows its last lines for 2 s before the window goes.
        int status = 0;
        pid_t done = 0;
        for (int tries = 0; tries < 200 && done == 0; ++tries) {
            done = waitpid(child, &status, WNOHANG);
            if (done == 0) usleep(50000);
        }
        if (done == 0) {
            kill(child, SIGKILL);
            waitpid(child, &status, 0);
        }
        ASSERT_TRUE(running) << slurp(file("zolv.err"));
        ASSERT_EQ(done, child) << "still running 10 s after the signal";
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
        const std::vector<std::string> ls = lines(slurp(out));
        EXPECT_FALSE(hasLine(ls, "Quit event filtered out -- try again."));
        EXPECT_LT(indexOf(ls, "Destroy taGUI"), indexOf(ls, "Destroy taGUI...Done"));
        EXPECT_TRUE(hasLine(ls, "Destroy taGUI...Done")) << slurp(out);
    }
}

// `zolv --headless ... | head -c 100`: the reader goes away while the run
// still writes its log. The run must end as it would have without the pipe,
// with its status, summary, memory dump and snapshot.
TEST_F(E2E, AClosedPipeOnStandardOutputLosesNoResults) {
    // The program that rewrites its code prints a line at each rewriting,
    // which makes its log long enough.
    REQUIRE_GUEST(guest("code_anywhere"));
    writeIni("[Video]\nWidth = 64\nHeight = 48\nBpp = 32\nStretch = 0\n");
    const std::vector<std::string> args = {"--headless", "--dump-registers", "--dump-memory",
                                           "0x100000:0x2000:mem.bin", "--snapshot", "shot.bmp",
                                           guest("code_anywhere")};
    const Outcome reference = zolv(args);
    ASSERT_EQ(reference.status, 0) << reference.err;
    const std::string referenceDump = slurp(file("mem.bin")), referenceShot = slurp(file("shot.bmp"));
    ASSERT_EQ(referenceDump.size(), 0x2000u);
    ASSERT_FALSE(referenceShot.empty());
    // A pipe of one page, so that the run has to write again after the
    // reader has left, whatever the timing.
    ASSERT_GT(reference.out.size(), 4096u + 100u) << "too little output to reach a closed pipe";

    struct Case { const char* what; size_t readBytes; };
    const Case cases[] = {{"the reader closes at once", 0}, {"the reader takes 100 bytes, as head -c 100", 100}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(system(("cd " + quote(dir) + " && rm -f mem.bin shot.bmp zolv.err").c_str()), 0);
        int ends[2];
        ASSERT_EQ(pipe(ends), 0);
        fcntl(ends[1], F_SETPIPE_SZ, 4096);
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // As a shell starts a pipeline: SIGPIPE as it comes by default.
            signal(SIGPIPE, SIG_DFL);
            close(ends[0]);
            if (chdir(dir.c_str()) != 0 || dup2(ends[1], STDOUT_FILENO) < 0 ||
                !freopen(file("zolv.err").c_str(), "w", stderr) || !freopen("/dev/null", "r", stdin))
                _exit(127);
            close(ends[1]);
            unsetenv("DISPLAY");
            unsetenv("SDL_VIDEODRIVER");
            std::vector<char*> argv = {const_cast<char*>(kZolv.c_str())};
            for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
            argv.push_back(nullptr);
            execv(kZolv.c_str(), argv.data());
            _exit(127);
        }
        close(ends[1]);
        std::string head;
        char chunk[100];
        while (head.size() < c.readBytes) {
            const ssize_t n = read(ends[0], chunk, c.readBytes - head.size());
            if (n <= 0) break;
            head.append(chunk, size_t(n));
        }
        close(ends[0]);
        int raw = 0;
        ASSERT_EQ(waitpid(child, &raw, 0), child);
        const std::string err = slurp(file("zolv.err"));
        ASSERT_TRUE(WIFEXITED(raw)) << "ended by signal " << (WIFSIGNALED(raw) ? WTERMSIG(raw) : 0) << "\n" << err;
        EXPECT_EQ(WEXITSTATUS(raw), reference.status) << err;
        EXPECT_EQ(head, reference.out.substr(0, c.readBytes));
        Outcome piped;
        piped.err = err;
        EXPECT_EQ(summaryOf(piped), summaryOf(reference));
        EXPECT_TRUE(slurp(file("mem.bin")) == referenceDump) << "the memory dump differs or is missing";
        EXPECT_TRUE(slurp(file("shot.bmp")) == referenceShot) << "the snapshot differs or is missing";
    }
}

TEST_F(E2E, AFrameLimitEndsARunWith124) {
    REQUIRE_GUEST(guest("forever"));
    // The instruction limit only keeps a broken pacing from running forever.
    const Outcome r = zolv({"--headless", "--max-frames=2", "--max-instructions=3000000", guest("forever")});
    EXPECT_EQ(r.status, 124) << r.err;
    EXPECT_NE(summaryOf(r).find("frame limit 2 reached"), std::string::npos) << r.err;
    // A frame comes with the turn that passes 100 000 instructions since the
    // last one; a turn runs 1000 steps (a branch and its delay slot count
    // two), and the run ends with the second frame's turn.
    EXPECT_GT(instructionsOf(r), 200000u);
    EXPECT_LT(instructionsOf(r), 204000u);
}

// Drawing programs run headless; their snapshots must be the saved pictures
// byte for byte. A changed picture is left next to the test program for a
// look (build/tests/e2e/<name>.actual.bmp).
TEST_F(E2E, SnapshotsOfDrawingProgramsMatchTheSavedPictures) {
    struct Case {
        const char* what;
        std::string elf, ini;
        std::vector<std::string> options;
        int status;
        const char* expected;
    };
    const Case cases[] = {
        // The program exits long before the first vertical blank: the
        // snapshot shows the display as the GS holds it at the end.
        {"every primitive once, then exit", guest("draw_shapes"),
         "[Video]\nWidth = 64\nHeight = 48\nBpp = 32\nStretch = 0\n", {}, 0, "draw_shapes"},
        // The other depths: 24 bits keep every colour, 16 and 15 bits their
        // high bits (and 15 bits works headless, where SDL's dummy display
        // would overrun a frame of less than whole bytes per pixel).
        {"every primitive at 24 bits", guest("draw_shapes"),
         "[Video]\nWidth = 64\nHeight = 48\nBpp = 24\nStretch = 0\n", {}, 0, "draw_shapes"},
        {"every primitive at 16 bits", guest("draw_shapes"),
         "[Video]\nWidth = 64\nHeight = 48\nBpp = 16\nStretch = 0\n", {}, 0, "draw_shapes_16"},
        {"every primitive at 15 bits", guest("draw_shapes"),
         "[Video]\nWidth = 64\nHeight = 48\nBpp = 15\nStretch = 0\n", {}, 0, "draw_shapes_15"},
        {"the scene demo, stretched to half size", sample("scene"),
         "[Video]\nWidth = 160\nHeight = 120\nBpp = 32\nStretch = 1\n", {"--max-instructions", "3000000"}, 124,
         "scene"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        REQUIRE_GUEST(c.elf);
        writeIni(c.ini);
        std::vector<std::string> args = {"--headless", "--snapshot", "shot.bmp"};
        args.insert(args.end(), c.options.begin(), c.options.end());
        args.push_back(c.elf);
        const Outcome r = zolv(args);
        EXPECT_EQ(r.status, c.status) << r.err;
        const std::string want = slurp(std::string(ZOLV_E2E_EXPECTED) + "/" + c.expected + ".bmp");
        ASSERT_FALSE(want.empty()) << "no saved picture " << c.expected;
        const std::string got = slurp(file("shot.bmp"));
        if (got != want) {
            const std::string keep = std::string(ZOLV_E2E_NATIVE) + "/" + c.expected + ".actual.bmp";
            std::ofstream(keep, std::ios::binary) << got;
            ADD_FAILURE() << "the snapshot differs from the saved picture; it is in " << keep;
        }
    }
}

TEST_F(E2E, ALimitEndsAWindowedRunToo) {
    REQUIRE_GUEST(guest("forever"));
    const Outcome r = zolv({"--max-instructions=0x4000", guest("forever")}, true);
    EXPECT_EQ(r.status, 124) << r.err;
    EXPECT_NE(summaryOf(r).find("instruction limit 16384 reached"), std::string::npos) << r.err;
    // The log stays in its pane when there is a window.
    EXPECT_FALSE(hasLine(r.outLines, "Start Interpreter...."));
}

// Video:FrameRate holds back only a window a user watches. At one frame a
// second, 30 frames would take at least 29 s; the 3 million instructions
// they need take well under a second even in the sanitizer build, so
// unattended runs, headless or in a window, must end far sooner.
TEST_F(E2E, UnattendedRunsIgnoreTheFrameRateLimit) {
    REQUIRE_GUEST(guest("forever"));
    writeIni("[General]\nElf = " + guest("forever") + "\n[Video]\nFrameRate = 1\n");
    const double limitSeconds = 29;
    for (bool headless : {true, false}) {
        SCOPED_TRACE(headless ? "headless" : "windowed");
        std::vector<std::string> args = {"--max-frames=30", "--max-instructions=20000000"};
        if (headless) args.insert(args.begin(), "--headless");
        const auto start = std::chrono::steady_clock::now();
        const Outcome r = zolv(args, !headless);
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        EXPECT_EQ(r.status, 124) << r.err;
        EXPECT_NE(summaryOf(r).find("frame limit 30 reached"), std::string::npos) << r.err;
        EXPECT_LT(seconds, limitSeconds / 2) << "the run waited for the frame-rate limit";
    }
}

TEST_F(E2E, SnapshotIsABmpOfTheConfiguredSize) {
    REQUIRE_GUEST(guest("exit_status"));
    writeIni("[General]\nElf = " + guest("exit_status") + "\n[Video]\nWidth = 64\nHeight = 48\nBpp = 32\n");
    const Outcome r = zolv({"--headless", "--snapshot", "shot.bmp"});
    EXPECT_EQ(r.status, 5) << r.err;
    const std::string bmp = slurp(file("shot.bmp"));
    ASSERT_GE(bmp.size(), 26u);
    EXPECT_EQ(bmp.substr(0, 2), "BM");
    auto int32At = [&](size_t at) {
        return int32_t(uint32_t(uint8_t(bmp[at])) | uint32_t(uint8_t(bmp[at + 1])) << 8 |
                       uint32_t(uint8_t(bmp[at + 2])) << 16 | uint32_t(uint8_t(bmp[at + 3])) << 24);
    };
    EXPECT_EQ(int32At(18), 64);
    EXPECT_EQ(abs(int32At(22)), 48);
}

TEST_F(E2E, CheckPassesEveryShippedProgram) {
    for (const std::string& elf : {sample("arith"), sample("memops"), sample("control"), sample("compute"),
                                   sample("demo"), guest("exit_status"), guest("forever")}) {
        SCOPED_TRACE(elf);
        REQUIRE_GUEST(elf);
        const Outcome r = zolv({"--check", elf});
        EXPECT_EQ(r.status, 0) << r.out << r.err;
        ASSERT_EQ(r.outLines.size(), 1u) << r.out;
        EXPECT_NE(r.outLines[0].find(" 0 "), std::string::npos) << r.out;
        EXPECT_TRUE(r.err.empty()) << r.err;
    }
}

TEST_F(E2E, CheckListsEachWordTheInterpreterWouldNotExecute) {
    struct Case { const char* program; const char* marker; const char* word; const char* name; const char* kind; };
    const Case cases[] = {
        {"unassigned", "bad_word", "4c000000", "NI", "no instruction"},
        {"pause_stub", "stub_word", "48000000", "COP2", "pause stub"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        REQUIRE_GUEST(guest(c.program));
        ElfSymbol at{};
        ASSERT_TRUE(FindElfSymbol(guest(c.program), c.marker, at));
        const Outcome r = zolv({"--check", guest(c.program)});
        EXPECT_EQ(r.status, 1);
        ASSERT_EQ(r.outLines.size(), 2u) << r.out;
        const std::string& line = r.outLines[0];
        EXPECT_EQ(line.rfind(hex8(at.address) + ": " + c.word, 0), 0u) << line;
        EXPECT_NE(line.find(c.name), std::string::npos) << line;
        EXPECT_NE(line.find(c.kind), std::string::npos) << line;
        EXPECT_NE(r.outLines[1].find(" 1 "), std::string::npos) << r.out;
        // Nothing ran.
        EXPECT_EQ(summaryOf(r), "");
    }
}

TEST_F(E2E, BadOptionsAndFailedRunsExitWith1) {
    REQUIRE_GUEST(guest("exit_status"));
    struct Case { std::vector<std::string> args; const char* err; };
    const Case cases[] = {
        {{"--frobnicate"}, "unknown option '--frobnicate'"},
        {{"--max-instructions", "ten", guest("exit_status")}, "bad number 'ten'"},
        {{"--dump-memory", "1:2", guest("exit_status")}, "ADDRESS:LENGTH:FILE"},
        {{"--check", file("no_such.elf")}, "no_such.elf"},
        {{"--headless", file("no_such.elf")}, "start-up failed"},
        // Main RAM begins at 0x00100000: this range cannot be read, so no dump.
        {{"--headless", "--dump-memory", "0x000ffff0:32:d.bin", guest("exit_status")}, "0x000ffff0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args[0] + " " + (c.args.size() > 1 ? c.args[1] : ""));
        const Outcome r = zolv(c.args);
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    }
    EXPECT_FALSE(exists(file("d.bin")));
}

namespace {

// Exit(5): a0 = 5, v1 = the Exit call, syscall.
const uint32_t kExitWith5[] = {0x24040005, 0x24030004, 0x0000000C, 0};
constexpr uint32_t kNiWord = 0x4C000000;
constexpr uint32_t kNote = 4, kRx = 5, kRw = 6;

Bytes wordsOf(const std::vector<uint32_t>& words) {
    Bytes b;
    for (uint32_t w : words)
        for (int i = 0; i < 4; i++) b.push_back(uint8_t(w >> (8 * i)));
    return b;
}

// The code at 0x00100000 and its entry point, then `extra` headers.
ElfSpec exitingProgram(std::vector<Segment> before = {}, std::vector<Segment> after = {}) {
    ElfSpec s;
    s.entry = 0x00100000;
    s.segments = before;
    s.segments.push_back({PAYLOAD_AT, 0x00100000, 16, 1, kRx});
    s.segments.insert(s.segments.end(), after.begin(), after.end());
    s.payload = wordsOf({kExitWith5[0], kExitWith5[1], kExitWith5[2], kExitWith5[3], kNiWord, kNiWord, kNiWord,
                         kNiWord});
    return s;
}

Bytes cut(Bytes b, size_t size) {
    b.resize(size);
    return b;
}

}  // namespace

// Whatever the loader could not read whole ends start-up, windowless or not,
// with the loader's own lines: nothing of the file runs.
TEST_F(E2E, AFileTheLoaderCannotReadWholeEndsStartUpWith1) {
    const Bytes good = buildElf(exitingProgram());
    const std::string text = "#!/bin/sh\necho this is a shell script, not a program for the console\n";
    ElfSpec unreadable = exitingProgram();
    unreadable.segments[0].offset = 0x100000;   // past the end of the file
    ElfSpec threeHeaders = exitingProgram({}, {{PAYLOAD_AT, 0x00200000, 4, 1, kRw}, {PAYLOAD_AT, 0x300000, 4, 1, kRw}});
    struct Case { const char* what; Bytes file; std::vector<std::string> lines; };
    const Case cases[] = {
        {"not an ELF file", Bytes(text.begin(), text.end()),
         {"File:Elf refused: not an ELF file", "File:Read Elf Header ERROR"}},
        {"a truncated file header", cut(good, 40), {"File:Read Elf Header ERROR"}},
        {"truncated program headers", cut(buildElf(threeHeaders), 52 + 32 + 10),
         {"File:Read Elf Program Header Numero 0 to 3", "File:Read Elf Header ERROR",
          "Init:Copy Program To Memory: Done with 16 errors"}},
        {"a code segment past the end of the file", buildElf(unreadable),
         {"File:Read Elf Header DONE", "Init:Copy Program To Memory: Done with 16 errors"}},
    };
    for (const Case& c : cases) {
        for (bool window : {false, true}) {
            SCOPED_TRACE(std::string(c.what) + (window ? ", in a window" : ", headless"));
            std::ofstream(file("bad.elf"), std::ios::binary)
                .write(reinterpret_cast<const char*>(c.file.data()), std::streamsize(c.file.size()));
            const Outcome r = window ? zolv({"--max-instructions", "100000", file("bad.elf")}, true)
                                     : zolv({"--headless", file("bad.elf")});
            EXPECT_EQ(r.status, 1) << r.err;
            if (!window) {
                std::vector<std::string> want = c.lines;
                want.push_back("FATAL ERROR while emulator initialisation....Sorry Exiting");
                size_t at = 0;
                for (const std::string& line : want) {
                    while (at < r.outLines.size() && r.outLines[at] != line) ++at;
                    EXPECT_LT(at, r.outLines.size()) << "missing, in order: " << line << "\n" << r.out;
                }
                EXPECT_FALSE(hasLine(r.outLines, "Start Interpreter....")) << r.out;
                EXPECT_NE(r.err.find("start-up failed"), std::string::npos) << r.err;
            }
        }
    }
}

// Program headers that load nothing, and code wherever the linker put it
// among many headers: the program runs to its own Exit.
TEST_F(E2E, CodeIsFoundAndKeptWhateverTheOtherProgramHeaders) {
    std::vector<Segment> data;
    for (uint32_t i = 0; i < 12; ++i) data.push_back({PAYLOAD_AT + 16, 0x00200000 + 0x1000 * i, 4, 1, kRw});
    struct Case { const char* what; Bytes file; };
    const Case cases[] = {
        // The note's bytes are the unassigned words after the code.
        {"a note at the entry address", buildElf(exitingProgram({}, {{PAYLOAD_AT + 16, 0x00100000, 16, kNote, 4}}))},
        {"the code in program header 12 of 14", buildElf(exitingProgram(data, {{PAYLOAD_AT + 16, 0x00300000, 4, 1, kRw}}))},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(file("odd.elf"), std::ios::binary)
            .write(reinterpret_cast<const char*>(c.file.data()), std::streamsize(c.file.size()));
        const Outcome r = zolv({"--headless", file("odd.elf")});
        EXPECT_EQ(r.status, 5) << r.err;
        EXPECT_NE(summaryOf(r).find("zolv: Exit kernel call with status 5"), std::string::npos) << r.err;
        const Outcome check = zolv({"--check", file("odd.elf")});
        EXPECT_EQ(check.status, 0) << check.out << check.err;
    }
}

TEST_F(E2E, HelpAndVersion) {
    const Outcome help = zolv({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.out.find("Usage: zolv [options] [ELF]"), std::string::npos);
    const Outcome version = zolv({"--version"});
    EXPECT_EQ(version.status, 0);
    EXPECT_EQ(version.out, "zolv 0.4\n");
}

// Code written at run time (on the stack, as data, as the compiler's
// trampolines) runs through every RAM window, and a rewritten word runs as
// rewritten, with the message once per rewriting: the program's loop
// rewrites one word 50 times.
TEST_F(E2E, CodeTheProgramWritesRunsWhereverItLies) {
    for (const char* program : {"code_anywhere", "code_anywhere_default_link"}) {
        SCOPED_TRACE(program);
        REQUIRE_GUEST(guest(program));
        for (const char* engine : {"interpreter", "recompiler"}) {
            SCOPED_TRACE(engine);
            const Outcome r = zolv({"--headless", "--cpu", engine, "--max-instructions", "1000000", guest(program)});
            if (r.err.find("this build has no recompiler") != std::string::npos) continue;
            EXPECT_EQ(r.status, 0) << "failed check " << r.status << "\n" << r.err;
            EXPECT_NE(summaryOf(r).find("zolv: Exit kernel call with status 0"), std::string::npos) << r.err;
            size_t messages = 0;
            for (size_t at = r.out.find("Error : IndexPrefetch NOT CORRECT\n"); at != std::string::npos;
                 at = r.out.find("Error : IndexPrefetch NOT CORRECT\n", at + 1))
                ++messages;
            EXPECT_EQ(messages, 50u);
        }
    }
}

// A program adds a SIF0 completion handler, enables it and asks for a SIF
// DMA transfer: the handler runs once, through a function of 5000 passes
// outside its own code, and the program carries on after the request, with
// its registers and stack as before, to its own Exit.
TEST_F(E2E, ADmaCompletionHandlerRunsOnceAndHandsTheProgramBack) {
    REQUIRE_GUEST(guest("sif_handler"));
    // Translated code must hand the handler's steps to the interpreter.
    for (const char* engine : {"interpreter", "recompiler"}) {
        SCOPED_TRACE(engine);
        const Outcome r = zolv({"--headless", "--cpu", engine, "--max-instructions", "1000000", guest("sif_handler")});
        if (r.err.find("this build has no recompiler") != std::string::npos) continue;
        EXPECT_EQ(r.status, 0) << "failed check " << r.status << "\n" << r.err;
        EXPECT_NE(summaryOf(r).find("zolv: Exit kernel call with status 0"), std::string::npos) << r.err;
        EXPECT_EQ(std::count(r.outLines.begin(), r.outLines.end(), "End Handler"), 1);
        bool started = false;
        for (const std::string& l : r.outLines) started |= l.rfind("Exec Handler at ", 0) == 0;
        EXPECT_TRUE(started) << r.out;
    }
}

namespace {

// --perf-map, or General:PerfMap in zolv.ini, leaves /tmp/perf-PID.map
// behind with the recompiler's blocks named after the guest's functions.
class E2EPerfMap : public E2E {};

TEST_F(E2EPerfMap, ARunNamesItsBlocksAfterTheGuestsFunctions) {
    const std::string elf = sample("control");
    REQUIRE_GUEST(elf);
    struct Case { const char* what; const char* ini; bool option; };
    const Case cases[] = {{"the option", nullptr, true}, {"the key", "[General]\nPerfMap = 1\n", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        unlink(file("zolv.ini").c_str());
        if (c.ini) writeIni(c.ini);
        // exec keeps the shell's process id, which names the map.
        std::string cmd = "cd " + quote(dir) + " && echo $$ >pid && exec env -u DISPLAY -u SDL_VIDEODRIVER " +
                          quote(kZolv) + " --headless --cpu recompiler" + (c.option ? " --perf-map " : " ") +
                          quote(elf) + " >zolv.out 2>zolv.err </dev/null";
        const int raw = system(cmd.c_str());
        ASSERT_TRUE(WIFEXITED(raw));
        if (WEXITSTATUS(raw) == 1 && slurp(file("zolv.err")).find("no recompiler") != std::string::npos)
            GTEST_SKIP() << "this build has no recompiler";
        const std::string map = "/tmp/perf-" + std::to_string(std::stol(slurp(file("pid")))) + ".map";
        const std::vector<std::string> entries = lines(slurp(map));
        unlink(map.c_str());
        EXPECT_GT(entries.size(), 10u) << slurp(file("zolv.err"));
        size_t fib = 0;
        for (const std::string& l : entries) {
            EXPECT_TRUE(std::regex_match(l, std::regex("[0-9a-f]+ [0-9a-f]+ zolv:[0-9a-f]{8}( \\S+\\+0x[0-9a-f]+)?")))
                << l;
            if (l.find(" fib+0x") != std::string::npos) ++fib;
        }
        EXPECT_GT(fib, 0u) << "no block named after control.c's fib";
    }
}

}  // namespace
