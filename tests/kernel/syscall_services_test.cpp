/*
 * Runs single kernel calls and compares the printed trace, v0 and the pc, and for semaphores the
 * table entry as well. A test sets the argument registers, lets RunSyscall make the call and
 * collect its output, then looks at the CPU state and the counters. Those counters are global, so
 * SetUp sets them back to 0 and the expected ids and numbers start afresh. Tests whose call reads
 * guest memory switch to a RAM block of their own first, except the one that runs without any.
 */
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "kernel/ps2bios.h"
#include "kernel/syscall_internal.h"
#include "memory/r5900_memory.h"
#include "shell/zolv_config.h"
#include "syscall_test_util.h"

namespace {

constexpr uint64_t kPc = 0x00100200;
// The pattern v0 holds before a call, so a call that writes no answer can be told from one that
// answers 0.
constexpr uint64_t kV0 = 0x5555555555555555;

struct CallCase {
    const char* what;
    int number;
    uint64_t a0, a1, a2, sp;
    uint64_t v0;            // kV0 when the call leaves it alone
    const char* lines;      // printed after the common line
};

class SyscallServices : public testing::Test {
protected:
    void SetUp() override {
        ResetCpuForSyscall(kPc);
        debug_print_syscall = 1;
        Ps2Bios.semaCount = 0;
        NbFlushCache = 0;
    }
    void TearDown() override {
        debug_print_syscall = 0;
        MipsMemory = savedMemory;
    }
    // A main RAM of exactly 32 MB, so that reading past its end is caught.
    void useMainRam() {
        ram.assign(MAIN_RAM_SIZE, 0);
        savedMemory = MipsMemory;
        MipsMemory = ram.data();
    }
    void putWords(uint64_t at, std::initializer_list<uint32_t> words) {
        for (uint32_t w : words) {
            memcpy(&ram[at], &w, 4);
            at += 4;
        }
    }
    std::vector<uint8_t> ram;
    // Taken when the fixture is built, so TearDown puts back the right pointer even in tests that
    // never call useMainRam.
    uint8_t* savedMemory = MipsMemory;
};

std::string commonLine(int number) {
    char buf[96];
    // The decimal form goes through a signed byte, so numbers above 127 print as negative: 143
    // gives 0x8f and -113.
    snprintf(buf, sizeof buf, "00100200 : %s 0x%x %d \n", debug_syscall[number], unsigned(number),
             int(int8_t(number)));
    return buf;
}

TEST_F(SyscallServices, AnswersAndTraceLines) {
    // The sums are taken on 64 bits and wrap: 0xFFFFFFFF00000000 + 0x100000001 leaves 1. The
    // semaphore calls hand back the whole argument, so 0x1FFFFFFFF is not cut to 32 bits.
    const CallCase cases[] = {
        {"SetGsCrt prints its arguments", 2, 0x1, 0x2, 0xFFFFFFFF80000003, 0, kV0,
         "|a0: 00000001, a1: 0x00000002, a2:ffffffff80000003\n"},
        {"RFU060 answers sp", 60, 0, 0, 0, 0x81F00000, 0x81F00000, ""},
        {"RFU061 answers the sum", 61, 0x100000, 0x10000, 0, 0, 0x110000, ""},
        {"RFU061 adds on 64 bits", 61, 0xFFFFFFFF00000000, 0x100000001, 0, 0, 0x1, ""},
        {"DeleteSema answers its argument", 65, 0x2A, 0, 0, 0, 0x2A, "|SemaID : 2a (NI)\n"},
        {"WaitSema never waits", 68, 0x1FFFFFFFF, 0, 0, 0, 0x1FFFFFFFF, "|SemaID : 1ffffffff (NI)\n"},
        {"GsGetIMR leaves v0", 112, 7, 0, 0, 0, kV0, "|???\n"},
        {"sceSifSetDChain", 120, 0, 0, 0, 0, kV0, ""},
        {"sceSifGetReg answers 0x60000", 122, 0x1234, 0, 0, 0, 0x60000, "|a0=1234\n"},
        {"sceSifGetReg ignores a0", 122, 0xFFFFFFFFFFFFFFFF, 0, 0, 0, 0x60000, "|a0=ffffffffffffffff\n"},
        {"iGsPutIMR writes nothing", 143, 0xFF00, 0, 0, 0, kV0, ""},
        {"iGsGetIMR", 144, 0, 0, 0, 0, kV0, ""},
        {"UKN_1", 156, 0, 0, 0, 0, kV0, "|???\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ResetCpuForSyscall(kPc);
        MipsCpu.gpr[4].lo = c.a0;
        MipsCpu.gpr[5].lo = c.a1;
        MipsCpu.gpr[6].lo = c.a2;
        MipsCpu.gpr[29].lo = c.sp;
        EXPECT_EQ(RunSyscall(uint64_t(c.number)), commonLine(c.number) + c.lines);
        EXPECT_EQ(MipsCpu.gpr[2].lo, c.v0);
        EXPECT_EQ(MipsCpu.gpr[2].hi, 0xAAAAAAAAAAAAAAAAu);
        EXPECT_EQ(MipsCpu.pc, kPc + 4);
        EXPECT_EQ(MipsCpu.runMode, 0);
    }
}

TEST_F(SyscallServices, FlushCacheCountsWithALineOfItsOwn) {
    // 0xB0 is a single raw byte in the output, so the comparison fails if the character is written
    // in UTF-8, where it takes two.
    EXPECT_EQ(RunSyscall(100), "FlushCache : n\xB0 00000 \n");
    EXPECT_EQ(RunSyscall(100), "FlushCache : n\xB0 00001 \n");
    // The counter goes on while printing is off: the silent call is number 2, so the next line
    // shows 3. Four calls have moved the pc by 16 at the end.
    debug_print_syscall = 0;
    EXPECT_EQ(RunSyscall(100), "");
    debug_print_syscall = 1;
    EXPECT_EQ(RunSyscall(100), "FlushCache : n\xB0 00003 \n");
    EXPECT_EQ(MipsCpu.pc, kPc + 16);
    EXPECT_EQ(MipsCpu.gpr[2].lo, kV0);
}

TEST_F(SyscallServices, CreateSemaRecordsTheParameterBlock) {
    useMainRam();
    putWords(0x1000, {0x12340005, 0x0000000A, 0xFFFF0007, 0x3, 0x1, 0x2});
    // the upper address bits select no other memory: the block is read at a0 AND 0x1FFFFFF
    MipsCpu.gpr[4].lo = 0xFFFFFFFF80001000;
    EXPECT_EQ(RunSyscall(64), commonLine(64) +
                                  "|Address : ffffffff80001000 \n"
                                  "|Sema current: 12340005\n"
                                  "|Sema MaxCoun: a\n"
                                  "|Sema Initial: ffff0007\n"
                                  "|Nb thrds wtg: 3\n"
                                  "|Sema attribu: 1\n"
                                  "|Option: 2\n");
    EXPECT_EQ(MipsCpu.gpr[2].lo, 1u);
    EXPECT_EQ(MipsCpu.gpr[2].hi, 0xAAAAAAAAAAAAAAAAu);
    EXPECT_EQ(MipsCpu.pc, kPc + 4);
    ASSERT_EQ(Ps2Bios.semaCount, 1);
    EXPECT_EQ(Ps2Bios.sema[0].address, 0xFFFFFFFF80001000u);
    // The trace prints whole words, but the record keeps only their lower part: 0x12340005 becomes
    // 5 and 0xFFFF0007 becomes 7. The address is stored with its upper bits, although the block
    // was read at 0x1000.
    EXPECT_EQ(Ps2Bios.sema[0].count, 5);
    EXPECT_EQ(Ps2Bios.sema[0].maxCount, 10);
    EXPECT_EQ(Ps2Bios.sema[0].initCount, 7);
}

TEST_F(SyscallServices, CreateSemaFillsThirtyTwoEntriesThenRefuses) {
    useMainRam();
    debug_print_syscall = 0;
    for (uint32_t i = 1; i <= 32; i++) {
        // The blocks lie 32 bytes apart and start with their own number, so the entry kept in the
        // last slot can be recognised by its count of 32.
        putWords(0x2000 + 32 * i, {i, 0x20, 0});
        MipsCpu.gpr[4].lo = 0x2000 + 32 * i;
        RunSyscall(64);
        ASSERT_EQ(MipsCpu.gpr[2].lo, i);
    }
    const SemaRecord last = Ps2Bios.sema[31];
    EXPECT_EQ(last.count, 32);
    putWords(0x3000, {99, 99, 99});
    MipsCpu.gpr[4].lo = 0x3000;
    RunSyscall(64);
    // A refused call answers 32, the same as the call that filled the last entry. What shows the
    // refusal is that the count and entry 31 stay unchanged.
    EXPECT_EQ(MipsCpu.gpr[2].lo, 32u);
    EXPECT_EQ(Ps2Bios.semaCount, 32);
    EXPECT_EQ(Ps2Bios.sema[31].address, last.address);
    EXPECT_EQ(Ps2Bios.sema[31].count, last.count);
    EXPECT_EQ(MipsCpu.runMode, 0);
}

// A block that starts in the last bytes of main RAM: what lies beyond the
// end reads as zero instead of from outside the host block.
TEST_F(SyscallServices, CreateSemaAtTheEndOfMainRam) {
    useMainRam();
    putWords(MAIN_RAM_SIZE - 8, {0x11, 0x22});
    MipsCpu.gpr[4].lo = MAIN_RAM_SIZE - 8;
    const std::string out = RunSyscall(64);
    EXPECT_NE(out.find("|Sema current: 11\n|Sema MaxCoun: 22\n|Sema Initial: 0\n"), std::string::npos);
    EXPECT_EQ(Ps2Bios.sema[0].count, 0x11);
    EXPECT_EQ(Ps2Bios.sema[0].initCount, 0);
}

TEST_F(SyscallServices, CreateSemaBeforeMainRamExists) {
    uint8_t* saved = MipsMemory;
    MipsMemory = nullptr;
    debug_print_syscall = 0;
    MipsCpu.gpr[4].lo = 0x1000;
    // Without main RAM the block reads as zeros, and the semaphore is still created. SetUp resets
    // only the count and not the entries, so a 0 here also shows that the entry was written anew.
    RunSyscall(64);
    MipsMemory = saved;
    EXPECT_EQ(MipsCpu.gpr[2].lo, 1u);
    EXPECT_EQ(Ps2Bios.sema[0].count, 0);
}

}  // namespace
