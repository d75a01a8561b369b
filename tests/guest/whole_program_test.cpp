// Each guest program runs in the interpreter until its Exit call pauses it;
// its result block must then hold exactly what the same C source computed
// when compiled for the host.
#include <gtest/gtest.h>
#include <cstring>
#include <cstdio>
#include <string>
#include "cpu/opcode_tables.h"
#include "cpu/r5900.h"
#include "guest_programs.h"
#include "loader/elf_image.h"
#include "memory/r5900_memory.h"
#include "support/guest_runner.h"

namespace {

constexpr uint64_t kInstructionLimit = 200000000;
constexpr uint32_t kSyscallWord = 0x0000000C;

// A program built with the compiler's default flags is its source's other
// build: the host build of that source is its reference.
constexpr char kDefaultsSuffix[] = "_defaults";

std::string sourceName(const std::string& name) {
    const size_t n = sizeof kDefaultsSuffix - 1;
    if (name.size() > n && name.compare(name.size() - n, n, kDefaultsSuffix) == 0) return name.substr(0, name.size() - n);
    return name;
}

std::string nativeResults(const std::string& name) {
    const std::string cmd = std::string(ZOLV_NATIVE_DIR) + "/native_" + sourceName(name);
    std::string out;
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) return out;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

uint32_t ramWord(uint64_t address) {
    if (address > MAIN_RAM_SIZE - 4) return 0;
    const uint8_t* p = MipsMemory + address;
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

// Runs the program to its end: the CPU must pause on a syscall asking for
// Exit (number 4), and nowhere else.
// `poke`, when given, changes guest memory between loading and running.
void runToExit(const std::string& name, void (*poke)() = nullptr) {
    const std::string elf = GuestElfPath(name);
    ASSERT_TRUE(GuestLoad(elf.c_str())) << elf;
    if (poke) poke();
    const uint64_t executed = GuestRun(kInstructionLimit);
    ASSERT_EQ(MipsCpu.runMode, 1) << name << " still running after " << executed << " instructions";
    ASSERT_EQ(ramWord(MipsCpu.pc), kSyscallWord)
        << name << " paused at " << std::hex << MipsCpu.pc << " on word " << ramWord(MipsCpu.pc);
    ASSERT_EQ(MipsCpu.gpr[3].lo & 0xFF, 4u) << name << " stopped on another kernel call";
}

std::string hexOfGuest(uint32_t address, uint32_t size) {
    std::string s;
    char b[3];
    for (uint32_t i = 0; i < size && uint64_t(address) + i < MAIN_RAM_SIZE; i++) {
        snprintf(b, sizeof b, "%02x", MipsMemory[address + i]);
        s += b;
    }
    return s;
}

// The first 64-bit entry that differs, read as the little-endian value.
std::string firstDifference(const std::string& want, const std::string& got) {
    for (size_t i = 0; i + 16 <= want.size() && i + 16 <= got.size(); i += 16) {
        if (want.compare(i, 16, got, i, 16) == 0) continue;
        auto value = [](const std::string& h, size_t at) {
            std::string v;
            for (int k = 7; k >= 0; k--) v += h.substr(at + 2 * k, 2);
            return v;
        };
        return "entry " + std::to_string(i / 16) + ": host " + value(want, i) + ", interpreter " + value(got, i);
    }
    return "sizes differ";
}

class WholeProgram : public testing::TestWithParam<std::string> {
protected:
    void TearDown() override { GuestUnload(); }
};

TEST_P(WholeProgram, ResultBlockMatchesTheHostBuild) {
    const std::string name = GetParam();
    const std::string elf = GuestElfPath(name);
    uint32_t address = 0, size = 0;
    ASSERT_TRUE(GuestSymbol(elf.c_str(), "results", &address, &size)) << elf;
    ASSERT_GT(size, 0u);
    const std::string want = nativeResults(name);
    ASSERT_EQ(want.size(), 2u * size) << "host build of " << name << " printed no result block";

    runToExit(name);
    if (HasFatalFailure()) return;
    const std::string got = hexOfGuest(address, size);
    EXPECT_EQ(got, want) << firstDifference(want, got);
}

// The default-flag builds are worth running only if they hold what the
// usual builds leave out: a trap after each division and branch-likely words.
TEST(WholeProgramDefaults, BuildsHoldDivisionTrapsAndLikelyBranches) {
    int traps = 0, likely = 0;
    for (const std::string& name : SplitNames(ZOLV_COMPARED_PROGRAMS)) {
        if (sourceName(name) == name) continue;
        SCOPED_TRACE(name);
        ASSERT_TRUE(GuestLoad(GuestElfPath(name).c_str()));
        const uint32_t words = (MipsCpu.programEnd[0] - MipsCpu.programStart[0]) / 4;
        for (uint32_t i = 0; i < words; ++i) {
            const std::string row = FinalRowOfWord(MipsCpu.decodedTable[i].word).name;
            traps += row == "TEQ";
            likely += row == "BEQL" || row == "BNEL" || row == "BLEZL" || row == "BGTZL" || row == "BLTZL" ||
                      row == "BGEZL";
        }
        GuestUnload();
    }
    EXPECT_GT(traps, 0);
    EXPECT_GT(likely, 0);
}

INSTANTIATE_TEST_SUITE_P(Samples, WholeProgram, testing::ValuesIn(SplitNames(ZOLV_COMPARED_PROGRAMS)),
                         [](const testing::TestParamInfo<std::string>& i) { return i.param; });

// Linked with the toolchain's own script, the program's code segment is not
// the first program header: the interpreter still decodes and runs it, to the
// same results as the host build of the same source.
TEST(WholeProgramDefaultLink, ResultBlockMatchesTheHostBuild) {
    const std::string elf = GuestElfPath("arith_default_link");
    uint32_t address = 0, size = 0;
    ASSERT_TRUE(GuestSymbol(elf.c_str(), "results", &address, &size)) << elf;
    const std::string want = nativeResults("arith");
    ASSERT_EQ(want.size(), 2u * size);
    ASSERT_TRUE(GuestLoad(elf.c_str())) << elf;
    ASSERT_NE(ico_elf_prg_hdr.at(0).p_type, ELF_PT_LOAD) << "the ABI-flags header comes before the code segment";
    ASSERT_LT(MipsCpu.codeSegment, MipsCpu.programSectionCount);
    const uint32_t start = MipsCpu.programStart[MipsCpu.codeSegment];
    EXPECT_LE(start, MipsCpu.entryPoint);
    EXPECT_LT(MipsCpu.entryPoint, MipsCpu.programEnd[MipsCpu.codeSegment]);
    GuestUnload();
    runToExit("arith_default_link");
    if (!HasFatalFailure()) {
        const std::string got = hexOfGuest(address, size);
        EXPECT_EQ(got, want) << firstDifference(want, got);
    }
    GuestUnload();
}

uint32_t longestCollatzStartBelow(uint32_t limit) {
    uint32_t best = 0, bestLength = 0;
    for (uint32_t n = 1; n < limit; n++) {
        uint32_t length = 1;
        for (uint64_t x = n; x != 1; length++) x = (x & 1) ? 3 * x + 1 : x / 2;
        if (length > bestLength) {
            bestLength = length;
            best = n;
        }
    }
    return best;
}

uint32_t guestWordAt(const char* symbol) {
    uint32_t address = 0, size = 0;
    if (!GuestSymbol(GuestElfPath("demo").c_str(), symbol, &address, &size)) return 0xBAD0BAD0;
    return ramWord(address);
}

// The shipped program: its kernel calls answer, it runs for a while, and it
// ends on Exit with main's result in a0.
// The shipped search runs for seconds; the test searches a smaller range.
constexpr uint32_t kDemoLimit = 3000;

void lowerDemoLimit() {
    uint32_t address = 0, size = 0;
    ASSERT_TRUE(GuestSymbol(GuestElfPath("demo").c_str(), "search_limit", &address, &size));
    ASSERT_EQ(size, 4u);
    std::memcpy(MipsMemory + address, &kDemoLimit, 4);
}

TEST(WholeProgramDemo, RunsThroughItsKernelCallsToExit) {
    runToExit("demo", lowerDemoLimit);
    if (!HasFatalFailure()) {
        EXPECT_EQ(MipsCpu.gpr[4].lo, longestCollatzStartBelow(kDemoLimit));
        EXPECT_GT(MipsCpu.instructionCount, 1000000u);
        EXPECT_EQ(guestWordAt("sif_register"), 0x60000u);
        EXPECT_EQ(guestWordAt("semaphore"), 1u);
        const uint32_t sp = guestWordAt("stack_pointer");
        EXPECT_TRUE(sp > 0x01FE0000u && sp <= 0x01FF0000u) << std::hex << sp;
    }
    GuestUnload();
}

}  // namespace
