/*
 * Checks where each guest address leads, using one table of addresses that a store test and a load
 * test both walk with single-byte accesses. A served access answers 1 and keeps runMode; a refused
 * one answers 0, sets runMode to 1 and leaves RAM or the destination as it was. Refused stores
 * report in the log pane, refused loads on standard output. The remaining tests cover aliases, the
 * device windows and the run mode.
 */
#include <cstring>
#include "memory_fixture.h"

namespace {

enum Where { RAM, BIOS, REFUSED };
// For RAM the offset equals the folded physical address, so the window's first byte is at index
// 0x100000 of the block, not at 0. For BIOS it counts from the start of the BIOS block.
struct Route {
    Where where;
    uint32_t offset;       // into main RAM or the BIOS block
    const char* message;   // the refusal line, when refused
};
// Stores and loads need separate routes because they differ for the BIOS addresses: loads read the
// BIOS block there, while stores are refused or land in RAM.
struct MapCase {
    const char* what;
    // 64 bits wide like a guest register, where 0x80100000 is normally held sign-extended as
    // 0xFFFFFFFF80100000.
    uint64_t base;
    int32_t offset;
    Route store;
    Route load;
};

// `text` must be a string literal, since it is joined to its neighbours at compile time. It is the
// address after folding, in lower-case hexadecimal without leading zeros, so 0x80000000 is
// reported as 0.
#define W_REFUSED(text) Route{REFUSED, 0, "Mem:Write:NEED SPECIAL HANDLE ADD :  " text "\n"}
#define R_REFUSED(text) Route{REFUSED, 0, "Mem:Read:NEED SPECIAL HANDLE ADD :  " text "\n"}

// Rows mostly come in pairs on either side of a window's edge. Kernel addresses keep their low 25
// bits: 0x82100000 & 0x1FFFFFF is 0x100000, which is served, while 0x82000000 gives 0 and falls
// below the window. Loads test for BIOS before folding, so 0x9FC00000 reads BIOS byte 0, whereas a
// store there folds to RAM offset 0x1C00000.
const MapCase mapCases[] = {
    {"first megabyte is hidden", 0x000FFFFF, 0, W_REFUSED("fffff"), R_REFUSED("fffff")},
    {"word below main RAM window", 0x000FFFFC, 0, W_REFUSED("ffffc"), R_REFUSED("ffffc")},
    {"main RAM window start", 0x00100000, 0, {RAM, 0x100000, ""}, {RAM, 0x100000, ""}},
    {"main RAM window end", 0x01FFFFFF, 0, {RAM, 0x1FFFFFF, ""}, {RAM, 0x1FFFFFF, ""}},
    {"past main RAM", 0x02000000, 0, W_REFUSED("2000000"), R_REFUSED("2000000")},
    {"0x2 alias below window", 0x200FFFFF, 0, W_REFUSED("200fffff"), R_REFUSED("200fffff")},
    {"0x2 alias start", 0x20100000, 0, {RAM, 0x100000, ""}, {RAM, 0x100000, ""}},
    {"0x2 alias end", 0x21FFFFFF, 0, {RAM, 0x1FFFFFF, ""}, {RAM, 0x1FFFFFF, ""}},
    {"past 0x2 alias", 0x22000000, 0, W_REFUSED("22000000"), R_REFUSED("22000000")},
    {"0x3 alias below window", 0x300FFFFF, 0, W_REFUSED("300fffff"), R_REFUSED("300fffff")},
    {"0x3 alias start", 0x30100000, 0, {RAM, 0x100000, ""}, {RAM, 0x100000, ""}},
    {"0x3 alias end", 0x31FFFFFF, 0, {RAM, 0x1FFFFFF, ""}, {RAM, 0x1FFFFFF, ""}},
    {"past 0x3 alias", 0x32000000, 0, W_REFUSED("32000000"), R_REFUSED("32000000")},
    {"kernel segment folds", 0x80100000, 0, {RAM, 0x100000, ""}, {RAM, 0x100000, ""}},
    {"kernel segment start folds to 0", 0x80000000, 0, W_REFUSED("0"), R_REFUSED("0")},
    {"kernel fold repeats every 32 MB", 0x82100000, 0, {RAM, 0x100000, ""}, {RAM, 0x100000, ""}},
    {"kernel fold of 0x82000000", 0x82000000, 0, W_REFUSED("0"), R_REFUSED("0")},
    {"kernel RAM just below BIOS", 0x9FBFFFFF, 0, {RAM, 0x1BFFFFF, ""}, {RAM, 0x1BFFFFF, ""}},
    {"kernel BIOS: stores fold, loads read BIOS", 0x9FC00000, 0, {RAM, 0x1C00000, ""}, {BIOS, 0, ""}},
    {"kernel segment end", 0x9FFFFFFF, 0, {RAM, 0x1FFFFFF, ""}, {BIOS, 0x3FFFFF, ""}},
    {"uncached segment is not folded", 0xA0100000, 0, W_REFUSED("a0100000"), R_REFUSED("a0100000")},
    {"uncached below BIOS", 0xBFBFFFFF, 0, W_REFUSED("bfbfffff"), R_REFUSED("bfbfffff")},
    {"uncached BIOS", 0xBFC00000, 0, W_REFUSED("bfc00000"), {BIOS, 0, ""}},
    {"uncached BIOS end", 0xBFFFFFFF, 0, W_REFUSED("bfffffff"), {BIOS, 0x3FFFFF, ""}},
    {"physical BIOS", 0x1FC00000, 0, W_REFUSED("1fc00000"), {BIOS, 0, ""}},
    {"physical below BIOS", 0x1FBFFFFF, 0, W_REFUSED("1fbfffff"), R_REFUSED("1fbfffff")},
    {"past the GS registers", 0x12001088, 0, W_REFUSED("12001088"), R_REFUSED("12001088")},
    {"between special and GS areas", 0x10010000, 0, W_REFUSED("10010000"), R_REFUSED("10010000")},
    {"top of the address space", 0xFFFFFFFF, 0, W_REFUSED("ffffffff"), R_REFUSED("ffffffff")},
    {"only the low 32 bits of the sum count", 0xFFFFFFFF80100000ull, 0, {RAM, 0x100000, ""},
     {RAM, 0x100000, ""}},
    {"negative offset", 0x00100010, -16, {RAM, 0x100000, ""}, {RAM, 0x100000, ""}},
    {"offset carries into the window", 0x000FFFFF, 1, {RAM, 0x100000, ""}, {RAM, 0x100000, ""}},
};

// Call it for RAM or BIOS routes only: REFUSED would give main RAM as well.
uint8_t* blockOf(Where w) { return w == BIOS ? BiosMemory : MipsMemory; }

}  // namespace

