// The register block as the DMA controller decodes it: which store lands in
// which register, the traces, D_STAT and channel 5's acknowledgement.
#include "dma_fixture.h"

namespace {
// Drives the register block through the fixture's store and load, then compares the printed text
// with the state left in DmaState. A store is decoded and reported at once, whereas a load leaves
// a pending record that the next DmaUpdate traces. The order of loads, updates and changes to
// debug_dma therefore decides what a later store prints. Expected trace lines begin with
// MipsCpu.pc, so some tests set it first.
class DmaRegisters : public DmaTest {};
}  // namespace

TEST_F(DmaRegisters, EachRegisterKeepsItsStoreAndTracesIt) {
    const struct {
        uint32_t address;
        int channel;
        // The pointer to member lets one loop check a different register for each row. The stored
        // value needs more than 32 bits, so a register that kept just the low word would hold
        // 56789abc and fail.
        uint64_t DmaChannelRegs::*field;
        const char* trace;
    } cases[] = {
        {0x1000A010, 2, &DmaChannelRegs::madr, "DmaChannel2_MADR = 123456789abc\n"},
        {0x1000A020, 2, &DmaChannelRegs::qwc, "DmaChannel2_SIZE = 123456789abc\n"},
        {0x1000A030, 2, &DmaChannelRegs::tadr, "DmaChannel2_TAG = 123456789abc\n"},
        {0x1000A040, 2, &DmaChannelRegs::asr0, "DmaChannel2_ASR0 = 123456789abc\n"},
        {0x1000A050, 2, &DmaChannelRegs::asr1, "DmaChannel2_ASR1 = 123456789abc\n"},
        {0x1000A080, 2, &DmaChannelRegs::sadr, "DmaChannel2_SADR = 123456789abc\n"},
        {0x1000C010, 5, &DmaChannelRegs::madr, "DmaChannel5_MADR = 123456789abc\n"},
        {0x1000C020, 5, &DmaChannelRegs::qwc, "DmaChannel5_QWC = 123456789abc\n"},
    };
    MipsCpu.pc = 0x0010beef;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.trace);
        // Clearing the state for each row lets the count below see this row's store alone. A store
        // that also reached a second register, or the same register of another channel, would make
        // it 2.
        DmaState = DmaStateRecord{};
        debug_dma = 0;
        EXPECT_EQ(store(c.address, 0x123456789abc, DT_DW).out, "");
        EXPECT_EQ(DmaState.dmaChannel[c.channel].*(c.field), 0x123456789abcu);
        int changed = 0;
        for (const auto& ch : DmaState.dmaChannel)
            for (auto f : {&DmaChannelRegs::chcr, &DmaChannelRegs::madr, &DmaChannelRegs::qwc,
                           &DmaChannelRegs::tadr, &DmaChannelRegs::asr0, &DmaChannelRegs::asr1,
                           &DmaChannelRegs::sadr})
                changed += ch.*f != 0;
        EXPECT_EQ(changed, 1) << "one store, one register";
        debug_dma = 1;
        char head[64];
        // The trace prints the address as a fixed 0x1000 followed by four hex digits, so
        // 0x1000A010 gives 0x1000a010. This works because the addresses in the table all have
        // 0x1000 as their upper half.
        snprintf(head, sizeof head, "0010beef:DMA Acces ( write ): 0x1000%4.4x h: ", c.address & 0xFFFF);
        EXPECT_EQ(store(c.address, 0x123456789abc, DT_DW).out, std::string(head) + c.trace);
    }
}

