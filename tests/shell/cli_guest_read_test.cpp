/*
 * Checks how guest addresses are turned into bytes for memory dumps. MipsLocate maps an address to
 * an area, an offset and the number of consecutive bytes left, ZolvCheckGuestRange accepts or
 * refuses a whole range, and ZolvWriteGuestRange puts out a range that passed. The tests reach the
 * global block pointers either through FakeBlocks or through the real allocators, and the last one
 * compares the single-byte reader with the interpreter's load dispatcher.
 */
#include <gtest/gtest.h>
#include <vector>
#include "cpu/r5900.h"
#include "memory/address_map.h"
#include "memory/r5900_memory.h"
#include "shell/zolv_guest_read.h"

namespace {

// Small stand-in blocks with a recognisable byte at each end of every area.
struct FakeBlocks {
    std::vector<uint8_t> ram = std::vector<uint8_t>(MAIN_RAM_SIZE);
    std::vector<uint8_t> special = std::vector<uint8_t>(SPECIAL_AREA_SIZE);
    std::vector<uint8_t> bios = std::vector<uint8_t>(BIOS_AREA_SIZE);
    // The pointers found on entry. The blocks are globals shared with other tests, so they are put
    // back afterwards.
    uint8_t* saved[3];
    FakeBlocks() {
        saved[0] = MipsMemory;
        saved[1] = SpecialAreaMemory;
        saved[2] = BiosMemory;
        MipsMemory = ram.data();
        SpecialAreaMemory = special.data();
        BiosMemory = bios.data();
    }
    ~FakeBlocks() {
        MipsMemory = saved[0];
        SpecialAreaMemory = saved[1];
        BiosMemory = saved[2];
    }
};

}  // namespace

// Main RAM is reachable from 0x00100000 to 0x01FFFFFF, and kernel addresses fold onto it by their
// low 25 bits: 0x82100000 gives 0x100000, while 0x82000000 gives 0, which lies in the unreachable
// first megabyte.
TEST(CliGuestRead, AddressesLandWhereLoadsLand) {
    struct Case { uint32_t address; GuestArea area; uint32_t offset; };
    const Case cases[] = {
        {0x00100000, GuestArea::MainRam, 0x100000},
        {0x000FFFFF, GuestArea::Unmapped, 0},
        {0x01FFFFFF, GuestArea::MainRam, 0x1FFFFFF},
        {0x02000000, GuestArea::Unmapped, 0},
        {0x20100004, GuestArea::MainRam, 0x100004},
        {0x30100008, GuestArea::MainRam, 0x100008},
        {0x80100000, GuestArea::MainRam, 0x100000},
        {0x82100000, GuestArea::MainRam, 0x100000},
        {0x82000000, GuestArea::Unmapped, 0},      // folds to 0
        {0x80000000, GuestArea::Unmapped, 0},
        {0xA0100000, GuestArea::Unmapped, 0},      // uncached segment is not folded
        {0x10000000, GuestArea::SpecialArea, 0},
        {0x1000FFFF, GuestArea::SpecialArea, 0xFFFF},
        {0x10010000, GuestArea::Unmapped, 0},
        {0x12001080, GuestArea::GSRegisters, 0},
        {0x12001088, GuestArea::Unmapped, 0},
        {0x1FC00000, GuestArea::Bios, 0},
        {0x9FC00010, GuestArea::Bios, 0x10},       // BIOS wins over the kernel fold
        {0xBFFFFFFF, GuestArea::Bios, 0x3FFFFF},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.address);
        const GuestLocation t = MipsLocate(c.address, GuestAccess::Load);
        EXPECT_EQ(int(t.area), int(c.area));
        // For unmapped addresses and GS registers the table's offset is only a filler, so it is
        // not compared.
        if (c.area != GuestArea::Unmapped && c.area != GuestArea::GSRegisters) {
            EXPECT_EQ(t.offset, c.offset);
        }
    }
}