TEST_F(GuestMemory, StoresFollowTheAddressMap) {
    for (const auto& c : mapCases) {
        SCOPED_TRACE(c.what);
        // A refused row leaves runMode at 1, which would make the next row's check meaningless.
        MipsCpu.runMode = 0;
        // Where the store would land if the address were masked without a window check. The mask
        // keeps the index within the 32 MB block for any row: 0x02000000 gives 0 and 0xFFFFFFFF
        // gives 0x1FFFFFF. The offset is sign-extended first, so -16 subtracts.
        const uint32_t folded = uint32_t(c.base + uint64_t(int64_t(c.offset))) & 0x1FFFFFF;
        const Printed p = store({0xAB, 0xCD}, DT_B, c.base, c.offset);
        EXPECT_EQ(p.served, c.store.where == RAM ? 1 : 0);
        if (c.store.where == RAM) {
            EXPECT_EQ(MipsMemory[c.store.offset], 0xAB);
            EXPECT_EQ(MipsCpu.runMode, 0);
            EXPECT_TRUE(p.pane.empty());
            // Many rows share offset 0x100000, and refused rows expect zero at their folded
            // offset, so the byte must not outlive its row.
            MipsMemory[c.store.offset] = 0;
        } else {
            EXPECT_EQ(p.pane, Lines{c.store.message});
            EXPECT_EQ(MipsCpu.runMode, 1);
            EXPECT_EQ(MipsMemory[folded], 0) << "a refused store changed RAM";
        }
        EXPECT_EQ(p.out, "");
    }
}

