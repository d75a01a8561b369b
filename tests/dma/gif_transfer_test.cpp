// Channel 2 as the guest drives it: normal and chain transfers, what reaches
// the GS, and where guest-controlled addresses and counts are cut short.
#include "dma_fixture.h"

namespace {

// One hand-over a test expects. The bytes are not listed, because expectSent compares the recorded
// copy with main RAM itself.
struct Sent {
    uint64_t offset;
    uint32_t count;
};

// Checks number, order and contents of the recorded hand-overs. A wrong number ends this helper at
// once, so the loop never indexes past either list, but the calling test still goes on to its
// other checks.
void expectSent(const std::vector<Sent>& want) {
    ASSERT_EQ(gifHandOvers.size(), want.size());
    for (size_t i = 0; i < want.size(); i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(gifHandOvers[i].offset, want[i].offset);
        EXPECT_EQ(gifHandOvers[i].count, want[i].count);
        // The copy was taken at the hand-over and is compared with main RAM as it stands now, so
        // call this before anything overwrites the quadwords that were sent.
        EXPECT_EQ(0, memcmp(gifHandOvers[i].bytes.data(), MipsMemory + want[i].offset, 16ull * want[i].count))
            << "the GS must read the quadwords where they lie in main RAM";
    }
}

class GifTransfer : public DmaTest {};

}  // namespace

// The cases share one SetUp, so registers and counters carry over from one to the next, and each
// case stores its own address and count.
TEST_F(GifTransfer, NormalTransfers) {
    const struct {
        const char* what;
        uint64_t madr, qwc;
        // A cut count is the room left up to 0x2000000: from 0x1FFFFC0 that is 0x40 bytes, 4
        // quadwords; from 0x1000000 it is 0x1000000 bytes, 0x100000 quadwords.
        std::vector<Sent> sent;
        const char* log;   // nullptr: no line
    } cases[] = {
        {"four quadwords in place", 0x00200000, 4, {{0x200000, 4}}, nullptr},
        {"only the low 32 bits of QWC count", 0x00200000, 0x100000002, {{0x200000, 2}}, nullptr},
        {"an address beyond main RAM sends nothing and says so", 0x20200000, 4, {},
         "DMA:GIF block at 20200000 (QWC 4) is outside main RAM, not sent"},
        {"so does one just past the end", 0x02000000, 1, {},
         "DMA:GIF block at 02000000 (QWC 1) is outside main RAM, not sent"},
        {"and one beyond 32 bits", 0xFFFFFFFF00000000, 2, {},
         "DMA:GIF block at ffffffff00000000 (QWC 2) is outside main RAM, not sent"},
        {"no quadwords from outside main RAM, nothing to say", 0x20200000, 0, {}, nullptr},
        {"the low four address bits are ignored", 0x0020000C, 1, {{0x200000, 1}}, nullptr},
        {"no quadwords, nothing sent", 0x00200000, 0, {}, nullptr},
        {"data past the end of main RAM is cut", 0x01FFFFC0, 8, {{0x1FFFFC0, 4}},
         "DMA:GIF block at 01ffffc0 (QWC 8) cut at the end of main RAM: 4 sent"},
        {"a count near 2^32 is cut too", 0x01000000, 0xFFFFFFFF, {{0x1000000, 0x100000}},
         "DMA:GIF block at 01000000 (QWC 4294967295) cut at the end of main RAM: 1048576 sent"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        gifHandOvers.clear();
        // Each quadword gets its own pattern, from 0x1111... with high half 0 up to 0x8888... with
        // high half 7, so data copied from the wrong quadword cannot match.
        for (uint64_t i = 0; i < 8; i++) putQuad(0x200000 + 16 * i, 0x1111111111111111 * (i + 1), i);
        // SetUp does not reset this counter, so only its growth can be checked.
        const uint64_t countBefore = nb_dma_transfert;
        // Doubleword stores, because some cases need bits above 31: a count of 0x100000002 stored
        // as a word would already have lost the part that must be ignored.
        store(0x1000A010, c.madr, DT_DW);
        store(0x1000A020, c.qwc, DT_DW);
        // The start comes last, since the transfer runs inside this store: bit 0x100 starts it and
        // the remaining 0x001 is what the register reads back afterwards.
        const Printed p = store(0x1000A000, 0x101);
        expectSent(c.sent);
        if (c.log) EXPECT_EQ(p.log, std::vector<std::string>{c.log});
        else EXPECT_TRUE(p.log.empty());
        EXPECT_EQ(p.out, "");
        EXPECT_EQ(load(0x1000A000), 0x1u) << "the guest reads the start bit clear";
        EXPECT_EQ(DmaState.dmaChannel[2].chcr, 0x1u);
        EXPECT_EQ(nb_dma_transfert, countBefore + 1);
    }
    // One start for each of the ten cases, including those that sent nothing; SetUp cleared this
    // count.
    EXPECT_EQ(DmaState.dmaTransferCount, 10u);
}

TEST_F(GifTransfer, OnlyNormalAndChainModesMoveData) {
    const struct { uint64_t chcr; const char* trace; } cases[] = {
        {0x145, "GSgifTransfer Not Handled : 45 \n"},   // chain with tag transfer
        {0x100, "GSgifTransfer Not Handled : 00 \n"},   // to memory
        {0x1C1, "GSgifTransfer Not Handled : c1 \n"},   // tag interrupt enabled
    };
    // A valid address and a count of 1, so that an empty record below is due to the mode and not
    // to an empty transfer.
    store(0x1000A010, 0x200000);
    store(0x1000A020, 1);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.chcr);
        debug_dma = 0;
        // Each mode is started twice: silent with the trace off, then with the trace on, where the
        // message shows the low byte of the value, 45 for 0x145.
        EXPECT_EQ(store(0x1000A000, c.chcr).out, "");
        debug_dma = 1;
        const std::string out = store(0x1000A000, c.chcr).out;
        // A search instead of an exact match, because the traced store also prints its own
        // register line.
        EXPECT_NE(out.find(c.trace), std::string::npos) << out;
        EXPECT_EQ(load(0x1000A000), c.chcr & ~0x100u);
    }
    EXPECT_TRUE(gifHandOvers.empty());
    EXPECT_EQ(DmaState.dmaTransferCount, 6u) << "every start counts, even one that moves nothing";
}

