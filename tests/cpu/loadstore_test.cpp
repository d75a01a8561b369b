#include <gtest/gtest.h>
#include <array>
#include <cstring>
#include "cpu/cpu_internal.h"
#include "cpu/executors.h"
#include "cpu/r5900.h"
#include "memory/r5900_memory.h"
#include "support/capture.h"

namespace {

constexpr uint32_t RAM = 0x100000;     // first main-RAM address the dispatchers accept
constexpr uint32_t WINDOW = 0x40;      // bytes compared around each access
constexpr uint32_t RT = 8, BASE = 29;  // t0 loaded or stored, through sp

uint64_t le64(uint32_t a) {
    uint64_t v;
    std::memcpy(&v, MipsMemory + a, sizeof v);
    return v;
}

uint32_t le32(uint32_t a) {
    uint32_t v;
    std::memcpy(&v, MipsMemory + a, sizeof v);
    return v;
}

std::array<uint8_t, WINDOW> windowAt(uint32_t a) {
    std::array<uint8_t, WINDOW> w;
    std::memcpy(w.data(), MipsMemory + a, WINDOW);
    return w;
}

// Real guest memory, a cleared CPU and one hand-built decoded record per
// executor call, addressed as base register plus displacement.
class LoadStoreTest : public ::testing::Test {
protected:
    DecodedInstruction d{};

    static void SetUpTestSuite() {
        SetUpTestPanes();
        MipsMemoryAlloc();
        MipsSpecialAreaMemoryAlloc();
        MipsGSAreaMemoryAlloc();
        MipsBiosMemoryAlloc();
    }
    static void TearDownTestSuite() {
        MipsCpu = MipsCpuRecord{};
        FreeAllMemory();
    }

    void SetUp() override {
        MipsCpu = MipsCpuRecord{};
        for (int i = 0; i < 32; ++i) MipsCpu.fprPtr[i] = reinterpret_cast<float*>(&MipsCpu.fpr[i].lo);
        MipsCpu.pc = RAM;
        debug_op = 0;
        // 0x20, 0x21, ... at the start of the window, as the reference
        // examples of the unaligned forms assume.
        for (uint32_t i = 0; i < WINDOW; ++i) MipsMemory[RAM + i] = uint8_t(0x20 + i);
    }

