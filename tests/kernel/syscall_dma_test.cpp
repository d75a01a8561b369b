// The DMA-side kernel calls at their boundary: registers in, registers,
// DMA state, log and standard output out; and the end of a handler.
#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "dma/dma.h"
#include "dma/dma_state.h"
#include "kernel/ps2bios.h"
#include "kernel/syscall.h"
#include "kernel/syscall_internal.h"
#include "memory/device_routes.h"
#include "memory/r5900_memory.h"
#include "shell/zolv_config.h"
#include "shell/zolv_devices.h"
#include "support/capture.h"
#include "syscall_test_util.h"

namespace {

constexpr uint64_t kPc = 0x00100200;
// All 64 bits set: what v0 holds after a refused call. The refusal table also passes it as a
// channel number, where it is printed as -1.
constexpr uint64_t kFail = ~uint64_t(0);
constexpr uint32_t kJrRa = 0x03E00008;

// Kept at file scope because the GS route takes a plain function, which has no object to record
// into. It outlives a test, so a test that counts stores clears it first.
std::vector<std::pair<uint32_t, uint64_t>> gsStores;
void recordGsWrite64(uint32_t address, uint32_t lo, uint32_t hi) {
    // The cast comes before the shift: a 32-bit `hi` shifted by 32 would be undefined. With hi
    // 0x1234 and lo 0x5678FF00 the pair holds 0x12345678FF00.
    gsStores.push_back({address, uint64_t(hi) << 32 | lo});
}

// Gives each test zeroed main RAM, fresh DMA and BIOS records and a CPU standing at kPc. Tests
// place words with putWord, run a kernel call through call(), then look at the global records.
class DmaKernelCalls : public testing::Test {
protected:
    void SetUp() override {
        TestPanesOnce();
        ASSERT_TRUE(AllocateGuestMemory());
        // Main RAM of exactly 32 MB, so that a read past its end is caught.
        ram.assign(MAIN_RAM_SIZE, 0);
        // The allocator's own pointer is kept, because MipsMemory points into the vector during
        // the test and TearDown has to put the original back.
        allocated = MipsMemory;
        MipsMemory = ram.data();
        ZolvConnectDevices();
        DmaState = DmaStateRecord{};
        Ps2Bios = Ps2BiosRecord{};
        ResetCpuForSyscall(kPc);
        debug_print_syscall = 0;
    }
    void TearDown() override {
        debug_print_syscall = 0;
        debug_gs = 0;
        // Must come before FreeAllMemory, which would otherwise find MipsMemory pointing at
        // storage that belongs to the vector.
        MipsMemory = allocated;
        MipsDisconnectDevices();
        FreeAllMemory();
    }
    // `at` is an offset into main RAM, not a guest alias, and is not checked: it may be at most
    // MAIN_RAM_SIZE - 4.
    void putWord(uint64_t at, uint32_t w) { memcpy(&ram[at], &w, 4); }
    // Runs call `number` with a0-a2 set; returns its standard output, and the
    // log lines it wrote in `log`.
    std::string call(int number, uint64_t a0, uint64_t a1 = 0, uint64_t a2 = 0) {
        MipsCpu.gpr[4].lo = a0;
        MipsCpu.gpr[5].lo = a1;
        MipsCpu.gpr[6].lo = a2;
        const size_t seen = PaneLines(1).size();
        const std::string out = RunSyscall(uint64_t(number));
        const std::vector<std::string> all = PaneLines(1);
        // Keeps only the lines added since `seen` was taken. The std::min covers a pane that has
        // become shorter meanwhile: the range is then empty instead of starting past the end.
        log.assign(all.begin() + std::min(seen, all.size()), all.end());
        return out;
    }
    std::vector<uint8_t> ram;
    uint8_t* allocated = nullptr;
    std::vector<std::string> log;
};

}  // namespace