TEST_F(GifTransfer, StoresWithoutTheStartBitOnlyKeepTheRegister) {
    store(0x1000A010, 0x200000);
    store(0x1000A020, 1);
    // The same value as a normal start, 0x101, but without bit 0x100.
    store(0x1000A000, 0x01);
    EXPECT_TRUE(gifHandOvers.empty());
    EXPECT_EQ(DmaState.dmaTransferCount, 0u);
    EXPECT_EQ(DmaState.dmaChannel[2].chcr, 0x01u);
}

// Chains are laid out from quadword 0x300000 on: `quads` lists (offset, lo)
// pairs written before the start.
TEST_F(GifTransfer, ChainWalks) {
    struct Quadword { uint64_t at, lo; };
    const struct {
        const char* what;
        uint64_t tadr;
        // In the first case the tag at 0x300000 has 2 quadwords of data from 0x300010, so the next
        // tag is at 0x300030; its 3 quadwords end at 0x300070, where a zero quadword (id 0, count
        // 0) stops the walk.
        std::vector<Quadword> quads;
        std::vector<Sent> sent;
        std::string out;
        std::vector<std::string> log;
    } cases[] = {
        {"two cnt tags then a zero quadword", 0x300000,
         {{0x300000, tag(1, 2)}, {0x300030, tag(1, 3)}, {0x300070, 0}},
         {{0x300010, 2}, {0x300040, 3}}, "", {}},
        {"an end tag's data is not sent", 0x300000,
         {{0x300000, tag(1, 2)}, {0x300030, tag(7, 2)}},
         {{0x300010, 2}}, "DMA TRANSFERT TAG MODE end NI\n", {}},
        {"next", 0x300000, {{0x300000, tag(2, 1)}}, {}, "DMA TRANSFERT TAG MODE next NI\n", {}},
        {"ref", 0x300000, {{0x300000, tag(3, 1)}}, {}, "DMA TRANSFERT TAG MODE ref NI\n", {}},
        {"refs", 0x300000, {{0x300000, tag(4, 1)}}, {}, "DMA TRANSFERT TAG MODE refs NI\n", {}},
        {"call", 0x300000, {{0x300000, tag(5, 1)}}, {}, "DMA TRANSFERT TAG MODE call NI\n", {}},
        {"ret", 0x300000, {{0x300000, tag(6, 1)}}, {}, "DMA TRANSFERT TAG MODE ret NI\n", {}},
        {"refe takes its data from the address field and ends", 0x300000,
         {{0x300000, tag(1, 1)}, {0x300020, tag(0, 2, 0x400000)}, {0x300030, tag(1, 5)}},
         {{0x300010, 1}, {0x400000, 2}}, "", {}},
        {"tag bits 16-27, 31 and 63 play no part", 0x300000,
         {{0x300000, tag(1, 1) | 0x8FFF0000u | 0x8000000000000000u}, {0x300020, 0}},
         {{0x300010, 1}}, "", {}},
        {"refe data outside main RAM", 0x300000, {{0x300000, tag(0, 2, 0x12000000)}}, {}, "",
         {"DMA:GIF block at 12000000 (QWC 2) is outside main RAM, not sent"}},
        {"cnt data running past the end of main RAM", 0x1FFFFE0, {{0x1FFFFE0, tag(1, 4)}},
         {{0x1FFFFF0, 1}}, "", {"DMA:GIF block at 01fffff0 (QWC 4) cut at the end of main RAM: 1 sent"}},
        {"next tag past the end of main RAM", 0x1FFFFC0, {{0x1FFFFC0, tag(1, 3)}},
         {{0x1FFFFD0, 3}}, "", {"DMA:chain ended: next tag at 02000000 is past main RAM"}},
        {"a chain through an uncached alias reads its tag but not its data", 0x20300000,
         {{0x300000, tag(1, 1)}}, {}, "", {"DMA:GIF block at 20300010 (QWC 1) is outside main RAM, not sent"}},
        {"a tag address the map refuses ends the walk", 0x00000100, {{0x100, tag(1, 1)}}, {},
         "Mem:Read:NEED SPECIAL HANDLE ADD :  100\n", {"DMA:chain ended: tag at 00000100 cannot be read"}},
        {"a tag in the DMA registers themselves", 0x1000A000, {}, {}, "MemSpecial:Read DataType Not Handled\n",
         {"DMA:chain ended: tag at 1000a000 cannot be read"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        gifHandOvers.clear();
        MipsCpu.runMode = 0;
        // The high half is filled with a nonzero value to show that it has no effect on the walk,
        // not even in the zero quadword that ends a chain.
        for (const auto& q : c.quads) putQuad(q.at, q.lo, 0xDEADBEEF);
        store(0x1000A030, c.tadr);
        const Printed p = store(0x1000A000, 0x105);
        expectSent(c.sent);
        EXPECT_EQ(p.out, c.out);
        EXPECT_EQ(p.log, c.log);
        EXPECT_EQ(load(0x1000A000), 0x5u);
        // Main RAM is shared by the cases, so stale tags could lengthen a later chain. Clear them
        // only after expectSent has compared the data.
        for (const auto& q : c.quads) putQuad(q.at, 0, 0);
    }
}

// A chain of empty cnt tags only moves forward: filling the top megabyte of
// main RAM with them makes the longest walk the guest can build from there.
TEST_F(GifTransfer, AChainOfEmptyTagsEndsAtTheEndOfMainRam) {
    // With a count of 0 the next tag is the very next quadword, so the walk passes 0x100000 / 16 =
    // 65536 tags before it leaves main RAM.
    for (uint64_t at = 0x1F00000; at < MAIN_RAM_SIZE; at += 16) putQuad(at, tag(1, 0));
    store(0x1000A030, 0x1F00000);
    const Printed p = store(0x1000A000, 0x105);
    EXPECT_EQ(gifHandOvers.size(), 0u);
    EXPECT_EQ(p.log, std::vector<std::string>{"DMA:chain ended: next tag at 02000000 is past main RAM"});
}

TEST_F(GifTransfer, TracesOfTransfers) {
    debug_dma = 1;
    // The trace lines begin with this program counter.
    MipsCpu.pc = 0x00100abc;
    store(0x1000A010, 0x200000);
    store(0x1000A020, 3);
    std::string out = store(0x1000A000, 0x101).out;
    EXPECT_EQ(out,
              "00100abc:DMA Acces ( write ): 0x1000a000 h: DmaChannel2_CHCRT = 101\n"
              "GSgifTransfer 101 : Add:0000000000200000 size:3\n");

    // Bits 16-27 are set to show that the raw tag is traced whole, as 1fff0002, while id and size
    // come out as 1 and 2. The address is traced too, although a cnt tag takes its data from
    // behind itself.
    putQuad(0x300000, tag(1, 2, 0xABCDE0) | 0x0FFF0000u, 0);
    // The end tag follows the first tag and its 2 quadwords: 0x300000 + 16 + 32 = 0x300030.
    putQuad(0x300030, tag(7, 0), 0);
    store(0x1000A030, 0x300000);
    out = store(0x1000A000, 0x105).out;
    EXPECT_EQ(out,
              "00100abc:DMA Acces ( write ): 0x1000a000 h: DmaChannel2_CHCRT = 105\n"
              "GSgifTransfer 105 : Add:0000000000300000 \n"
              "1-TAG:abcde01fff0002\n"
              "1-id/flag: 0x01 - size:0002 - Addr:0x00abcde0\n"
              "1-Trs_Add: 00300000\n"
              "1-TAG:70000000\n"
              "1-id/flag: 0x07 - size:0000 - Addr:0x00000000\n"
              "1-Trs_Add: 00300030\n"
              "DMA TRANSFERT TAG MODE end NI\n");
}
