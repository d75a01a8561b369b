// Channel 2 (GIF): normal transfers and the chain walk. The GS module reads the
// quadwords where they lie in main RAM; nothing is copied.
//
// The guest controls every address and count here, so each block is cut at
// the end of main RAM and the walk only ever moves forward through it: a cnt
// tag's successor lies at least one quadword after it, hence every chain ends
// within main RAM's size in quadwords.
#include <cstdio>
#include "dma/dma_gif.h"
#include "dma/dma_host.h"
#include "dma/dma_state.h"
#include "memory/r5900_memory.h"

namespace {

using ull = unsigned long long;

constexpr uint64_t QUADWORD = 16;

// The controller's address registers hold quadword addresses: the low four
// bits are ignored, which also keeps the words the GS reads aligned.
uint64_t quadwordAligned(uint64_t address) { return address & ~(QUADWORD - 1); }

// Hands `count` quadwords from main-RAM offset `at` to the GS. What lies past
// the end of main RAM is not handed over, and the log says so; returns
// whether the whole block went.
bool handOver(uint64_t at, uint64_t count) {
    at = quadwordAligned(at);
    const uint64_t inside = at < MAIN_RAM_SIZE ? (MAIN_RAM_SIZE - at) / QUADWORD : 0;
    const uint64_t n = count < inside ? count : inside;
    if (n > 0 && MipsMemory) dmaGifSink(reinterpret_cast<uint32_t*>(MipsMemory + at), uint32_t(n));
    if (n == count) return true;
    char line[128];
    if (n == 0)
        snprintf(line, sizeof line, "DMA:GIF block at %8.8llx (QWC %llu) is outside main RAM, not sent", ull(at),
                 ull(count));
    else
        snprintf(line, sizeof line, "DMA:GIF block at %8.8llx (QWC %llu) cut at the end of main RAM: %llu sent",
                 ull(at), ull(count), ull(n));
    DmaLog(line);
    return false;
}

void normalTransfer(const DmaChannelRegs& c2) {
    const uint32_t qwc = uint32_t(c2.qwc);
    if (DmaTraceOn()) printf("GSgifTransfer 101 : Add:%16.16llx size:%ld\n", ull(c2.madr), long(qwc));
    handOver(c2.madr, qwc);
}

void tagNotImplemented(uint32_t id) {
    static constexpr const char* lines[8] = {
        nullptr,
        nullptr,
        "DMA TRANSFERT TAG MODE next NI\n",
        "DMA TRANSFERT TAG MODE ref NI\n",
        "DMA TRANSFERT TAG MODE refs NI\n",
        "DMA TRANSFERT TAG MODE call NI\n",
        "DMA TRANSFERT TAG MODE ret NI\n",
        "DMA TRANSFERT TAG MODE end NI\n",
    };
    printf("%s", lines[id & 7]);
}

void chainTransfer(const DmaChannelRegs& c2) {
    if (DmaTraceOn()) printf("GSgifTransfer 105 : Add:%16.16llx \n", ull(c2.tadr));
    uint64_t t = quadwordAligned(uint32_t(c2.tadr));
    for (;;) {
        // Read through the address map like any guest access, which pauses
        // the CPU on an address it refuses.
        Quad tag{0, 0};
        if (!MipsMemoryRead(&tag, DT_DQ, t, 0)) {
            char line[80];
            snprintf(line, sizeof line, "DMA:chain ended: tag at %8.8llx cannot be read", ull(t));
            DmaLog(line);
            return;
        }
        const uint32_t qwc = uint32_t(tag.lo & 0xFFFF);
        const uint32_t id = uint32_t(tag.lo >> 28) & 7;
        const uint32_t addr = uint32_t(tag.lo >> 32) & 0x7FFFFFFF;
        if (DmaTraceOn()) {
            printf("1-TAG:%8.8llx\n", ull(tag.lo));
            printf("1-id/flag: 0x%2.2x - size:%4.4d - Addr:0x%8.8lx\n", id, int(qwc), (unsigned long)addr);
            printf("1-Trs_Add: %8.8lx\n", (unsigned long)t);
        }
        if (id == 1) {  // cnt: the data follows the tag, the next tag follows the data
            const uint64_t data = t + QUADWORD;
            if (!handOver(data, qwc)) return;
            t = data + QUADWORD * qwc;
            if (t + QUADWORD > MAIN_RAM_SIZE) {
                char line[96];
                snprintf(line, sizeof line, "DMA:chain ended: next tag at %8.8llx is past main RAM",
                         ull(t));
                DmaLog(line);
                return;
            }
            continue;
        }
        // refe: the data lies at the tag's address field; the walk ends.
        if (id == 0) {
            if (qwc > 0) handOver(addr, qwc);
            return;
        }
        tagNotImplemented(id);
        return;
    }
}

}  // namespace

void DmaTransferChannel2() {
    const DmaChannelRegs& c2 = DmaState.dmaChannel[2];
    const uint64_t mode = c2.chcr & 0xFF;
    if (mode == 0x01) normalTransfer(c2);
    else if (mode == 0x05) chainTransfer(c2);
    else if (DmaTraceOn()) printf("GSgifTransfer Not Handled : %2.2llx \n", ull(mode));
}
