// The shell connects the memory map's special areas to the real devices: a
// guest load of the GS CSR answers from the GS module, and a DMA start is
// handled by the DMA controller before the store returns.
#include <gtest/gtest.h>
#include "dma/dma_state.h"
#include "gs/gs.h"
#include "memory/device_routes.h"
#include "memory/r5900_memory.h"
#include "shell/zolv_devices.h"
#include "support/capture.h"

namespace {

uint64_t loadWord(uint32_t address) {
    Quad q{0, 0};
    MipsMemoryRead(&q, DT_W, address, 0);
    return q.lo;
}

TEST(Devices, ConnectingReachesTheGsModuleAndTheDmaController) {
    ASSERT_TRUE(AllocateGuestMemory());
    ASSERT_EQ(GSinit(), 0);
    DmaState = DmaStateRecord{};

    MipsDisconnectDevices();
    EXPECT_EQ(loadWord(0x12001000), 0u);
    MipsMemoryWrite(Quad{0x145, 0}, DT_W, 0x1000A000, 0);
    EXPECT_EQ(loadWord(0x1000A000), 0x145u);

    ZolvConnectDevices();
    EXPECT_EQ(loadWord(0x12001000), 8u) << "CSR as the GS module answers it";
    MipsMemoryWrite(Quad{0x145, 0}, DT_W, 0x1000A000, 0);
    EXPECT_EQ(loadWord(0x1000A000), 0x45u) << "the controller clears the start bit";
    EXPECT_EQ(DmaState.dmaTransferCount, 1u);

    MipsDisconnectDevices();
    FreeAllMemory();
}

}  // namespace