// The bytes a range check passes and the writer puts out.
std::vector<uint8_t> readRange(uint32_t address, uint32_t length, std::string& why, bool& ok) {
    // An empty result is ambiguous: a refused range and a range of length 0 both give no bytes.
    // Callers have to look at ok to tell them apart.
    ok = ZolvCheckGuestRange(address, length, why);
    if (!ok) return {};
    FILE* f = tmpfile();
    EXPECT_TRUE(ZolvWriteGuestRange(address, length, f));
    std::vector<uint8_t> bytes;
    rewind(f);
    // The character is kept as an int so that a 0xFF byte is not taken for EOF.
    for (int c; (c = fgetc(f)) != EOF;) bytes.push_back(uint8_t(c));
    fclose(f);
    return bytes;
}

// A run is the distance to the end of the block or fold: 0x00100000 has 0x02000000 - 0x00100000 =
// 0x1F00000 bytes left, and 0x81FFFFFF has 1. The access kind matters at 0x9FFFFFFE, because only
// loads see the BIOS there; a store falls through to the kernel fold of RAM.
TEST(CliGuestRead, RunsEndWhereTheirBlockStopsBeingConsecutive) {
    struct Case { uint32_t address; GuestAccess access; uint32_t run; };
    const Case cases[] = {
        {0x00100000, GuestAccess::Load, 0x1F00000},
        {0x81FFFFFF, GuestAccess::Load, 1},
        {0x82100000, GuestAccess::Load, 0x1F00000},   // a fold of the kernel segment
        {0x20100000, GuestAccess::Store, 0x1F00000},
        {0x1000FFF0, GuestAccess::Load, 0x10},
        {0x9FFFFFFE, GuestAccess::Load, 2},             // the BIOS, for loads
        {0x9FFFFFFE, GuestAccess::Store, 2},            // RAM's last bytes, for stores
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.address);
        EXPECT_EQ(MipsLocate(c.address, c.access).runBytes, c.run);
    }
}

TEST(CliGuestRead, RangeComesFromTheBlocksAcrossAliases) {
    FakeBlocks blocks;
    for (int i = 0; i < 8; ++i) blocks.ram[0x100000 + i] = uint8_t(0xA0 + i);
    blocks.bios[0x3FFFFF] = 0x5B;
    blocks.special[0x8000] = 0x77;

    blocks.ram[0x1FFFFFF] = 0x3C;
    std::string why;
    bool ok = false;
    EXPECT_EQ(readRange(0x80100000, 8, why, ok), (std::vector<uint8_t>{0xA0, 0xA1, 0xA2, 0xA3, 0xA4, 0xA5, 0xA6, 0xA7}));
    EXPECT_TRUE(ok) << why;
    // 0x30100006 is another alias of RAM offset 0x100006, so the range starts at the seventh
    // marked byte, 0xA6.
    EXPECT_EQ(readRange(0x30100006, 2, why, ok), (std::vector<uint8_t>{0xA6, 0xA7}));
    EXPECT_EQ(readRange(0xBFFFFFFF, 1, why, ok), std::vector<uint8_t>{0x5B});
    EXPECT_EQ(readRange(0x10008000, 1, why, ok), std::vector<uint8_t>{0x77});
    // The last byte of a later fold of the kernel segment; the next one folds
    // onto the unreachable first megabyte.
    EXPECT_EQ(readRange(0x83FFFFFF, 1, why, ok), std::vector<uint8_t>{0x3C});
    // The first byte is readable and the second, 0x84000000, is not; nothing is returned, and the
    // message names the byte that failed, not the start of the range.
    EXPECT_TRUE(readRange(0x83FFFFFF, 2, why, ok).empty());
    EXPECT_FALSE(ok);
    EXPECT_NE(why.find("0x84000000"), std::string::npos) << why;
    EXPECT_TRUE(readRange(0x00100000, 0, why, ok).empty());
    // ok was false after the refusal above, so this also proves that an empty range sets it to
    // true.
    EXPECT_TRUE(ok);
}