// The recorded end is the address just after the first jr ra at or above the start: a start of
// 0x200100 with the jump at 0x20010C gives 0x200110. In the last case the jump fills the final
// word, so the end equals the size of main RAM and the search must stop there without reading on.
TEST_F(DmaKernelCalls, AddDmacHandlerFindsTheHandlersEnd) {
    const struct {
        const char* what;
        uint64_t channel, start;
        uint64_t jrRaAt;   // 0: none placed
        uint32_t end;
    } cases[] = {
        {"jr ra first", 5, 0x200000, 0x200000, 0x200004},
        {"jr ra fourth", 2, 0x200100, 0x20010C, 0x200110},
        {"channel 0", 0, 0x180000, 0x180008, 0x18000C},
        {"channel 9, jr ra in the last word of main RAM", 9, 0x1FFFFF0, 0x1FFFFFC, 0x2000000},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        putWord(c.jrRaAt, kJrRa);
        ResetCpuForSyscall(kPc);
        EXPECT_EQ(call(18, c.channel, c.start, 3), "");
        EXPECT_EQ(MipsCpu.gpr[2].lo, 0u);
        EXPECT_EQ(MipsCpu.pc, kPc + 4);
        EXPECT_EQ(DmaState.dmacHandler[c.channel].start, c.start);
        EXPECT_EQ(DmaState.dmacHandler[c.channel].end, c.end);
        EXPECT_EQ(DmaState.dmacHandler[c.channel].enabled, 0) << "enabling is D_STAT's business";
        EXPECT_TRUE(log.empty());
        // Takes the jump away again, so that a later case can only find the one it placed itself.
        putWord(c.jrRaAt, 0);
    }
    debug_print_syscall = 1;
    putWord(0x200000, kJrRa);
    ResetCpuForSyscall(kPc);
    EXPECT_EQ(call(18, 5, 0x200000, 1),
              "00100200 : SYSCALL_AddDmacHandler 0x12 18 \n"
              "|channel:  5, Address: 0x00200000, handler nb:1\n");
}

