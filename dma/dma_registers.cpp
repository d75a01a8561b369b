// The register block as the DMA controller decodes it: the pending accesses
// and their traces, the registers of channels 2 and 5, D_STAT, and channel 5's
// acknowledgement.
#include <cstdio>
#include "dma/dma.h"
#include "dma/dma_gif.h"
#include "dma/dma_host.h"
#include "dma/dma_state.h"
#include "memory/r5900_memory.h"

namespace {

using ull = unsigned long long;

constexpr uint64_t START_BIT = 0x100;
constexpr uint64_t D_STAT = 0xE010;

// Start bit cleared, and written back where the guest reads it, so that a
// program polling CHCR sees the transfer done.
void clearStartBit(DmaChannelRegs& channel, uint64_t regOffset) {
    channel.chcr &= 0xFFFFFEFFu;
    if (SpecialAreaMemory) MipsMemoryWriteW(SpecialAreaMemory, regOffset, channel.chcr);
}

void channel2Control(uint64_t value) {
    if (!(value & START_BIT)) return;
    DmaTransferChannel2();
    clearStartBit(DmaState.dmaChannel[2], 0xA000);
    DmaState.dmaTransferCount++;
    nb_dma_transfert++;
}

// SIF0 moves nothing here: its completion handler runs from sceSifSetDma.
void channel5Control(uint64_t value) {
    if (!(value & START_BIT)) return;
    DmaChannelRegs& c5 = DmaState.dmaChannel[5];
    if (c5.madr != 0) DmaPrintChannelInfo(5);
    clearStartBit(c5, 0xC000);
}

void interruptStatus(uint64_t value) {
    for (int k = 0; k < DMA_CHANNELS; k++) DmaState.dmacHandler[k].enabled = (value >> (16 + k)) & 1;
}

struct DmaRegisterRow {
    uint64_t regOffset;
    int channel;                          // -1: no channel register (D_STAT)
    uint64_t DmaChannelRegs::*field;
    const char* trace;
    void (*react)(uint64_t value);        // after the value is kept
};

constexpr DmaRegisterRow dmaRegisters[] = {
    {0xA000, 2, &DmaChannelRegs::chcr, "DmaChannel2_CHCRT = %llx\n", channel2Control},
    {0xA010, 2, &DmaChannelRegs::madr, "DmaChannel2_MADR = %llx\n", nullptr},
    {0xA020, 2, &DmaChannelRegs::qwc, "DmaChannel2_SIZE = %llx\n", nullptr},
    {0xA030, 2, &DmaChannelRegs::tadr, "DmaChannel2_TAG = %llx\n", nullptr},
    {0xA040, 2, &DmaChannelRegs::asr0, "DmaChannel2_ASR0 = %llx\n", nullptr},
    {0xA050, 2, &DmaChannelRegs::asr1, "DmaChannel2_ASR1 = %llx\n", nullptr},
    {0xA080, 2, &DmaChannelRegs::sadr, "DmaChannel2_SADR = %llx\n", nullptr},
    {0xC000, 5, &DmaChannelRegs::chcr, "DmaChannel5_CHCR = %llx\n", channel5Control},
    {0xC010, 5, &DmaChannelRegs::madr, "DmaChannel5_MADR = %llx\n", nullptr},
    {0xC020, 5, &DmaChannelRegs::qwc, "DmaChannel5_QWC = %llx\n", nullptr},
    {D_STAT, -1, nullptr, "DMAC Interrup Status = %llx\n", interruptStatus},
};

const DmaRegisterRow* findRegister(uint64_t regOffset) {
    for (const DmaRegisterRow& row : dmaRegisters)
        if (row.regOffset == regOffset) return &row;
    return nullptr;
}

void applyStore(const DmaRegAccess& store) {
    const bool trace = DmaTraceOn();
    if (trace)
        printf("%8.8llx:DMA Acces ( write ): 0x1000%4.4llx h: ", ull(DmaGuestPc()), ull(store.regOffset));
    const DmaRegisterRow* row = findRegister(store.regOffset);
    if (!row) {
        printf("DMA Adress Non-Impl.  1000%4llx h (i:%lld) \n", ull(store.regOffset),
               (long long)DmaGuestInstructionCount());
        return;
    }
    if (trace) printf(row->trace, ull(store.value));
    if (row->field) DmaState.dmaChannel[row->channel].*(row->field) = store.value;
    if (row->react) row->react(store.value);
}

}  // namespace

void DmaUpdate() {
    if (DmaState.lastDmaWrite.pending == 1) {
        // Cleared first: a transfer may lead back here (a GS write that
        // touches the DMA block), and the store must not be applied twice.
        DmaState.lastDmaWrite.pending = 0;
        applyStore(DmaState.lastDmaWrite);
    }
    if (DmaState.lastDmaRead.pending == 1) {
        if (DmaTraceOn())
            printf("%8.8llx:DMA Acces ( read  ):1000 %4llx h: %llx\n", ull(DmaGuestPc()),
                   ull(DmaState.lastDmaRead.regOffset), ull(DmaState.lastDmaRead.value));
        DmaState.lastDmaRead.pending = 0;
    }
}

void DmaPrintChannelInfo(uint8_t channel) {
    if (channel >= DMA_CHANNELS) return;
    const DmaChannelRegs& c = DmaState.dmaChannel[channel];
    // "\xB0" is the degree sign in Latin-1, as the log has always shown it.
    printf("\nDMA Channel n\xB0 %2.2d\n", int(channel));
    printf("Channel Control register: %llx\n", ull(c.chcr));
    printf("Memory address          : %llx\n", ull(c.madr));
    printf("Quadra-word counter     : %llx\n", ull(c.qwc));
    printf("Tag address             : %llx\n", ull(c.tadr));
    printf("Assembler Reserved 0    : %llx\n", ull(c.asr0));
    printf("Assembler Reserved 1    : %llx\n", ull(c.asr1));
    printf("???                     : %llx\n", ull(c.sadr));
}

void DmaRegisterStored(uint64_t regOffset, uint64_t value) {
    DmaState.lastDmaWrite = {1, regOffset, value};
    DmaUpdate();
}

void DmaRegisterLoaded(uint64_t regOffset, uint64_t value) { DmaState.lastDmaRead = {1, regOffset, value}; }
