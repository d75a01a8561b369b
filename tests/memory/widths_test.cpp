/*
 * Checks which access widths main RAM, the special area, the GS registers and the BIOS accept, and
 * which bytes an accepted access touches. Two tables drive the sweeps, and their rows go through
 * the fixture's store and load helpers, whose result carries the return value and the captured
 * text. A refusal shows in three places: served is 0, a line is printed, and MipsCpu.runMode
 * becomes 1. The sweeps therefore set runMode back to 0 before each access, so one refused case
 * cannot colour the next.
 */
#include <cstring>
#include "kernel/ps2bios.h"
#include "memory_fixture.h"
#include "shell/zolv_config.h"

namespace {

// Byte i of the sample has the value i when stored low byte first, so a misplaced byte shows its
// own origin.
constexpr Quad sample{0x0706050403020100, 0x0F0E0D0C0B0A0908};
// Preset for load targets: neither half occurs in the sample, so a half that a load leaves alone
// can be told from one it wrote.
constexpr Quad before{0xAAAAAAAAAAAAAAAA, 0xBBBBBBBBBBBBBBBB};

// A store at an unaligned RAM address, bytes around it preset to 0xEE.
struct RamWidthCase {
    const char* what;
    dataType type;
    int bytesStored;     // 0 = refused
    Quad loaded;         // what a load from the sample bytes yields
};
const RamWidthCase ramCases[] = {
    {"quadword", DT_DQ, 16, {0x0706050403020100, 0x0F0E0D0C0B0A0908}},
    {"doubleword", DT_DW, 8, {0x0706050403020100, before.hi}},
    {"word", DT_W, 4, {0x03020100, before.hi}},
    {"halfword", DT_HW, 2, {0x0100, before.hi}},
    {"byte", DT_B, 1, {0x00, before.hi}},
    {"unknown code 3", 3, 0, before},
    {"two codes at once", DT_W | DT_B, 0, before},
};

}  // namespace

TEST_F(GuestMemory, MainRamMovesExactlyTheBytesOfEachWidth) {
    // Three bytes past the first megabyte, so no width but the byte is aligned here.
    constexpr uint32_t at = 0x100003;
    for (const auto& c : ramCases) {
        SCOPED_TRACE(c.what);
        MipsCpu.runMode = 0;
        // Covers at - 8 to at + 23, the same 32 bytes the loop below inspects, so a store that is
        // too wide or starts early is caught on either side.
        memset(MipsMemory + at - 8, 0xEE, 32);
        const Printed s = store(sample, c.type, at);
        EXPECT_EQ(s.served, c.bytesStored ? 1 : 0);
        for (int i = -8; i < 24; ++i) {
            // For the word row, bytes 0 to 3 must read 0, 1, 2, 3 and the other 28 must still be
            // 0xEE; a refused row expects 0xEE throughout.
            const uint8_t want = (i >= 0 && i < c.bytesStored) ? uint8_t(i) : 0xEE;
            EXPECT_EQ(MipsMemory[at + i], want) << "byte " << i;
        }
        if (c.bytesStored) {
            EXPECT_TRUE(s.pane.empty());
        } else {
            // A refused RAM store reports in the pane, while the refused RAM load further down
            // reports on standard output.
            EXPECT_EQ(s.pane, Lines{"Mem:Write DataType Not Handled\n"});
            EXPECT_EQ(MipsCpu.runMode, 1);
        }

        MipsCpu.runMode = 0;
        // Written straight into the block, so the load is tested on its own and does not depend on
        // what the store above left behind.
        for (int i = 0; i < 16; ++i) MipsMemory[at + i] = uint8_t(i);
        Quad q = before;
        // The kernel-segment alias 0x80100003 must reach the same bytes as 0x00100003.
        const Printed l = load(&q, c.type, 0x80000000 | at);
        EXPECT_EQ(l.served, c.bytesStored ? 1 : 0);
        EXPECT_EQ(q.lo, c.loaded.lo);
        // Only the quadword replaces hi. The narrower widths clear the unused part of lo but keep
        // hi, and a refused load keeps both halves.
        EXPECT_EQ(q.hi, c.loaded.hi);
        if (!c.bytesStored) {
            EXPECT_EQ(l.out, "Mem:Read DataType Not Handled\n");
            EXPECT_EQ(MipsCpu.runMode, 1);
        } else {
            EXPECT_EQ(l.out, "");
        }
    }
}

