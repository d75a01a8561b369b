// The services record before any shell fills it in: every slot can be called
// and does nothing harmful, so lower layers may call them unconditionally.
#include <gtest/gtest.h>
#include "memory/r5900_memory.h"
#include "memory/services.h"
#include "support/capture.h"

TEST(Services, TheDefaultsCanAllBeCalled) {
    ServicesReset();
    testing::internal::CaptureStdout();
    Services.log("a line nobody reads");
    Services.traceOpcode("00100000: nop");
    Services.registerLine(0, "r0 : 0000000000000000");
    Services.fpuRegisterLine(31, "fp31 : 0.0");
    Services.pauseForAccess(0x10);
    Services.videoChanged();
    Services.memoryReleased();
    Services.releaseMainScreen();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
    Services.setInstructionCount(5);
    Services.setElfPath("x.elf");
    EXPECT_EQ(Services.cpuPc(), 0u);
    EXPECT_EQ(Services.instructionCount(), 0u);
    EXPECT_FALSE(Services.videoHidden());
    EXPECT_FALSE(Services.frameUnseen());
    // A refused access through the dispatcher is answered by its result alone.
    ASSERT_TRUE(MipsMemoryAlloc());
    Quad q{7, 7};
    testing::internal::CaptureStdout();
    EXPECT_EQ(MipsMemoryRead(&q, DT_W, 0x10, 0), 0);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(q.lo, 7u);
    FreeAllMemory();
    SetUpTestPanes();   // the shell's services again, for the tests after this one
}