TEST_F(GuestMemory, LoadsFollowTheAddressMap) {
    for (const auto& c : mapCases) {
        SCOPED_TRACE(c.what);
        MipsCpu.runMode = 0;
        if (c.load.where != REFUSED) blockOf(c.load.where)[c.load.offset] = 0x5A;
        // Both halves start with a pattern. A byte load replaces the whole low half, giving
        // exactly 0x5A, and keeps the high half. As 0x5A has its top bit clear, this does not tell
        // zero extension from sign extension.
        Quad q{0x1111111111111111, 0x2222222222222222};
        const Printed p = load(&q, DT_B, c.base, c.offset);
        EXPECT_EQ(p.served, c.load.where != REFUSED ? 1 : 0);
        EXPECT_TRUE(p.pane.empty());
        if (c.load.where != REFUSED) {
            EXPECT_EQ(q.lo, 0x5Au);
            EXPECT_EQ(q.hi, 0x2222222222222222u);
            EXPECT_EQ(MipsCpu.runMode, 0);
            EXPECT_EQ(p.out, "");
            // Takes the planted byte away again, so a later row cannot pass by finding it.
            blockOf(c.load.where)[c.load.offset] = 0;
        } else {
            EXPECT_EQ(p.out, c.load.message);
            EXPECT_EQ(MipsCpu.runMode, 1);
            EXPECT_EQ(q.lo, 0x1111111111111111u);
            EXPECT_EQ(q.hi, 0x2222222222222222u);
        }
    }
}

TEST_F(GuestMemory, AliasesReachTheSameByte) {
    store({0x0102030405060708, 0}, DT_DW, 0x00100000);
    for (uint64_t alias : {0x80100000ull, 0x20100000ull, 0x30100000ull, 0x82100000ull}) {
        SCOPED_TRACE(alias);
        Quad q{0, 0};
        load(&q, DT_DW, alias);
        EXPECT_EQ(q.lo, 0x0102030405060708u);
    }
    // One check covers the store and the four loads: an accepted access does not reset runMode, so
    // a refusal anywhere above would still show as 1.
    EXPECT_EQ(MipsCpu.runMode, 0);
}

// Bytes are used on purpose: both areas refuse that width with a message of their own, which tells
// which area the address was routed to. The addresses are the first and last of the special area,
// and the first of the GS area and one near its end.
TEST_F(GuestMemory, SpecialAndGSWindowsRouteEveryAddressTheyHold) {
    // 0x1000FFFF belongs to the special area for both directions; its own
    // width check then refuses a byte.
    Printed p = store({1, 0}, DT_B, 0x1000FFFF);
    EXPECT_EQ(p.out, "MemSpecial:Write DataType Not Handled\n");
    EXPECT_TRUE(p.pane.empty());
    Quad q{7, 7};
    p = load(&q, DT_B, 0x1000FFFF);
    EXPECT_EQ(p.out, "MemSpecial:Read DataType Not Handled\n");
    EXPECT_EQ(q.lo, 7u);

    p = store({1, 0}, DT_B, 0x12001080);
    EXPECT_EQ(p.out, "MemGSArea:Write DataType Not Handled\n");
    p = load(&q, DT_B, 0x12000000);
    EXPECT_EQ(p.out, "MemGSArea:Read DataType Not Handled\n");
    p = load(&q, DT_B, 0x10000000);
    EXPECT_EQ(p.out, "MemSpecial:Read DataType Not Handled\n");
}

// Mode 2 is neither the 0 of the fixture nor the 1 of a refusal, so it shows that an accepted
// store keeps the mode instead of setting it. Address 0 lies below the RAM window and forces the
// refusal.
TEST_F(GuestMemory, RefusalPausesAndAcceptedAccessKeepsTheRunMode) {
    MipsCpu.runMode = 2;
    store({1, 0}, DT_W, 0x00100000);
    EXPECT_EQ(MipsCpu.runMode, 2);
    store({1, 0}, DT_W, 0x00000000);
    EXPECT_EQ(MipsCpu.runMode, 1);
}