// With each byte 0xFF the top bit of each width is set, so sign extension would turn lo into
// sixteen F digits. The word must give 0x00000000FFFFFFFF instead.
TEST_F(GuestMemory, LoadsNeverSignExtend) {
    memset(MipsMemory + 0x100000, 0xFF, 16);
    const struct { dataType type; uint64_t lo; } cases[] = {
        {DT_W, 0xFFFFFFFF}, {DT_HW, 0xFFFF}, {DT_B, 0xFF}};
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.type));
        Quad q = before;
        load(&q, c.type, 0x00100000);
        EXPECT_EQ(q.lo, c.lo);
    }
}

namespace {

// The special, GS and BIOS areas accept only some widths; everything else is
// refused on standard output with the area's own line.
struct AreaWidthCase {
    const char* what;
    uint32_t address;
    dataType type;
    bool storable;              // the BIOS has no store route
    const char* storeRefusal;   // nullptr = accepted
    // Like storeRefusal, nullptr means the load is accepted.
    const char* loadRefusal;
};
const AreaWidthCase areaCases[] = {
    {"special doubleword", 0x10000010, DT_DW, true, nullptr, nullptr},
    {"special word", 0x10000010, DT_W, true, nullptr, nullptr},
    {"special quadword", 0x10000010, DT_DQ, true, "MemSpecial:Write DataType Not Handled\n",
     "MemSpecial:Read DataType Not Handled\n"},
    {"special halfword", 0x10000010, DT_HW, true, "MemSpecial:Write DataType Not Handled\n",
     "MemSpecial:Read DataType Not Handled\n"},
    {"special byte", 0x10000010, DT_B, true, "MemSpecial:Write DataType Not Handled\n",
     "MemSpecial:Read DataType Not Handled\n"},
    {"GS doubleword", 0x12001010, DT_DW, true, nullptr, nullptr},
    {"GS word", 0x12001010, DT_W, true, nullptr, nullptr},
    {"GS quadword", 0x12001010, DT_DQ, true, "MemGSArea:Write DataType Not Handled\n",
     "MemGSArea:Read DataType Not Handled\n"},
    {"GS halfword", 0x12001010, DT_HW, true, "MemGSArea:Write DataType Not Handled\n",
     "MemGSArea:Read DataType Not Handled\n"},
    {"GS byte", 0x12001010, DT_B, true, "MemGSArea:Write DataType Not Handled\n",
     "MemGSArea:Read DataType Not Handled\n"},
    {"BIOS quadword", 0x9FC00010, DT_DQ, false, nullptr, "MemBIOS:Read DataType Not Handled\n"},
    {"BIOS doubleword", 0xBFC00010, DT_DW, false, nullptr, "MemBIOS:Read DataType Not Handled\n"},
    {"BIOS halfword", 0x1FC00000, DT_HW, false, nullptr, "MemBIOS:Read DataType Not Handled\n"},
};

}  // namespace

// Unlike main RAM, these areas report refused stores on standard output too, so the pane has to
// stay empty in each case.
TEST_F(GuestMemory, AreasRefuseTheWidthsTheyDoNotServe) {
    for (const auto& c : areaCases) {
        SCOPED_TRACE(c.what);
        if (c.storable) {
            MipsCpu.runMode = 0;
            const Printed s = store(sample, c.type, c.address);
            EXPECT_EQ(s.out, c.storeRefusal ? c.storeRefusal : "");
            EXPECT_TRUE(s.pane.empty());
            EXPECT_EQ(MipsCpu.runMode, c.storeRefusal ? 1 : 0);
            EXPECT_EQ(s.served, c.storeRefusal ? 0 : 1);
        }
        MipsCpu.runMode = 0;
        Quad q = before;
        const Printed l = load(&q, c.type, c.address);
        EXPECT_EQ(l.out, c.loadRefusal ? c.loadRefusal : "");
        EXPECT_EQ(MipsCpu.runMode, c.loadRefusal ? 1 : 0);
        EXPECT_EQ(l.served, c.loadRefusal ? 0 : 1);
        // A refused load must not touch its target, neither lo nor hi.
        if (c.loadRefusal) {
            EXPECT_EQ(q.lo, before.lo);
            EXPECT_EQ(q.hi, before.hi);
        }
    }
}