// The message names the first byte that cannot be read: 0x01FFFFFC plus 4 is 0x02000000. In the
// last row address plus length wraps to 0 in 32 bits, and the range must still be refused.
TEST(CliGuestRead, ARangeWithOneUnreadableByteIsRefusedWhole) {
    FakeBlocks blocks;
    struct Case { uint32_t address; uint32_t length; const char* names; };
    const Case cases[] = {
        {0x01FFFFFC, 8, "0x02000000"},       // runs off the end of main RAM
        {0x000FFFFF, 2, "0x000fffff"},       // starts in the unreachable first megabyte
        {0x12000000, 4, "GS privileged register"},
        {0xFFFFFFFF, 1, "0xffffffff"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.names);
        std::string why;
        EXPECT_FALSE(ZolvCheckGuestRange(c.address, c.length, why));
        EXPECT_NE(why.find(c.names), std::string::npos) << why;
    }
}

TEST(CliGuestRead, MemoryNotYetAllocatedIsNotRead) {
    uint8_t* saved = MipsMemory;
    // A null block pointer must lead to a refusal in both the range check and the byte reader,
    // with no attempt to follow it.
    MipsMemory = nullptr;
    std::string why;
    EXPECT_FALSE(ZolvCheckGuestRange(0x00100000, 4, why));
    EXPECT_NE(why.find("not been allocated"), std::string::npos) << why;
    uint8_t b = 0;
    EXPECT_FALSE(ZolvReadGuestByte(0x00100000, b));
    MipsMemory = saved;
}

// The dump reader must agree with the interpreter's own loads: where a load
// gets a byte, the reader gets the same byte, and where a load is refused,
// so is the reader.
TEST(CliGuestRead, AgreesWithTheLoadDispatcher) {
    ASSERT_TRUE(MipsMemoryAlloc());
    ASSERT_TRUE(MipsSpecialAreaMemoryAlloc());
    ASSERT_TRUE(MipsGSAreaMemoryAlloc());
    ASSERT_TRUE(MipsBiosMemoryAlloc());
    // Each block gets its own pattern, so a byte from the wrong block or offset differs. RAM
    // offset 0x100003 holds 3 * 7 + 1 = 22, and BIOS offset 5 holds 0xF0 - 5 = 0xEB.
    for (uint32_t i = 0; i < 64; ++i) {
        MipsMemory[0x100000 + i] = uint8_t(i * 7 + 1);
        MipsMemory[0x1FFFFC0 + i] = uint8_t(i ^ 0x5A);
        SpecialAreaMemory[0x7FE0 + i] = uint8_t(i + 0x80);
        BiosMemory[i] = uint8_t(0xF0 - i);
    }
    struct Case { uint32_t address; dataType width; };
    // Special-area rows load a word because that area refuses bytes; the low byte of the word is
    // the one at the address. GS registers have no row: the dispatcher serves them, but the dump
    // reader refuses them.
    const Case cases[] = {
        {0x00100003, DT_B}, {0x20100010, DT_B}, {0x3010003F, DT_B}, {0x80100020, DT_B},
        {0x81FFFFFF, DT_B}, {0x01FFFFFF, DT_B}, {0x02000000, DT_B}, {0x000FFFFF, DT_B},
        {0x82000004, DT_B}, {0xA0100000, DT_B}, {0x1FC00005, DT_B}, {0xBFC0000A, DT_B},
        {0x9FC00001, DT_B}, {0x10007FF0, DT_W}, {0x10010000, DT_W}, {0xFFFFFFF0, DT_B},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.address);
        Quad q{0xDEADBEEFDEADBEEFull, 0};
        const bool loaded = MipsMemoryRead(&q, c.width, c.address, 0) == 1;
        uint8_t b = 0;
        const bool read = ZolvReadGuestByte(c.address, b);
        // Both sides must agree on refusals too; the values are compared only when both succeeded.
        EXPECT_EQ(read, loaded);
        if (loaded && read) {
            EXPECT_EQ(b, uint8_t(q.lo));
        }
    }
    FreeAllMemory();
}