TEST_F(DmaRegisters, OtherOffsetsAreReportedWhateverTheTraceSwitch) {
    MipsCpu.pc = 0x00100010;
    MipsCpu.instructionCount = 4242;
    const struct { uint32_t address; const char* line; } cases[] = {
        {0x1000E000, "DMA Adress Non-Impl.  1000e000 h (i:4242) \n"},
        {0x1000A004, "DMA Adress Non-Impl.  1000a004 h (i:4242) \n"},
        {0x10008000, "DMA Adress Non-Impl.  10008000 h (i:4242) \n"},
        {0x1000B000, "DMA Adress Non-Impl.  1000b000 h (i:4242) \n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        debug_dma = 0;
        EXPECT_EQ(store(c.address, 0x77).out, c.line);
        debug_dma = 1;
        char head[64];
        snprintf(head, sizeof head, "00100010:DMA Acces ( write ): 0x1000%4.4x h: ", c.address & 0xFFFF);
        EXPECT_EQ(store(c.address, 0x77).out, std::string(head) + c.line);
        // The load comes last in the row because it may leave a read trace for the next update.
        // The next row's first store runs with the switch off, which keeps that trace out of the
        // compared text.
        EXPECT_EQ(load(c.address), 0x77u) << "the special area keeps the value";
    }
    // One of the addresses, 0x1000A004, lies right beside channel 2's control register at
    // 0x1000A000 and must not be taken for it.
    EXPECT_EQ(DmaState.dmaChannel[2].chcr, 0u);
}

TEST_F(DmaRegisters, LoadsAreTracedAtTheNextUpdate) {
    store(0x1000A010, 0x4000);
    debug_dma = 1;
    // There is one slot for a pending read, so the second load replaces the first and the trace
    // names a010 with its value 4000. Printing clears the slot, which is why a second update stays
    // silent.
    const Printed p = printedBy([] {
        load(0x1000A020);
        MipsCpu.pc = 0x00100444;   // the trace shows pc as DmaUpdate finds it
        load(0x1000A010);
    });
    EXPECT_EQ(p.out, "") << "a load alone does not run the controller";
    EXPECT_EQ(DmaState.lastDmaRead.pending, 1);
    EXPECT_EQ(printedBy(DmaUpdate).out, "00100444:DMA Acces ( read  ):1000 a010 h: 4000\n")
        << "only the latest load is traced";
    EXPECT_EQ(DmaState.lastDmaRead.pending, 0);
    EXPECT_EQ(printedBy(DmaUpdate).out, "");
}

TEST_F(DmaRegisters, InterruptStatusEnablesTheHandlersOfItsMaskBits) {
    // Bit 16 + k enables the handler of channel k: 0x00200000 is bit 21 and so channel 5. Each
    // store sets the flags afresh, and the row of zeros checks that channel 5 is switched off
    // again.
    const struct { uint64_t value; uint16_t enabled; } cases[] = {
        {0x00200000, 1u << 5},
        {0x00000000, 0},
        {0x03FF0000, 0x3FF},
        {0x0001FFFF, 1u << 0},          // status bits 0-15 enable nothing
        {0xFC000000, 0},                // bits above channel 9
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.value);
        store(0x1000E010, c.value);
        for (int k = 0; k < DMA_CHANNELS; k++) EXPECT_EQ(DmaState.dmacHandler[k].enabled, (c.enabled >> k) & 1) << k;
        EXPECT_EQ(load(0x1000E010), c.value) << "D_STAT holds what was written";
    }
    DmaUpdate();   // the last load's trace is behind us
    debug_dma = 1;
    // The pc in this line, 00100400, is not set in this test but comes with the fixture.
    EXPECT_EQ(store(0x1000E010, 0x200000).out,
              "00100400:DMA Acces ( write ): 0x1000e010 h: DMAC Interrup Status = 200000\n");
}

TEST_F(DmaRegisters, Channel5IsAcknowledgedWithoutMovingData) {
    // Bit 8, 0x100, is the start bit. It is cleared even when MADR is 0, but then no register
    // block is printed.
    EXPECT_EQ(store(0x1000C000, 0x100).out, "") << "no register block with MADR 0";
    EXPECT_EQ(load(0x1000C000), 0u);

    store(0x1000C010, 0x1234);
    store(0x1000C020, 8);
    // 0x185 without the start bit is 0x85, and both the memory area and the channel record must
    // show it. The block still prints 185, the value as stored. Nothing goes to the GIF and the
    // transfer count stays 0.
    const Printed p = store(0x1000C000, 0x185);
    EXPECT_EQ(p.out,
              "\nDMA Channel n\xB0 05\n"
              "Channel Control register: 185\n"
              "Memory address          : 1234\n"
              "Quadra-word counter     : 8\n"
              "Tag address             : 0\n"
              "Assembler Reserved 0    : 0\n"
              "Assembler Reserved 1    : 0\n"
              "???                     : 0\n");
    EXPECT_EQ(load(0x1000C000), 0x85u);
    EXPECT_EQ(DmaState.dmaChannel[5].chcr, 0x85u);
    EXPECT_TRUE(gifHandOvers.empty());
    EXPECT_EQ(DmaState.dmaTransferCount, 0u);

    EXPECT_EQ(store(0x1000C000, 0x85).out, "") << "without the start bit nothing is printed";
}

TEST_F(DmaRegisters, ChannelControlKeepsOnlyItsLowWordOnceStarted) {
    // The low word 0x00000101 loses its start bit and becomes 1. The write-back covers 32 bits, so
    // a 64-bit load finds the new low word beneath the FFFFFFFF of the original store.
    store(0x1000A000, 0xFFFFFFFF00000101, DT_DW);
    EXPECT_EQ(DmaState.dmaChannel[2].chcr, 0x1u);
    EXPECT_EQ(load(0x1000A000, DT_DW), 0xFFFFFFFF00000001u)
        << "the written-back word is the low one; the upper word of the store stays in the area";
}
