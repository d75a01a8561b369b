/*
 * Runs the entries of syscall_fct one at a time and compares what they leave behind with a fixed
 * picture of the 256-entry table. The numbers fall into three groups: unassigned ones that share
 * one entry, the working ones in kWorking, and the remaining ones, which are stubs.
 * ResetCpuForSyscall puts the CPU on a known pc with markers in v0, RunSyscall runs the entry and
 * returns what it printed, and the tests then read the global MipsCpu. A pause shows as an
 * unchanged pc with runMode 1, an answer as pc + 4 with runMode 0.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <set>
#include <string>
#include "kernel/ps2bios.h"
#include "memory/r5900_memory.h"
#include "shell/zolv_config.h"
#include "support/capture.h"
#include "syscall_test_util.h"

namespace {

// The expected trace lines spell this value out as eight hex digits, 00100010, so the two must
// change together.
constexpr uint64_t kPc = 0x00100010;

// The unassigned call numbers, as ranges.
const std::pair<int, int> kUnassigned[] = {
    {26, 31},   {38, 38},   {42, 42},   {44, 44},   {46, 46},   {49, 49},   {52, 52},   {54, 54},
    {56, 56},   {58, 58},   {67, 67},   {70, 70},   {72, 72},   {90, 90},   {101, 101}, {103, 106},
    {128, 135}, {139, 142}, {145, 149}, {151, 151}, {154, 155}, {157, 160}, {165, 165}, {167, 183},
    {185, 185}, {187, 188}, {190, 197}, {199, 199}, {201, 201}, {203, 203}, {205, 206}, {208, 209},
    {211, 211}, {213, 213}, {215, 217}, {219, 224}, {231, 255}};

// Calls that answer and step past the syscall today; every other assigned
// call pauses on it.
const std::set<int> kWorking = {2,   18,  22,  60,  61,  64,  65,  68,  100, 112,
                                 113, 119, 120, 122, 143, 144, 156};

// Both ends of a range count: {26, 31} adds six numbers and {38, 38} adds one.
std::set<int> unassignedNumbers() {
    std::set<int> s;
    for (auto [a, b] : kUnassigned)
        for (int i = a; i <= b; i++) s.insert(i);
    return s;
}

class SyscallTable : public testing::Test {
protected:
    void SetUp() override {
        // The DMA calls read and write D_STAT through the address map.
        ASSERT_TRUE(AllocateGuestMemory());
        ResetCpuForSyscall(kPc);
        debug_print_syscall = 0;
        // The count is global, so a value left by an earlier call would carry into the next one.
        // The loops over the table clear it again before each entry for the same reason.
        Ps2Bios.semaCount = 0;
    }
    // GoogleTest runs this even when the assertion in SetUp fails and the test body is skipped.
    void TearDown() override {
        debug_print_syscall = 0;
        FreeAllMemory();
    }
};

TEST_F(SyscallTable, UnassignedNumbersShareTheNotImplementedEntry) {
    const std::set<int> ni = unassignedNumbers();
    // The set drops duplicates, so overlapping ranges in kUnassigned would bring this below 120.
    // With the 17 working calls, that leaves 119 stubs out of 256.
    ASSERT_EQ(ni.size(), 120u);
    std::set<SyscallFunction> assignedFunctions;
    for (int i = 0; i < 256; i++) {
        SCOPED_TRACE(i);
        // A null name has to end the test here, because the string checks below would read through
        // it.
        ASSERT_NE(debug_syscall[i], nullptr);
        if (ni.count(i)) {
            EXPECT_STREQ(debug_syscall[i], "SYSCALL_NI");
            EXPECT_EQ(syscall_fct[i], syscall_fct[255]);
        } else {
            EXPECT_STRNE(debug_syscall[i], "SYSCALL_NI");
            // A backward search from position 0 can match only at the start, so the result 0 means
            // the name has the prefix.
            EXPECT_EQ(std::string(debug_syscall[i]).rfind("SYSCALL_", 0), 0u);
            assignedFunctions.insert(syscall_fct[i]);
        }
    }
    // No assigned call runs the not-implemented entry; what each of them does
    // is checked call by call below.
    EXPECT_EQ(assignedFunctions.count(syscall_fct[255]), 0u);
}

TEST_F(SyscallTable, NamesKeepTheirOwnSpelling) {
    // The comparison is letter for letter, so a respelled table entry fails here. The number
    // inside a name need not be its index: entry 166 is expected to say RFU090.
    const struct { int number; const char* name; } cases[] = {
        {0, "SYSCALL_RFU000_FullReset"},   {2, "SYSCALL_SetGsCrt"},
        {4, "SYSCALL_Exit"},               {20, "SYSCALL__EnableIntc"},
        {60, "SYSCALL_RFU060"},            {86, "SYSCALL_RFU086_WaitEvnetFlag"},
        {88, "SYSCALL_RFU088_iPollEvnetFlag"}, {89, "SYSCALL_RFU089_ReferEventFlagStatus"},
        {119, "SYSCALL_sceSifSetDma"},     {127, "SYSCALL_GetMemorySize"},
        {143, "SYSCALL_iGsPutIMR"},        {156, "SYSCALL_UKN_1"},
        {166, "SYSCALL_RFU090_iReferEventFlagStatus"}, {200, "SYSCALL_iSuspendThread"},
        {230, "SYSCALL__iEnableIntc"},
    };
    for (const auto& c : cases) EXPECT_STREQ(debug_syscall[c.number], c.name) << c.number;
}

// Every entry, with the trace off: the working calls step past the syscall
// silently, the stubs pause silently, the unassigned ones pause and say so.
TEST_F(SyscallTable, EveryEntryEitherAnswersOrPausesOnTheCall) {
    const std::set<int> ni = unassignedNumbers();
    for (int i = 0; i < 256; i++) {
        SCOPED_TRACE(i);
        ResetCpuForSyscall(kPc);
        Ps2Bios.semaCount = 0;
        const std::string out = RunSyscall(uint64_t(i));
        if (kWorking.count(i)) {
            EXPECT_EQ(MipsCpu.pc, kPc + 4);
            EXPECT_EQ(MipsCpu.runMode, 0);
            EXPECT_EQ(out, "");
        } else {
            EXPECT_EQ(MipsCpu.pc, kPc);
            EXPECT_EQ(MipsCpu.runMode, 1);
            // The marker is still in the low half of v0, so a paused call has delivered no result.
            EXPECT_EQ(MipsCpu.gpr[2].lo, 0x5555555555555555u);
            // With the trace off only the unassigned entries print, so silence is expected exactly
            // when the number is assigned.
            EXPECT_EQ(out.empty(), ni.count(i) == 0);
        }
        EXPECT_EQ(MipsCpu.gpr[2].hi, 0xAAAAAAAAAAAAAAAAu);
    }
}

// With the trace on, every traced call begins with its own common line.
TEST_F(SyscallTable, EveryTracedCallBeginsWithItsOwnLine) {
    const std::set<int> ni = unassignedNumbers();
    debug_print_syscall = 1;
    for (int i = 0; i < 256; i++) {
        if (ni.count(i) || i == 100) continue;   // FlushCache prints a line of its own
        SCOPED_TRACE(i);
        ResetCpuForSyscall(kPc);
        Ps2Bios.semaCount = 0;
        const std::string out = RunSyscall(uint64_t(i));
        char want[96];
        // The last field is the number as a signed byte, so 127 prints 127 but 200 prints -56.
        // Only this beginning is compared, which leaves a call free to print more after it.
        snprintf(want, sizeof want, "00100010 : %s 0x%x %d \n", debug_syscall[i], unsigned(i), int(int8_t(i)));
        EXPECT_EQ(out.substr(0, strlen(want)), want);
    }
}

struct DispatchCase {
    const char* what;
    uint64_t v1;
    uint64_t pc;
    uint8_t trace;
    // The complete captured text, so any extra output fails the case.
    const char* output;
    bool pauses;
};

TEST_F(SyscallTable, CallNumberIsTheLowByteOfV1) {
    // RunSyscall masks v1 to pick the entry but stores all 64 bits in gpr[3], so the printed
    // number shows the entry's own reduction to a byte: 0x100 prints as 0x0 0, and a v1 ending in
    // 8F prints as 0x8f and 143 - 256 = -113.
    const DispatchCase cases[] = {
        {"0x3C is RFU060", 0x3C, kPc, 1, "00100010 : SYSCALL_RFU060 0x3c 60 \n", false},
        {"-113 is entry 143", 0xFFFFFFFFFFFFFF8F, kPc, 1, "00100010 : SYSCALL_iGsPutIMR 0x8f -113 \n", false},
        {"0x100 is entry 0", 0x100, kPc, 1, "00100010 : SYSCALL_RFU000_FullReset 0x0 0 \n", true},
        {"200 shows c8 and -56", 200, kPc, 1, "00100010 : SYSCALL_iSuspendThread 0xc8 -56 \n", true},
        {"Exit pauses on the call", 4, kPc, 1, "00100010 : SYSCALL_Exit 0x4 4 \n", true},
        {"Exit without trace is silent", 4, kPc, 0, "", true},
        {"a wide pc is printed whole", 4, 0xFFFFFFFF80001000, 1, "ffffffff80001000 : SYSCALL_Exit 0x4 4 \n", true},
        {"255 is not implemented, traced or not", 255, kPc, 0, "00100010 : Syscall_NI ( ff h) s8:-1 u8:255\n", true},
        {"-1 is 255", 0xFFFFFFFFFFFFFFFF, kPc, 1, "00100010 : Syscall_NI ( ff h) s8:-1 u8:255\n", true},
        {"26 is not implemented", 26, kPc, 0, "00100010 : Syscall_NI ( 1a h) s8:26 u8:26\n", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ResetCpuForSyscall(c.pc);
        debug_print_syscall = c.trace;
        EXPECT_EQ(RunSyscall(c.v1), c.output);
        EXPECT_EQ(MipsCpu.runMode, c.pauses ? 1 : 0);
        EXPECT_EQ(MipsCpu.pc, c.pauses ? c.pc : c.pc + 4);
    }
}

}  // namespace