TEST_F(GuestMemory, SpecialAreaStoresAndLoadsItsWidths) {
    store(sample, DT_DW, 0x10000020);
    EXPECT_EQ(0, memcmp(SpecialAreaMemory + 0x20, "\x00\x01\x02\x03\x04\x05\x06\x07", 8));
    // The preset shows that a word store leaves the four bytes after it alone.
    memset(SpecialAreaMemory + 0x40, 0xEE, 8);
    store(sample, DT_W, 0x10000040);
    EXPECT_EQ(0, memcmp(SpecialAreaMemory + 0x40, "\x00\x01\x02\x03\xEE\xEE\xEE\xEE", 8));
    memset(SpecialAreaMemory + 0x60, 0xEE, 8);
    // The special area refuses halfwords, so the whole preset must survive.
    store(sample, DT_HW, 0x10000060);
    EXPECT_EQ(0, memcmp(SpecialAreaMemory + 0x60, "\xEE\xEE\xEE\xEE\xEE\xEE\xEE\xEE", 8));

    Quad q = before;
    load(&q, DT_W, 0x10000020);
    EXPECT_EQ(q.lo, 0x03020100u) << "bits 32-63 are zero";
    EXPECT_EQ(q.hi, before.hi);
    // The word load above left bits 32-63 of lo at zero; the doubleword load has to fill them
    // again, still without touching hi.
    load(&q, DT_DW, 0x10000020);
    EXPECT_EQ(q.lo, sample.lo);
    EXPECT_EQ(q.hi, before.hi);
}

TEST_F(GuestMemory, GSRegisterAccessesAreForwardedAndTraced) {
    // The trace lines are printed only while debug_gs is set; the end of the test clears it and
    // expects silence.
    debug_gs = 1;
    MipsCpu.pc = 0x00100040;
    // Base 0x12001000 plus offset 0x10 gives the traced address 12001010. The trace shows all 64
    // bits of the value, 100000005, even for a 32-bit write.
    Printed p = store({0x100000005, 0}, DT_W, 0x12001000, 0x10);
    EXPECT_EQ(p.out, "00100040: GSwrite32 at 12001010 with 100000005\n");
    p = store({0x1122334455667788, 0}, DT_DW, 0x12001010);
    EXPECT_EQ(p.out, "00100040: GSwrite64 at 12001010 with 1122334455667788\n");

    // Loads trace the unreduced 64-bit sum and replace lo with what the GS
    // module answers.
    Quad q = before;
    // The sum is 0xFFFFFFFF12001080: the trace prints it in full, yet the access still reaches the
    // GS area.
    p = load(&q, DT_DW, 0xFFFFFFFF12001000ull, 0x80);
    // The GS answer is not fixed here, so the expected line is built from the value the load
    // returned; the check is that trace and result agree.
    char want[80];
    snprintf(want, sizeof want, "00100040: GSread64 at ffffffff12001080 with %llx\n",
             (unsigned long long)q.lo);
    EXPECT_EQ(p.out, want);
    EXPECT_NE(q.lo, before.lo);
    EXPECT_EQ(q.hi, before.hi);
    q = before;
    p = load(&q, DT_W, 0x12001000);
    EXPECT_EQ(q.lo >> 32, 0u);
    EXPECT_EQ(q.hi, before.hi);
    snprintf(want, sizeof want, "00100040: GSread32 at 12001000 with %llx\n", (unsigned long long)q.lo);
    EXPECT_EQ(p.out, want);

    debug_gs = 0;
    p = store({5, 0}, DT_W, 0x12001010);
    EXPECT_EQ(p.out, "");
    // Nothing in this test resets runMode, so a refusal in one of the accesses above would show
    // here as well.
    EXPECT_EQ(MipsCpu.runMode, 0);
}

TEST_F(GuestMemory, BiosAreaServesWordsAndBytes) {
    // Marks the first and last four bytes of the 4 MB block. Words are read low byte first, so 11
    // 22 33 44 loads as 0x44332211, and 0xBFFFFFFF must land on the final byte, 0x88.
    memcpy(BiosMemory, "\x11\x22\x33\x44", 4);
    memcpy(BiosMemory + 0x3FFFFC, "\x55\x66\x77\x88", 4);
    const struct { uint32_t address; dataType type; uint64_t lo; } cases[] = {
        {0xBFC00000, DT_W, 0x44332211}, {0x1FC00000, DT_B, 0x11}, {0x9FC00001, DT_B, 0x22},
        {0x9FFFFFFC, DT_W, 0x88776655}, {0xBFFFFFFF, DT_B, 0x88},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.address);
        Quad q = before;
        const Printed p = load(&q, c.type, c.address);
        EXPECT_EQ(q.lo, c.lo);
        EXPECT_EQ(q.hi, before.hi);
        EXPECT_EQ(p.out, "");
    }
    EXPECT_EQ(MipsCpu.runMode, 0);
}
