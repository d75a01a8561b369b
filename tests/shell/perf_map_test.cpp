// The perf map names every translated block by guest pc and function.
#include <gtest/gtest.h>
#include <unistd.h>
#include <cstdio>
#include <fstream>
#include <regex>
#include <string>
#include <vector>
#include "cpu/jit/jit.h"
#include "cpu/r5900.h"
#include "shell/zolv_perf_map.h"
#include "support/guest_runner.h"

namespace {

std::string line(const std::vector<ElfFunctionSymbol>& symbols, uint64_t pc) {
    char* text = nullptr;
    size_t size = 0;
    FILE* f = open_memstream(&text, &size);
    ZolvPerfMapWriteLine(f, symbols, pc, reinterpret_cast<const uint8_t*>(uintptr_t(0x7f12a4001000)), 0x1c0);
    fclose(f);
    std::string s(text, size);
    free(text);
    return s;
}

// Within a function, at its start, past its end and before the first.
TEST(PerfMap, LinesNameTheFunctionAndTheOffset) {
    const std::vector<ElfFunctionSymbol> symbols = {{0x00100000, 0x20, "_start"}, {0x00100400, 0x100, "main"}};
    struct Case { uint64_t pc; const char* want; };
    const Case cases[] = {
        {0x00100440, "7f12a4001000 1c0 zolv:00100440 main+0x40\n"},
        {0x00100400, "7f12a4001000 1c0 zolv:00100400 main+0x0\n"},
        {0x00100500, "7f12a4001000 1c0 zolv:00100500\n"},
        {0x000FFFFC, "7f12a4001000 1c0 zolv:000ffffc\n"},
        {0x100100400ull, "7f12a4001000 1c0 zolv:100100400\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pc);
        EXPECT_EQ(line(symbols, c.pc), c.want);
    }
    EXPECT_EQ(line({}, 0x00100440), "7f12a4001000 1c0 zolv:00100440\n");
}

// A run of a guest with the map on: one well-formed line per block built,
// the guest's own functions among the names, and every block's address in
// memory the host runs as anonymous (perf reads the map only for such).
TEST(PerfMap, ARunNamesItsBlocksByGuestFunction) {
    if (!JitBuilt()) GTEST_SKIP() << "this build has no recompiler";
    const std::string elf = std::string(ZOLV_BINARY_DIR) + "/samples/control.elf";
    const std::string map = testing::TempDir() + "perf_map_test_" + std::to_string(long(getpid())) + ".map";
    ASSERT_TRUE(GuestLoad(elf.c_str()));
    ASSERT_TRUE(ZolvPerfMapStart(elf.c_str(), map));
    const uint64_t before = JitGetStats().blocksCompiled;
    for (int turn = 0; turn < 2000 && MipsCpu.runMode == 0; ++turn) JitRunSteps(1000, MipsUpdateCpu);
    const uint64_t built = JitGetStats().blocksCompiled - before;
    ZolvPerfMapStop();
    GuestUnload();
    EXPECT_EQ(JitBlockAdded, nullptr);

    // The executable anonymous mappings of the process, as perf sees them.
    std::vector<std::pair<uint64_t, uint64_t>> runnable;
    {
        std::ifstream maps("/proc/self/maps");
        std::string m;
        while (std::getline(maps, m)) {
            unsigned long long lo = 0, hi = 0;
            char perms[8] = "";
            char name[256] = "";
            if (std::sscanf(m.c_str(), "%llx-%llx %7s %*s %*s %*s %255[^\n]", &lo, &hi, perms, name) < 3) continue;
            const std::string n = name;
            if (perms[2] == 'x' && (n.empty() || n.rfind("/dev/zero", 0) == 0 || n == "//anon"))
                runnable.emplace_back(lo, hi);
        }
    }
    std::ifstream in(map);
    const std::regex form("([0-9a-f]+) ([0-9a-f]+) zolv:([0-9a-f]{8})( [A-Za-z_.0-9]+\\+0x[0-9a-f]+)?");
    std::string text;
    uint64_t lines = 0;
    bool fib = false, main = false;
    while (std::getline(in, text)) {
        ++lines;
        std::smatch m;
        ASSERT_TRUE(std::regex_match(text, m, form)) << text;
        EXPECT_GT(std::stoull(m[2].str(), nullptr, 16), 0u) << text;
        const uint64_t at = std::stoull(m[1].str(), nullptr, 16);
        bool inside = false;
        for (const auto& r : runnable) inside = inside || (at >= r.first && at < r.second);
        EXPECT_TRUE(inside) << "not in executable anonymous memory: " << text;
        fib = fib || text.find(" fib+0x") != std::string::npos;
        main = main || text.find(" main+0x") != std::string::npos;
    }
    unlink(map.c_str());
    EXPECT_EQ(lines, built);
    EXPECT_GT(lines, 10u);
    EXPECT_TRUE(fib) << "no block named after control.c's fib";
    EXPECT_TRUE(main);
}

// A map that cannot be created is said, and nothing is reported.
TEST(PerfMap, AnUnwritableMapIsRefused) {
    testing::internal::CaptureStderr();
    EXPECT_FALSE(ZolvPerfMapStart(nullptr, "/nonexistent-dir/perf.map"));
    EXPECT_NE(testing::internal::GetCapturedStderr().find("cannot write the perf map"), std::string::npos);
    EXPECT_EQ(JitBlockAdded, nullptr);
}

}  // namespace
