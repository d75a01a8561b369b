// libFuzzer target: random stores into the DMA register block and random tag
// chains in main RAM. Whatever they say, every block channel 2 hands over lies
// inside main RAM and starts on a quadword, and every start ends.
//
// Input: one byte choosing where the chain memory lies, two bytes giving its
// length, that many bytes copied there, then operations of one kind byte and
// its operands, to the end of the input.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include "dma/dma.h"
#include "dma/dma_state.h"
#include "memory/device_routes.h"
#include "memory/emulator_flags.h"
#include "memory/r5900_memory.h"
#include "memory/services.h"
#include "tests/support/fuzz_quiet_output.h"

namespace {

// Chain memory in the middle of main RAM, at its very end, and where a tag or
// block overruns the end by a few quadwords.
constexpr uint32_t kBases[] = {0x00100000, 0x00800000, 0x01FFF000, 0x01FFFF00, 0x01FFFFF0, 0x01FFFFF8};
constexpr uint32_t kOffsets[] = {0xA000, 0xA010, 0xA020, 0xA030, 0xA040, 0xA050, 0xA080,
                                 0xC000, 0xC010, 0xC020, 0xE000, 0xE010};
constexpr dataType kWidths[] = {DT_W, DT_DW, DT_B, DT_HW, DT_DQ};

struct Reader {
    const uint8_t* p;
    size_t left;
    uint64_t take(int bytes) {
        uint64_t v = 0;
        for (int i = 0; i < bytes && left > 0; i++, left--) v |= uint64_t(*p++) << (8 * i);
        return v;
    }
};

void checkHandOver(uint32_t* data, uint32_t count) {
    const uint8_t* p = reinterpret_cast<const uint8_t*>(data);
    if (p < MipsMemory || p + 16ull * count > MipsMemory + MAIN_RAM_SIZE) abort();
    if (reinterpret_cast<uintptr_t>(p) % 16 != 0) abort();
    if (count == 0) return;
    // The first and last words of the block, where ASan would see an overrun.
    volatile uint32_t first = data[0], last = data[4ull * count - 1];
    (void)first;
    (void)last;
}

// Log lines are read to their end, so an unterminated one shows as an overread.
void readLine(const char* text) {
    volatile size_t n = strlen(text);
    (void)n;
}
uint64_t noPc() { return 0x00100000; }
uint64_t noCount() { return 0; }

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzCloseStandardOutput();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = MipsMemoryAlloc() && MipsSpecialAreaMemoryAlloc();
    if (!ready) return 0;
    Services.log = readLine;
    Services.cpuPc = noPc;
    Services.instructionCount = noCount;
    MipsDeviceRoutes.dmaStored = DmaRegisterStored;
    MipsDeviceRoutes.dmaLoaded = DmaRegisterLoaded;
    dmaGifSink = checkHandOver;
    DmaState = DmaStateRecord{};

    Reader in{data, size};
    const uint32_t base = kBases[in.take(1) % (sizeof kBases / sizeof kBases[0])];
    const uint32_t length = uint32_t(std::min<uint64_t>(in.take(2), MAIN_RAM_SIZE - base));
    const uint32_t copied = uint32_t(std::min<uint64_t>(length, in.left));
    memcpy(MipsMemory + base, in.p, copied);
    in.p += copied;
    in.left -= copied;

    while (in.left > 0) {
        const uint8_t kind = uint8_t(in.take(1));
        debug_dma = (kind >> 7) & 1;   // the traces too must format what they are given
        uint64_t address, value;
        dataType width = DT_W;
        switch (kind & 3) {
        case 0:   // a register of the table, its value near the chain memory or anything
            address = 0x10000000 | kOffsets[in.take(1) % (sizeof kOffsets / sizeof kOffsets[0])];
            value = in.take(4);
            if (kind & 4) value = base + (value & 0xFFFF);
            break;
        case 1:   // a start of channel 2 or 5, in any mode
            address = (kind & 4) ? 0x1000C000 : 0x1000A000;
            value = in.take(2) | 0x100;
            break;
        case 2:   // any offset of the block, at any width
            address = 0x10008000 | (in.take(2) & 0x7FFF);
            value = in.take(8);
            width = kWidths[(kind >> 2) % (sizeof kWidths / sizeof kWidths[0])];
            break;
        default: {   // a load, traced at the next update
            Quad q{0, 0};
            MipsMemoryRead(&q, DT_W, 0x10000000 | kOffsets[in.take(1) % 12], 0);
            DmaUpdate();
            continue;
        }
        }
        MipsMemoryWrite(Quad{value, 0}, width, address, 0);
    }
    memset(MipsMemory + base, 0, copied);
    debug_dma = 0;
    return 0;
}