    // Runs one load or store of register `rt` at guest address `a`, reached
    // through a sign-extended kernel-segment base and a negative displacement.
    void access(Executor e, uint32_t a, uint32_t rt = RT) {
        d.rt = rt;
        d.ft = rt;
        d.base = BASE;
        d.disp = -0x10;
        MipsCpu.gpr[BASE].lo = signExtend32((a + 0x10) | 0x80000000u);
        MipsCpu.currentDecoded = &d;
        const uint64_t pc = MipsCpu.pc;
        e();
        EXPECT_EQ(MipsCpu.pc, pc + 4);
    }
};

struct AlignedLoadCase {
    const char* what;
    Executor exec;
    uint64_t memory;  // the doubleword at the address
    uint64_t want;
};

TEST_F(LoadStoreTest, AlignedLoadsExtendByWidthAndKeepBits64To127) {
    const AlignedLoadCase cases[] = {
        {"LB negative", LB, 0x80, 0xFFFFFFFFFFFFFF80},
        {"LB positive", LB, 0xFF7F, 0x7F},
        {"LBU", LBU, 0x80, 0x80},
        {"LH negative", LH, 0x8001, 0xFFFFFFFFFFFF8001},
        {"LH positive", LH, 0xFF7FFF, 0x7FFF},
        {"LHU", LHU, 0x8001, 0x8001},
        {"LW negative", LW, 0x80000000, 0xFFFFFFFF80000000},
        {"LW positive", LW, 0xFF7FFFFFFF, 0x7FFFFFFF},
        {"LWU", LWU, 0x80000000, 0x80000000},
        {"LD", LD, 0x8877665544332211, 0x8877665544332211},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::memcpy(MipsMemory + RAM + 8, &c.memory, 8);
        MipsCpu.gpr[RT] = Quad{0x5A5A5A5A5A5A5A5A, 0x0123456789ABCDEF};
        access(c.exec, RAM + 8);
        EXPECT_EQ(MipsCpu.gpr[RT].lo, c.want);
        EXPECT_EQ(MipsCpu.gpr[RT].hi, 0x0123456789ABCDEFu);
    }
}

// LQ and SQ ignore the low four bits of the address: from any address inside
// a quadword they move that whole aligned quadword.
TEST_F(LoadStoreTest, QuadwordsMoveTheAlignedQuadwordHoldingTheAddress) {
    for (uint32_t offset : {0u, 4u, 15u}) {
        SCOPED_TRACE(offset);
        SetUp();
        access(LQ, RAM + offset);
        EXPECT_EQ(MipsCpu.gpr[RT].lo, le64(RAM));
        EXPECT_EQ(MipsCpu.gpr[RT].hi, le64(RAM + 8));

        MipsCpu.gpr[RT] = Quad{0x0706050403020100, 0x0F0E0D0C0B0A0908};
        const auto before = windowAt(RAM);
        access(SQ, RAM + 0x10 + offset);
        auto want = before;
        for (uint32_t i = 0; i < 16; ++i) want[0x10 + i] = uint8_t(i);
        EXPECT_EQ(windowAt(RAM), want);
    }
}

// Outside plain RAM the aligned address is what the dispatcher is given:
// a store at 0x9FC00005, which the map folds into main RAM at 0x1C00000,
// fills that RAM from 0x1C00000 on.
TEST_F(LoadStoreTest, QuadwordStoreThroughTheDispatcherIsAlignedToo) {
    const uint32_t folded = 0x1C00000;
    std::memset(MipsMemory + folded - 16, 0x77, 48);
    MipsCpu.gpr[RT] = Quad{0x0706050403020100, 0x0F0E0D0C0B0A0908};
    access(SQ, 0x9FC00005);
    for (uint32_t i = 0; i < 16; ++i) EXPECT_EQ(MipsMemory[folded + i], i) << i;
    EXPECT_EQ(MipsMemory[folded - 1], 0x77);
    EXPECT_EQ(MipsMemory[folded + 16], 0x77);
}

struct AlignedStoreCase {
    const char* what;
    Executor exec;
    uint32_t bytes;
};

TEST_F(LoadStoreTest, AlignedStoresWriteTheirWidthAndNothingMore) {
    const AlignedStoreCase cases[] = {
        {"SB", SB, 1}, {"SH", SH, 2}, {"SW", SW, 4}, {"SD", SD, 8}, {"SQ", SQ, 16},
        {"SWC1", SWC1, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        MipsCpu.gpr[RT] = Quad{0xF7F6F5F4F3F2F1F0, 0xFFFEFDFCFBFAF9F8};
        MipsCpu.fpr[RT] = MipsCpu.gpr[RT];
        auto want = windowAt(RAM);
        for (uint32_t i = 0; i < c.bytes; ++i) want[0x10 + i] = uint8_t(0xF0 + i);
        access(c.exec, RAM + 0x10);
        EXPECT_EQ(windowAt(RAM), want);
    }
}

TEST_F(LoadStoreTest, FpuWordLoadClearsBits32To63Only) {
    MipsCpu.fpr[RT] = Quad{0xFFFFFFFFFFFFFFFF, 0x1111111111111111};
    std::memcpy(MipsMemory + RAM + 4, "\x00\x00\x80\xBF", 4);  // -1.0f
    access(LWC1, RAM + 4);
    EXPECT_EQ(MipsCpu.fpr[RT].lo, 0xBF800000u);
    EXPECT_EQ(MipsCpu.fpr[RT].hi, 0x1111111111111111u);
    EXPECT_EQ(*MipsCpu.fprPtr[RT], -1.0f);
}

struct UnalignedLoadCase {
    const char* what;
    Executor exec;
    uint32_t offset;
    uint64_t want;
};

TEST_F(LoadStoreTest, UnalignedLoadsMergeIntoTheRegister) {
    const UnalignedLoadCase cases[] = {
        {"LWL b=0", LWL, 0, 0x0000000020E2E1E0},
        {"LWL b=0 of the high word", LWL, 4, 0x0000000024E2E1E0},
        {"LWL b=1", LWL, 1, 0x000000002120E1E0},
        {"LWL b=2", LWL, 2, 0x00000000222120E0},
        {"LWL b=3", LWL, 7, 0x0000000027262524},
        {"LWR b=0", LWR, 4, 0x0000000027262524},
        {"LWR b=1", LWR, 1, 0xE7E6E5E4E3232221},
        {"LWR b=2", LWR, 2, 0xE7E6E5E4E3E22322},
        {"LWR b=3", LWR, 3, 0xE7E6E5E4E3E2E123},
        {"LDL b=0", LDL, 0, 0x20E6E5E4E3E2E1E0},
        {"LDL b=3", LDL, 3, 0x23222120E3E2E1E0},
        {"LDL b=7", LDL, 7, 0x2726252423222120},
        {"LDR b=0", LDR, 0, 0x2726252423222120},
        {"LDR b=1", LDR, 1, 0xE727262524232221},
        {"LDR b=7", LDR, 7, 0xE7E6E5E4E3E2E127},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MipsCpu.gpr[RT] = Quad{0xE7E6E5E4E3E2E1E0, 0x0123456789ABCDEF};
        access(c.exec, RAM + c.offset);
        EXPECT_EQ(MipsCpu.gpr[RT].lo, c.want);
        EXPECT_EQ(MipsCpu.gpr[RT].hi, 0x0123456789ABCDEFu);
    }
}

TEST_F(LoadStoreTest, LeftWordLoadsSignExtendTheMergedWord) {
    MipsMemory[RAM + 3] = 0x93;
    MipsCpu.gpr[RT].lo = 0x00000000E3E2E1E0;
    access(LWL, RAM + 3);
    EXPECT_EQ(MipsCpu.gpr[RT].lo, 0xFFFFFFFF93222120u);
    access(LWR, RAM);
    EXPECT_EQ(MipsCpu.gpr[RT].lo, 0xFFFFFFFF93222120u);
}

struct UnalignedStoreCase {
    const char* what;
    Executor exec;
    uint32_t offset;
    uint32_t at;     // where the changed bytes start
    const char* bytes;
};

TEST_F(LoadStoreTest, UnalignedStoresChangeOnlyTheirBytes) {
    const UnalignedStoreCase cases[] = {
        {"SWL b=0", SWL, 0, 0, "\xE3"},
        {"SWL b=1", SWL, 1, 0, "\xE2\xE3"},
        {"SWL b=3", SWL, 7, 4, "\xE0\xE1\xE2\xE3"},
        {"SWR b=0", SWR, 4, 4, "\xE0\xE1\xE2\xE3"},
        {"SWR b=1", SWR, 1, 1, "\xE0\xE1\xE2"},
        {"SWR b=3", SWR, 3, 3, "\xE0"},
        {"SDL b=0", SDL, 0, 0, "\xE7"},
        {"SDL b=6", SDL, 6, 0, "\xE1\xE2\xE3\xE4\xE5\xE6\xE7"},
        {"SDL b=7", SDL, 7, 0, "\xE0\xE1\xE2\xE3\xE4\xE5\xE6\xE7"},
        {"SDR b=0", SDR, 0, 0, "\xE0\xE1\xE2\xE3\xE4\xE5\xE6\xE7"},
        {"SDR b=1", SDR, 1, 1, "\xE0\xE1\xE2\xE3\xE4\xE5\xE6"},
        {"SDR b=4", SDR, 4, 4, "\xE0\xE1\xE2\xE3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        MipsCpu.gpr[RT] = Quad{0xE7E6E5E4E3E2E1E0, 0xFFFFFFFFFFFFFFFF};
        auto want = windowAt(RAM);
        for (size_t i = 0; c.bytes[i]; ++i) want[c.at + i] = uint8_t(c.bytes[i]);
        access(c.exec, RAM + c.offset);
        EXPECT_EQ(windowAt(RAM), want);
    }
}

// A left/right pair on any address must give exactly what one aligned access
// of the same bytes gives, in either order of the pair.
TEST_F(LoadStoreTest, UnalignedPairsEqualTheAlignedAccessAtEveryOffset) {
    for (uint32_t i = 0; i < WINDOW; ++i) MipsMemory[RAM + i] = uint8_t(0x8F + 0x35 * i);
    const auto pristine = windowAt(RAM);
    const Quad garbage{0x5A5A5A5A5A5A5A5A, 0xA5A5A5A5A5A5A5A5};
    for (uint32_t k = 0; k < 8; ++k) {
        SCOPED_TRACE(k);
        const uint32_t a = RAM + 0x10 + k;
        const uint64_t word = signExtend32(le32(a));
        for (bool leftFirst : {true, false}) {
            SCOPED_TRACE(leftFirst ? "left first" : "right first");
            MipsCpu.gpr[RT] = garbage;
            if (leftFirst) { access(LWL, a + 3); access(LWR, a); }
            else { access(LWR, a); access(LWL, a + 3); }
            EXPECT_EQ(MipsCpu.gpr[RT].lo, word);

            MipsCpu.gpr[RT] = garbage;
            if (leftFirst) { access(LDL, a + 7); access(LDR, a); }
            else { access(LDR, a); access(LDL, a + 7); }
            EXPECT_EQ(MipsCpu.gpr[RT].lo, le64(a));
            EXPECT_EQ(MipsCpu.gpr[RT].hi, garbage.hi);

            MipsCpu.gpr[RT] = Quad{0x8877665544332211, 0};
            auto want = pristine;
            std::memcpy(want.data() + 0x10 + k, "\x11\x22\x33\x44", 4);
            if (leftFirst) { access(SWL, a + 3); access(SWR, a); }
            else { access(SWR, a); access(SWL, a + 3); }
            EXPECT_EQ(windowAt(RAM), want);
            std::memcpy(MipsMemory + RAM, pristine.data(), WINDOW);

            want = pristine;
            std::memcpy(want.data() + 0x10 + k, "\x11\x22\x33\x44\x55\x66\x77\x88", 8);
            if (leftFirst) { access(SDL, a + 7); access(SDR, a); }
            else { access(SDR, a); access(SDL, a + 7); }
            EXPECT_EQ(windowAt(RAM), want);
            std::memcpy(MipsMemory + RAM, pristine.data(), WINDOW);
        }
    }
}

TEST_F(LoadStoreTest, LoadsIntoR0AreDiscarded) {
    const Executor loads[] = {LB, LBU, LH, LHU, LW, LWU, LD, LQ, LWL, LWR, LDL, LDR};
    for (Executor e : loads) {
        access(e, RAM + 5, 0);
        EXPECT_EQ(MipsCpu.gpr[0].lo, 0u);
        EXPECT_EQ(MipsCpu.gpr[0].hi, 0u);
    }
}

TEST_F(LoadStoreTest, RefusedLoadPausesAndKeepsTheDestination) {
    const Executor loads[] = {LB, LBU, LH, LHU, LW, LWU, LD, LQ, LWL, LWR, LDL, LDR, LWC1};
    const Quad before{0xFFFFFFFF00007F80, 0x0123456789ABCDEF};
    for (Executor e : loads) {
        MipsCpu.runMode = 0;
        MipsCpu.gpr[RT] = before;
        MipsCpu.fpr[RT] = before;
        access(e, 0x000FFFF9);  // below the first reachable megabyte
        EXPECT_EQ(MipsCpu.runMode, 1);
        EXPECT_EQ(MipsCpu.gpr[RT].lo, before.lo);
        EXPECT_EQ(MipsCpu.gpr[RT].hi, before.hi);
        EXPECT_EQ(MipsCpu.fpr[RT].lo, before.lo);
    }
}

// Addresses 0x9FC00000 onwards read the BIOS, which serves no doublewords,
// but stores there land in main RAM at 0x1C00000: an unaligned store whose
// read is refused must not write merged guesses into that RAM.
TEST_F(LoadStoreTest, UnalignedStoreWithRefusedReadWritesNothing) {
    const Executor stores[] = {SWL, SDL, SDR};
    const uint32_t folded = 0x1C00000;
    for (Executor e : stores) {
        std::memset(MipsMemory + folded, 0x77, 16);
        MipsCpu.runMode = 0;
        MipsCpu.gpr[RT].lo = 0x1122334455667788;
        access(e, 0x9FC00001);
        EXPECT_EQ(MipsCpu.runMode, 1);
        for (uint32_t i = 0; i < 16; ++i) EXPECT_EQ(MipsMemory[folded + i], 0x77) << i;
    }
}

// A refusal is detected per access, so an accepted read neither pauses a CPU
// that is stepping nor resumes one that an earlier access paused.
TEST_F(LoadStoreTest, AcceptedReadLeavesTheRunModeAlone) {
    for (uint8_t mode : {uint8_t(0), uint8_t(1), uint8_t(2)}) {
        MipsCpu.runMode = mode;
        access(LWL, RAM + 1);
        access(LW, RAM + 4);
        EXPECT_EQ(MipsCpu.runMode, mode);
    }
}

struct WidthCase {
    Executor load, store;
    dataType type;
    uint32_t bytes;
};

// Loads and stores reach the edges of every address window exactly as the
// memory dispatcher serves them: the same value, the same bytes written and
// the same refusals, whether the executor moves main RAM itself or hands the
// access on.
TEST_F(LoadStoreTest, EveryWindowEdgeMatchesTheDispatcher) {
    const WidthCase widths[] = {
        {LBU, SB, DT_B, 1}, {LHU, SH, DT_HW, 2}, {LWU, SW, DT_W, 4}, {LD, SD, DT_DW, 8}};
    const uint32_t addresses[] = {
        0x000FFFF8, 0x00100000, 0x01FFFFF8, 0x02000000,  // physical main RAM
        0x800FFFF8, 0x80100000, 0x81FFFFF8, 0x82000000,  // through the kernel segment
        0x82100000, 0x9FBFFFF8, 0x9FC00000,              // its far aliases and the BIOS
        0x20100000, 0x31FFFFF8, 0xA0100000,              // uncached aliases, unmapped
        0x1FC00000, 0x10008000};                         // BIOS, DMA registers
    for (uint32_t i = 0; i < BIOS_AREA_SIZE; i += 8) std::memcpy(BiosMemory + i, &i, 4);
    for (const WidthCase& w : widths) {
        for (uint32_t a : addresses) {
            SCOPED_TRACE(testing::Message() << std::hex << a << " width " << w.bytes);
            const uint32_t ram = (a & 0x1FFFFFFu) & ~7u;
            for (uint32_t i = 0; i < 16; ++i) MipsMemory[ram + i] = uint8_t(0xA0 + i + a);

            MipsCpu.runMode = 0;
            Quad want{0x5A5A5A5A5A5A5A5A, 0};
            MipsMemoryRead(&want, w.type, a, 0);
            const uint8_t wantMode = MipsCpu.runMode;
            MipsCpu.runMode = 0;
            MipsCpu.gpr[RT].lo = 0x5A5A5A5A5A5A5A5A;
            d = DecodedInstruction{};
            d.rt = RT;
            d.base = BASE;
            MipsCpu.gpr[BASE].lo = signExtend32(a);
            MipsCpu.currentDecoded = &d;
            w.load();
            EXPECT_EQ(MipsCpu.runMode, wantMode);
            EXPECT_EQ(MipsCpu.gpr[RT].lo, want.lo);

            // Special areas keep state of their own; RAM is where both sides
            // can be compared byte by byte.
            if (a == 0x10008000) continue;
            const Quad value{0x1122334455667788, 0x99AABBCCDDEEFF00};
            std::array<uint8_t, 16> viaDispatcher, viaExecutor;
            std::memset(MipsMemory + ram, 0, 16);
            MipsCpu.runMode = 0;
            MipsMemoryWrite(value, w.type, a, 0);
            const uint8_t storeMode = MipsCpu.runMode;
            std::memcpy(viaDispatcher.data(), MipsMemory + ram, 16);
            std::memset(MipsMemory + ram, 0, 16);
            MipsCpu.runMode = 0;
            MipsCpu.gpr[RT] = value;
            w.store();
            std::memcpy(viaExecutor.data(), MipsMemory + ram, 16);
            EXPECT_EQ(MipsCpu.runMode, storeMode);
            EXPECT_EQ(viaExecutor, viaDispatcher);
        }
    }
}

struct TraceCase {
    Executor exec;
    int64_t disp;
    const char* line;
};

TEST_F(LoadStoreTest, TraceLinesKeepTheirMnemonics) {
    const TraceCase cases[] = {
        {LB, -0x10, "00100008: lb t0,fffffffffffffff0(sp)"},
        {LBU, 0x10, "00100008: lbu t0,  10(sp)"},
        {LH, 0x10, "00100008: lh t0,  10(sp)"},
        {LHU, 0x10, "00100008: lhu t0,  10(sp)"},
        {LW, 0x10, "00100008: lw t0,  10(sp)"},
        {LWU, 0x10, "00100008: lwu t0,  10(sp)"},
        {LD, 0x10, "00100008: ld t0,  10(sp)"},
        {LQ, 0x7FF0, "00100008: lq t0,7ff0(sp)"},
        {LWL, 0x13, "00100008: ldl t0,  13(sp)"},
        {LWR, 0x10, "00100008: ldr t0,  10(sp)"},
        {LDL, 0x17, "00100008: ldl t0,  17(sp)"},
        {LDR, 0x10, "00100008: ldr t0,  10(sp)"},
        {SB, 0x10, "00100008: sb t0,  10(sp)"},
        {SH, 0x10, "00100008: sh t0,  10(sp)"},
        {SW, 0x10, "00100008: sd t0,  10(sp)"},
        {SD, 0x10, "00100008: sd t0,  10(sp)"},
        {SQ, 0x10, "00100008: sq t0,  10(sp)"},
        {SWL, 0x13, "00100008: sdl t0,  13(sp)"},
        {SWR, 0x10, "00100008: sdr t0,  10(sp)"},
        {SDL, 0x17, "00100008: sdl t0,  17(sp)"},
        {SDR, 0x10, "00100008: sdr t0,  10(sp)"},
        {SWC1, 0x10, "00100008: sdwc1 fp8,  10(sp)"},
        // The FPU load shows the register as it stood before the load.
        {LWC1, 0x10, "00100008: fp8 = 3f800000 "},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        SetUp();
        debug_op = 1;
        MipsCpu.pc = RAM + 8;
        MipsCpu.fpr[RT].lo = 0x3F800000;
        d.rt = RT;
        d.ft = RT;
        d.base = BASE;
        d.disp = c.disp;
        MipsCpu.gpr[BASE].lo = RAM + 0x20;
        MipsCpu.currentDecoded = &d;
        c.exec();
        EXPECT_STREQ(debugTempText, c.line);
    }
    debug_op = 0;
}

}  // namespace
