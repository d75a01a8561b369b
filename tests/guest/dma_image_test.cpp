// A cross-compiled program sends an image through a DMA chain: after its run,
// GS local memory holds that image in the rectangle the program named, and
// nothing else in local memory changed.
#include <gtest/gtest.h>
#include <cstring>
#include <set>
#include "cpu/r5900.h"
#include "dma/dma_state.h"
#include "gs/gs.h"
#include "gs/gs_state.h"
#include "guest_programs.h"
#include "memory/r5900_memory.h"
#include "support/guest_runner.h"

namespace {

constexpr uint32_t kUntouched = 0x5A5A5A5A;

uint32_t ramWord(uint32_t address) {
    uint32_t w;
    memcpy(&w, MipsMemory + address, 4);
    return w;
}

class DmaImageProgram : public testing::Test {
protected:
    void TearDown() override { GuestUnload(); }
};

}  // namespace

TEST_F(DmaImageProgram, ImageSentByAChainLandsInLocalMemory) {
    ASSERT_EQ(GSinit(), 0);
    memset(vRam, 0x5A, VRAM_BYTES);
    const std::string elf = GuestElfPath("dma_image");
    uint32_t rectAt = 0, rectSize = 0, imageAt = 0, imageSize = 0;
    ASSERT_TRUE(GuestSymbol(elf.c_str(), "upload_rect", &rectAt, &rectSize));
    ASSERT_TRUE(GuestSymbol(elf.c_str(), "image", &imageAt, &imageSize));
    ASSERT_TRUE(GuestLoad(elf.c_str())) << elf;
    const uint64_t transfersBefore = nb_dma_transfert;

    GuestRun(5000000);
    ASSERT_EQ(MipsCpu.runMode, 1);
    ASSERT_EQ(MipsCpu.gpr[3].lo & 0xFF, 4u) << "the program ends on Exit";
    EXPECT_EQ(MipsCpu.gpr[4].lo, 0u) << "the program saw the start bit still set";
    EXPECT_EQ(nb_dma_transfert, transfersBefore + 1);

    const uint32_t base = ramWord(rectAt) * 64, width = ramWord(rectAt + 4) * 64;
    const uint32_t x0 = ramWord(rectAt + 8), y0 = ramWord(rectAt + 12);
    const uint32_t w = ramWord(rectAt + 16), h = ramWord(rectAt + 20);
    ASSERT_EQ(imageSize, 4 * w * h);

    // The sent image is worth comparing: every pixel differs from the others
    // and from what local memory held before.
    std::set<uint32_t> pixels;
    for (uint32_t i = 0; i < w * h; i++) pixels.insert(ramWord(imageAt + 4 * i));
    ASSERT_EQ(pixels.size(), w * h);
    ASSERT_EQ(pixels.count(kUntouched), 0u);

    // Every word of local memory: the rectangle's hold the image, the others
    // what they held before. The first wrong word is named.
    uint32_t changed = 0, wrong = 0;
    for (uint32_t i = 0; i < VRAM_WORDS; i++) {
        const uint32_t r = i - base, x = r % width, y = r / width;
        const bool inside = i >= base && x >= x0 && x < x0 + w && y >= y0 && y < y0 + h;
        const uint32_t want = inside ? ramWord(imageAt + 4 * ((y - y0) * w + (x - x0))) : kUntouched;
        if (vRamUL[i] != want && wrong++ == 0)
            ADD_FAILURE() << "local word " << i << " (" << x << ", " << y << "): " << std::hex << vRamUL[i]
                          << ", want " << want;
        changed += vRamUL[i] != kUntouched;
    }
    EXPECT_EQ(wrong, 0u);
    EXPECT_EQ(changed, w * h);
}
