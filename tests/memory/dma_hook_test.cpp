/*
 * Makes guest accesses to the DMA block and inspects the two records the kernel side keeps in
 * Ps2Bios. A store fills lastDmaWrite and has it handled before returning, while a load fills
 * lastDmaRead and leaves it pending. Tests first put recognisable values into the records, so an
 * untouched record can be told from a rewritten one.
 */
#include <cstring>
#include "kernel/ps2bios.h"
#include "memory_fixture.h"

// The DMA controller clears the pending flags it has handled, so a flag that
// is clear right after a store proves DmaUpdate ran inside that store.
TEST_F(GuestMemory, StoreIntoTheDmaBlockIsRecordedAndHandledBeforeItReturns) {
    // A read left pending from before: the turn started by the store must clear this flag as well
    // as its own.
    Ps2Bios.lastDmaRead = {1, 0xB000, 9};
    store({0x101, 0xFFFF}, DT_W, 0x1000A000);
    EXPECT_EQ(Ps2Bios.lastDmaWrite.regOffset, 0xA000u);
    EXPECT_EQ(Ps2Bios.lastDmaWrite.value, 0x101u);
    EXPECT_EQ(Ps2Bios.lastDmaWrite.pending, 0) << "DmaUpdate did not run during the store";
    EXPECT_EQ(Ps2Bios.lastDmaRead.pending, 0) << "DmaUpdate did not run during the store";
}

TEST_F(GuestMemory, DmaBlockStartsAt0x10008000) {
    const struct { const char* what; uint32_t address; bool reachesDma; } cases[] = {
        {"last plain word", 0x10007FFC, false},
        {"first DMA register word", 0x10008000, true},
        {"last word of the block", 0x1000FFFC, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Set to pending with a made-up offset. If the store stays outside the block, both
        // survive; if the controller ran, the flag would be 0 and the offset replaced.
        Ps2Bios.lastDmaWrite = {1, 0x1234, 0x5678};
        store({0xCAFE, 0}, DT_W, c.address);
        uint32_t stored;
        memcpy(&stored, SpecialAreaMemory + (c.address & 0xFFFF), 4);
        EXPECT_EQ(stored, 0xCAFEu);
        if (c.reachesDma) {
            EXPECT_EQ(Ps2Bios.lastDmaWrite.pending, 0);
            EXPECT_EQ(Ps2Bios.lastDmaWrite.regOffset, c.address & 0xFFFF);
            EXPECT_EQ(Ps2Bios.lastDmaWrite.value, 0xCAFEu);
        } else {
            EXPECT_EQ(Ps2Bios.lastDmaWrite.pending, 1);
            EXPECT_EQ(Ps2Bios.lastDmaWrite.regOffset, 0x1234u);
        }
    }
}

// The refusal stops the write to the area, shown by the intact 0x5C bytes, but not the record: it
// receives the full 64-bit value and is handled in the same call.
TEST_F(GuestMemory, RefusedWidthStillReachesTheDmaController) {
    memset(SpecialAreaMemory + 0xA010, 0x5C, 8);
    Ps2Bios.lastDmaWrite = {1, 0, 0};
    const Printed p = store({0x1122334455667788, 0}, DT_B, 0x1000A010);
    EXPECT_EQ(p.out, "MemSpecial:Write DataType Not Handled\n");
    EXPECT_EQ(MipsCpu.runMode, 1);
    EXPECT_EQ(0, memcmp(SpecialAreaMemory + 0xA010, "\x5C\x5C\x5C\x5C\x5C\x5C\x5C\x5C", 8));
    EXPECT_EQ(Ps2Bios.lastDmaWrite.regOffset, 0xA010u);
    EXPECT_EQ(Ps2Bios.lastDmaWrite.value, 0x1122334455667788u);
    EXPECT_EQ(Ps2Bios.lastDmaWrite.pending, 0);
}

TEST_F(GuestMemory, LoadFromTheDmaBlockIsRememberedForTheNextDmaTurn) {
    memcpy(SpecialAreaMemory + 0xA010, "\x01\x02\x03\x04\x05\x06\x07\x08", 8);
    // Marked pending by hand as a probe: a controller turn would clear it, so it must still be 1
    // after the load.
    Ps2Bios.lastDmaWrite = {1, 0x4444, 0};
    Quad q{0xAAAAAAAAAAAAAAAA, 0xBBBB};
    load(&q, DT_W, 0x1000A010);
    EXPECT_EQ(q.lo, 0x04030201u);
    EXPECT_EQ(Ps2Bios.lastDmaRead.pending, 1);
    EXPECT_EQ(Ps2Bios.lastDmaRead.regOffset, 0xA010u);
    EXPECT_EQ(Ps2Bios.lastDmaRead.value, 0x04030201u);
    EXPECT_EQ(Ps2Bios.lastDmaWrite.pending, 1) << "a load must not run the DMA controller";

    // A refused width records the destination as it stands, untouched.
    load(&q, DT_B, 0x1000A018);
    EXPECT_EQ(Ps2Bios.lastDmaRead.regOffset, 0xA018u);
    EXPECT_EQ(Ps2Bios.lastDmaRead.value, 0x04030201u);

    // Cleared and given offset 0x1111, so the load just below the block can be seen to leave the
    // record alone.
    Ps2Bios.lastDmaRead = {0, 0x1111, 0};
    load(&q, DT_W, 0x10007FF0);
    EXPECT_EQ(Ps2Bios.lastDmaRead.pending, 0);
    EXPECT_EQ(Ps2Bios.lastDmaRead.regOffset, 0x1111u);
}
