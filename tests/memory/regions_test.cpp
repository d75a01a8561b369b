#include <cstring>
#include "kernel/ps2bios.h"
#include "memory_fixture.h"

TEST(MemoryRegions, AllocationLinesAndRelease) {
    TestPanesOnce();
    const size_t seen = PaneLines(1).size();
    EXPECT_TRUE(MipsMemoryAlloc());
    EXPECT_TRUE(MipsSpecialAreaMemoryAlloc());
    EXPECT_TRUE(MipsGSAreaMemoryAlloc());
    EXPECT_TRUE(MipsBiosMemoryAlloc());
    EXPECT_TRUE(MipsMemory && SpecialAreaMemory && GSAreaMemory && BiosMemory);
    FreeAllMemory();
    const Lines all = PaneLines(1);
    EXPECT_EQ(Lines(all.begin() + seen, all.end()), (Lines{
        "R5900:Allocation Main Memory 32 Mbits...OK",
        "R5900:Allocation Special Memory 64 kbytes... OK",
        "RR5900:Allocation GS Register Memory 4288 bytes... OK",
        "R5900:Allocation BIOS Memory 4 M bytes... OK ",
        "FreeMemory: Main - SpecialArea - GS Register - Bios",
    }));
    EXPECT_FALSE(MipsMemory || SpecialAreaMemory || GSAreaMemory || BiosMemory);
}

TEST(MemoryRegions, ReleaseAcceptsAnInterruptedStartUp) {
    TestPanesOnce();
    FreeAllMemory();
    MipsSpecialAreaMemoryAlloc();
    FreeAllMemory();
    FreeAllMemory();
    EXPECT_EQ(PaneLines(1).back(), "FreeMemory: Main - SpecialArea - GS Register - Bios");
    EXPECT_EQ(SpecialAreaMemory, nullptr);
}

// A guest must never read what the host left in a block, spare bytes included
// (the sanitizer build fills fresh allocations with garbage, which shows it).
TEST_F(GuestMemory, BlocksStartZeroed) {
    const struct { const char* what; const uint8_t* block; uint32_t size; } blocks[] = {
        {"main RAM", MipsMemory, MAIN_RAM_SIZE},
        {"special area", SpecialAreaMemory, SPECIAL_AREA_SIZE},
        {"GS area", GSAreaMemory, GS_AREA_SIZE},
        {"BIOS", BiosMemory, BIOS_AREA_SIZE},
    };
    for (const auto& b : blocks) {
        SCOPED_TRACE(b.what);
        uint64_t nonZero = 0;
        for (uint32_t i = 0; i < b.size + MEMORY_SPARE_BYTES; ++i) nonZero += b.block[i] != 0;
        EXPECT_EQ(nonZero, 0u);
    }
}

// The windows test only the first byte, so a wide access in the last bytes of
// a region runs on into the spare bytes, never outside the host block (the
// sanitizer build checks the "never").
TEST_F(GuestMemory, AccessesRunningPastARegionEndStayInsideItsBlock) {
    memset(MipsMemory + MAIN_RAM_SIZE - 4, 0x77, 4);
    Quad q{1, 1};
    load(&q, DT_DQ, 0x01FFFFFC);
    EXPECT_EQ(q.lo, 0x77777777u);
    EXPECT_EQ(q.hi, 0u);
    // A BIOS address: the width is refused and nothing is read.
    const Printed refused = load(&q, DT_DQ, 0x9FFFFFFF);
    EXPECT_EQ(refused.out, "MemBIOS:Read DataType Not Handled\n");
    EXPECT_EQ(q.lo, 0x77777777u);
    EXPECT_EQ(q.hi, 0u);
    MipsCpu.runMode = 0;
    store({0x1122334455667788, 0x99AABBCCDDEEFF00}, DT_DQ, 0x01FFFFFF);
    EXPECT_EQ(MipsMemory[MAIN_RAM_SIZE - 1], 0x88);
    store({0x1122334455667788, 0}, DT_DW, 0x1000FFFF);
    EXPECT_EQ(SpecialAreaMemory[SPECIAL_AREA_SIZE - 1], 0x88);
    load(&q, DT_DW, 0x1000FFFD);
    EXPECT_EQ(q.lo, 0x3344556677880000u) << "the tail of the store lives in the spare bytes";
    BiosMemory[BIOS_AREA_SIZE - 1] = 0xAB;
    load(&q, DT_W, 0xBFFFFFFF);
    EXPECT_EQ(q.lo, 0xABu);
}

// Checked in a freshly started copy of this program, since other tests in
// the same process change the record.
TEST(KernelRecord, StartsAllZero) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            static const Ps2BiosRecord zero{};
            const bool allZero = memcmp(&Ps2Bios, &zero, sizeof zero) == 0;
            exit(allZero && Ps2Bios.runningHandler == 0 ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}