// Each bad argument gives one log line, kFail in v0 and no change to the handler table. The
// addresses sit at the edges: 0xFFFFC is the last word below the first megabyte, 0x2000000 the
// first byte past main RAM. In the last case the only jr ra is at 0x200000, one word before the
// start, so the search runs to the end of RAM and finds none.
TEST_F(DmaKernelCalls, AddDmacHandlerRefusesWhatItCannotRun) {
    putWord(0x200000, kJrRa);
    const struct {
        const char* what;
        uint64_t channel, start;
        const char* line;
    } cases[] = {
        {"channel 10", 10, 0x200000,
         "AddDmacHandler: channel 10 is not 0-9, nothing added"},
        {"channel -1", kFail, 0x200000,
         "AddDmacHandler: channel -1 is not 0-9, nothing added"},
        {"the kernel's megabyte", 5, 0xFFFFC,
         "AddDmacHandler: 000ffffc is not a word of main RAM, nothing added"},
        {"past main RAM", 5, 0x2000000,
         "AddDmacHandler: 02000000 is not a word of main RAM, nothing added"},
        {"a cached alias", 5, 0x80200000,
         "AddDmacHandler: 80200000 is not a word of main RAM, nothing added"},
        {"a sign-extended address", 5, 0xFFFFFFFF80200000,
         "AddDmacHandler: ffffffff80200000 is not a word of main RAM, nothing added"},
        {"not word-aligned", 5, 0x1FFFFFE,
         "AddDmacHandler: 01fffffe is not a word of main RAM, nothing added"},
        {"no jr ra before the end", 5, 0x200004,
         "AddDmacHandler: no jr ra after 00200004 in main RAM, nothing added"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        DmaState = DmaStateRecord{};
        // Channel 5 already has a handler, so a refusal that wrote its start or end before
        // finishing its checks would show here.
        DmaState.dmacHandler[5] = {1, 0x300000, 0x300008, 0x123};
        ResetCpuForSyscall(kPc);
        EXPECT_EQ(call(18, c.channel, c.start), "");
        EXPECT_EQ(log, std::vector<std::string>{c.line});
        EXPECT_EQ(MipsCpu.gpr[2].lo, kFail);
        // A refused call is still a finished one: pc moves past the syscall and the CPU keeps
        // running.
        EXPECT_EQ(MipsCpu.pc, kPc + 4);
        EXPECT_EQ(MipsCpu.runMode, 0);
        EXPECT_EQ(DmaState.dmacHandler[5].start, 0x300000u) << "an earlier handler stays";
        EXPECT_EQ(DmaState.dmacHandler[5].end, 0x300008u);
        for (int k = 0; k < DMA_CHANNELS; k++) {
            if (k == 5) continue;
            EXPECT_EQ(DmaState.dmacHandler[k].end, 0u) << k;
        }
    }
}

// The mask bit is 16 plus the low five bits of the channel. Channel 2 gives bit 18, turning
// 0x00200007 into 0x00240007; channel 37 counts as 5 and gives bit 21; channel 20 would need bit
// 36, so nothing is set. v0 is 1 only when the call turned a bit on.
TEST_F(DmaKernelCalls, EnableDmacSetsTheMaskBitThroughDStat) {
    const struct { const char* what; uint64_t channel; uint32_t before, after; uint64_t v0; } cases[] = {
        {"channel 5 on a clear D_STAT", 5, 0, 0x200000, 1},
        {"already set", 5, 0x200000, 0x200000, 0},
        {"other bits are kept", 2, 0x00200007, 0x00240007, 1},
        {"only the low five bits of the channel count", 37, 0, 0x200000, 1},
        {"a channel whose bit falls off the word", 20, 0x1234, 0x1234, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The store replaces the whole register and refreshes the enabled flags, so a case starts
        // from its own `before` whatever the last one left.
        MipsMemoryWrite(Quad{c.before, 0}, DT_W, 0x1000E010, 0);
        ResetCpuForSyscall(kPc);
        EXPECT_EQ(call(22, c.channel), "");
        EXPECT_EQ(MipsCpu.gpr[2].lo, c.v0);
        EXPECT_EQ(MipsCpu.pc, kPc + 4);
        uint32_t dstat;
        // Looks at the backing memory directly. A load through the memory routes would be a DMA
        // read of its own and could disturb the pending flag checked below.
        memcpy(&dstat, SpecialAreaMemory + 0xE010, 4);
        EXPECT_EQ(dstat, c.after);
        // Every channel's flag has to follow its bit: 0x00240007 shifted right by 16 is 0x24, so
        // channels 2 and 5 are enabled and the rest are not.
        for (int k = 0; k < DMA_CHANNELS; k++) EXPECT_EQ(DmaState.dmacHandler[k].enabled, (c.after >> (16 + k)) & 1);
        EXPECT_EQ(DmaState.lastDmaRead.pending, 0) << "the load of D_STAT has had its DMA turn";
    }
    debug_print_syscall = 1;
    debug_dma = 1;
    // Clears channel 5's bit so that the call has something to set. The store happens before the
    // capture begins, so the expected text holds only the call's own read and write.
    MipsMemoryWrite(Quad{0, 0}, DT_W, 0x1000E010, 0);
    ResetCpuForSyscall(kPc);
    EXPECT_EQ(call(22, 5),
              "00100200 : SYSCALL__EnableDmac 0x16 22 \n"
              "|Channel: 5\n"
              "00100200:DMA Acces ( read  ):1000 e010 h: 0\n"
              "00100200:DMA Acces ( write ): 0x1000e010 h: DMAC Interrup Status = 200000\n");
    // TearDown does not reset this flag; left on, it would add DMA trace lines to the output of
    // later tests.
    debug_dma = 0;
}

TEST_F(DmaKernelCalls, GsPutIMRWritesTheMaskThroughTheGsRoute) {
    gsStores.clear();
    // Has to follow SetUp, where ZolvConnectDevices runs, so that the recorder is the route in
    // force when the call stores.
    MipsDeviceRoutes.gsWrite64 = recordGsWrite64;
    // The upper half of a0 must not travel: v0 gets the low 64 bits only, and its own upper half
    // keeps the marker from ResetCpuForSyscall.
    MipsCpu.gpr[4].hi = 0x77;
    EXPECT_EQ(call(113, 0x12345678FF00), "");
    EXPECT_EQ(MipsCpu.gpr[2].lo, 0x12345678FF00u);
    EXPECT_EQ(MipsCpu.gpr[2].hi, 0xAAAAAAAAAAAAAAAAu);
    EXPECT_EQ(MipsCpu.pc, kPc + 4);
    ASSERT_EQ(gsStores.size(), 1u);
    EXPECT_EQ(gsStores[0].first, 0x12001010u);
    EXPECT_EQ(gsStores[0].second, 0x12345678FF00u);

    debug_print_syscall = 1;
    debug_gs = 1;
    ResetCpuForSyscall(kPc);
    EXPECT_EQ(call(113, 0xFF00),
              "00100200 : SYSCALL_GsPutIMR 0x71 113 \n"
              "|A0\t= ff00\n"
              "00100200: GSwrite64 at 12001010 with ff00\n");
}

// With channel 5 not enabled the call returns 1 in v0 and goes on after the syscall. The
// descriptor is four words, printed as data, addr, size and mode, so the 0x11 and 0x44 placed at
// offsets 0 and 12 come out first and last.
TEST_F(DmaKernelCalls, SifSetDmaWithoutAnEnabledHandlerGoesOn) {
    putWord(0x300000, 0x11);
    putWord(0x30000C, 0x44);
    EXPECT_EQ(call(119, 0x300000, 1), "");
    EXPECT_EQ(MipsCpu.gpr[2].lo, 1u);
    EXPECT_EQ(MipsCpu.pc, kPc + 4);
    EXPECT_NE(Ps2Bios.runningHandler, 5);

    debug_print_syscall = 1;
    ResetCpuForSyscall(kPc);
    // Unlike AddDmacHandler, this call accepts a sign-extended alias: 0xFFFFFFFF80300000 reaches
    // the descriptor at 0x300000.
    EXPECT_EQ(call(119, 0xFFFFFFFF80300000, 1),
              "00100200 : SYSCALL_sceSifSetDma 0x77 119 \n"
              "|addr=ffffffff80300000, nb=1 \n"
              "|data:00000011\n|addr:00000000\n|size:00000000\n|mode:00000044\n");

    // A descriptor in the last bytes of main RAM: what lies beyond reads 0.
    putWord(MAIN_RAM_SIZE - 8, 0xAA);
    putWord(MAIN_RAM_SIZE - 4, 0xBB);
    ResetCpuForSyscall(kPc);
    const std::string out = call(119, MAIN_RAM_SIZE - 8, 1);
    EXPECT_NE(out.find("|data:000000aa\n|addr:000000bb\n|size:00000000\n|mode:00000000\n"), std::string::npos);
}

// The enabled flag alone is not enough. The record's start is still 0, and starting it would send
// pc to address 0, so the call logs a line and returns as usual.
TEST_F(DmaKernelCalls, EnabledHandlerWithNothingAddedIsNotStarted) {
    DmaState.dmacHandler[5].enabled = 1;
    EXPECT_EQ(call(119, 0x300000, 1), "");
    EXPECT_EQ(log, std::vector<std::string>{
                       "sceSifSetDma: channel 5's interrupt is on, but no handler was added"});
    EXPECT_EQ(MipsCpu.pc, kPc + 4);
    EXPECT_EQ(MipsCpu.gpr[2].lo, 1u);
    EXPECT_NE(Ps2Bios.runningHandler, 5);
}

// From the request to the registers of the moment of the call coming back.
TEST_F(DmaKernelCalls, HandlerStartsAtSifSetDmaAndEndsWhereItReturns) {
    putWord(0x200010, kJrRa);
    call(18, 5, 0x200000);
    MipsMemoryWrite(Quad{0x200000, 0}, DT_W, 0x1000E010, 0);   // D_STAT: channel 5's mask bit
    ASSERT_EQ(DmaState.dmacHandler[5].enabled, 1);

    ResetCpuForSyscall(kPc);
    // Gives each register its own value in both halves, so that one restored from the wrong slot,
    // or only by half, is noticed.
    for (int r = 3; r < 34; r++) MipsCpu.gpr[r] = {0x1000u + r, 0x2000u + r};
    MipsCpu.gpr[3].lo = 119;
    MipsCpu.gpr[4].lo = 0x300000;
    const std::vector<Quad> before(MipsCpu.gpr, MipsCpu.gpr + 34);
    // Uses RunSyscall directly because call() would overwrite a1 and a2 after the snapshot. v1 and
    // a0 were set before it, so `before` is exactly what the kernel call sees.
    EXPECT_EQ(RunSyscall(119), "Exec Handler at 00200000--->  00200014 \n");
    EXPECT_EQ(MipsCpu.pc, 0x200000u);
    EXPECT_EQ(MipsCpu.gpr[2].lo, 1u);
    EXPECT_EQ(Ps2Bios.runningHandler, 5);
    // The handler borrows pc, so the address after the syscall is kept in its record until it
    // ends.
    EXPECT_EQ(DmaState.dmacHandler[5].returnPc, kPc + 4);

    // The handler's own work, the functions it calls wherever they lie, and
    // the word after its jr ra: it still runs. It ends on reaching the
    // return address it was started with.
    const uint64_t ra = MipsCpu.gpr[31].lo;
    // Overwrites ra as well, so the end can only be recognised from the saved return address, not
    // from the live register.
    for (int r = 2; r < 34; r++) MipsCpu.gpr[r] = {0xBAD, 0xBAD};
    const struct { uint64_t pc; bool ends; } steps[] = {
        {0x200000, false}, {0x200010, false}, {0x200014, false}, {0x1FFFFC, false}, {0x500000, false}, {ra, true},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.pc);
        MipsCpu.pc = s.pc;
        testing::internal::CaptureStdout();
        SyscallHandlerReturnCheck();
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(out, s.ends ? "\nEnd Handler\n" : "");
        EXPECT_EQ(Ps2Bios.runningHandler, s.ends ? -1 : 5);
    }
    // Reaching ra ends the handler, but execution resumes after the syscall, not at ra.
    EXPECT_EQ(MipsCpu.pc, kPc + 4);
    for (int r = 0; r < 34; r++) {
        SCOPED_TRACE(r);
        // v0 is the one exception to the restore: its low half carries the call's result 1, while
        // its upper half comes back as it was.
        const Quad want = r == 2 ? Quad{1, before[2].hi} : before[r];
        EXPECT_EQ(MipsCpu.gpr[r].lo, want.lo);
        EXPECT_EQ(MipsCpu.gpr[r].hi, want.hi);
    }
    // Ended once: a later check changes nothing.
    MipsCpu.pc = 0x1234;
    SyscallHandlerReturnCheck();
    EXPECT_EQ(MipsCpu.pc, 0x1234u);
}

TEST_F(DmaKernelCalls, NoHandlerRunningMeansNothingToEnd) {
    // -1 is what an ended handler leaves behind; 0 and 2 are channel numbers for which nothing was
    // started.
    for (int16_t state : {0, -1, 2}) {
        Ps2Bios.runningHandler = state;
        MipsCpu.pc = 0x00100000;
        testing::internal::CaptureStdout();
        SyscallHandlerReturnCheck();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
        EXPECT_EQ(MipsCpu.pc, 0x00100000u);
    }
}

// The step check ends a handler at the jump back to the return address it
// was started with, and not when it calls code elsewhere.
TEST_F(DmaKernelCalls, StepCheckEndsTheHandlerAtItsReturnJump) {
    putWord(0x200010, kJrRa);
    call(18, 5, 0x200000);
    DmaState.dmacHandler[5].enabled = 1;
    ResetCpuForSyscall(kPc);
    // ra and sp are set after the reset and before the call, since the values at the moment of the
    // call are the ones matched and restored.
    MipsCpu.gpr[31].lo = 0x00100abc;   // ra at the call
    MipsCpu.gpr[29].lo = 0x01F00000;
    call(119, 0x300000, 1);
    ASSERT_TRUE(SyscallHandlerRunning());

    const struct { uint64_t pc; bool ends; } steps[] = {
        {0x200004, false}, {0x180000, false},   // a helper outside the handler
        {0x200008, false}, {0x00100abc, true},
    };
    // Stands for what handler code does to ra and sp while running. The end must still be found at
    // 0x00100abc, and both values must come back.
    MipsCpu.gpr[31].lo = 0x20000C;
    MipsCpu.gpr[29].lo = 0xBAD;
    for (const auto& s : steps) {
        SCOPED_TRACE(s.pc);
        MipsCpu.pc = s.pc;
        testing::internal::CaptureStdout();
        // The step check is made only while a handler runs; the last step turns
        // SyscallHandlerRunning false.
        if (SyscallHandlerRunning()) SyscallHandlerStepCheck();
        EXPECT_EQ(testing::internal::GetCapturedStdout(), s.ends ? "\nEnd Handler\n" : "");
        EXPECT_EQ(SyscallHandlerRunning(), !s.ends);
    }
    EXPECT_EQ(MipsCpu.pc, kPc + 4);
    EXPECT_EQ(MipsCpu.gpr[31].lo, 0x00100abcu);
    EXPECT_EQ(MipsCpu.gpr[29].lo, 0x01F00000u);
    EXPECT_EQ(MipsCpu.gpr[2].lo, 1u);
}
