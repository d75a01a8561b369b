// Privileged registers: stores through GSwrite32/GSwrite64 and the loads.
#include "gs_fixture.h"

TEST_F(Gs, PmodeChoosesTheCircuitShown) {
    // Base field 3 puts circuit 2 at word 3 * 2048 = 6144 while circuit 1 stays at word 0, so dBuf
    // alone tells which circuit is shown.
    GSwrite64(0x12000090, 3 | 10 << 9, 0);      // DISPFB2
    for (uint32_t v : {0u, 2u, 0xfffffffeu}) {
        SCOPED_TRACE(v);
        // Going back to circuit 1 first means the checks can pass only if the store of v itself
        // makes the switch.
        GSwrite32(0x12000000, 1);
        GSwrite32(0x12000000, v);
        EXPECT_EQ(pmode, 1) << "EN1 clear shows circuit 2 whatever EN2 says";
        EXPECT_EQ(gsdspfb, &_gsdspfb[1]);
        EXPECT_EQ(gsmode, &_gsmode[1]);
        EXPECT_EQ(dBuf, vRamUL + 3 * 2048);
    }
    GSwrite64(0x12000000, 1, 0);
    // pmode holds the index of the shown circuit, 0 or 1, not the stored value.
    EXPECT_EQ(pmode, 0);
    EXPECT_EQ(dBuf, vRamUL);
}

TEST_F(Gs, DisplayFrameBuffers) {
    const uint32_t low = 0x1ff | 10 << 9 | 2 << 15;
    GSwrite64(0x12000070, low, 100 | 200 << 11);
    EXPECT_EQ(_gsdspfb[0].fbp, 0x1ff * 2048);
    EXPECT_EQ(_gsdspfb[0].fbw, 640);
    // Whole rows of 640 words that fit in local memory: 0x100000 / 640 = 1638.4, cut to 1638.
    EXPECT_EQ(_gsdspfb[0].fbh, 1638);
    EXPECT_EQ(_gsdspfb[0].psm, 2);
    EXPECT_EQ(_gsdspfb[0].dbx, 100);
    EXPECT_EQ(_gsdspfb[0].dby, 200);
    EXPECT_EQ(dBuf, vRamUL + 0x1ff * 2048) << "the shown circuit's buffer follows the store";

    GSwrite32(0x12000070, low);
    EXPECT_EQ(_gsdspfb[0].dbx, 0) << "a 32-bit store clears DBX and DBY";
    EXPECT_EQ(_gsdspfb[0].dby, 0);

    GSwrite32(0x12000090, 0);
    EXPECT_EQ(_gsdspfb[1].fbw, 0);
    // A zero width must not be divided by; the height is then the full 0x100000 words.
    EXPECT_EQ(_gsdspfb[1].fbh, 0x100000);
}

struct DisplayCase {
    const char* what;
    uint32_t smode2;
    uint32_t magh, magv, dw, dh;
    int32_t w, h;
};

TEST_F(Gs, DisplayRectangleArithmetic) {
    const DisplayCase cases[] = {
        {"MAGH 3 divides the width by 4", 0, 3, 0, 2559, 479, 640, 480},
        {"MAGV 1 divides the height by 2", 0, 0, 1, 639, 447, 640, 224},
        {"interlaced frame mode halves the height", 3, 3, 0, 2559, 479, 640, 240},
        {"interlace without frame mode keeps it", 1, 3, 0, 2559, 479, 640, 480},
        {"frame mode without interlace keeps it", 2, 3, 0, 2559, 479, 640, 480},
        {"largest fields", 0, 15, 3, 4095, 2047, 256, 512},
    };
    for (const DisplayCase& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(GSinit(), 0);
        GSwrite64(0x12000020, c.smode2, 0);
        // The low word holds the magnifications, the high word the sizes less one: MAGH 3 with DW
        // 2559 gives 2560 / 4 = 640.
        GSwrite64(0x120000a0, c.magh << 23 | c.magv << 27, c.dw | c.dh << 12);
        EXPECT_EQ(magh, int32_t(c.magh + 1));
        EXPECT_EQ(magv, int32_t(c.magv + 1));
        EXPECT_EQ(_gsmode[1].w, c.w);
        EXPECT_EQ(_gsmode[1].h, c.h);
        EXPECT_EQ(_gsmode[1].x, 0);
        EXPECT_EQ(_gsmode[1].y, 0);
        EXPECT_EQ(_gsmode[0].w, 640) << "the other circuit keeps its start size";
    }
}

TEST_F(Gs, ThirtyTwoBitStoresToSmode2AndDisplayDoNothing) {
    GSwrite32(0x12000020, 3);
    EXPECT_EQ(smode2.intEnable, 0);
    EXPECT_EQ(smode2.ffmd, 0);
    // Were this store decoded, its missing high word would count as DW and DH 0 and shrink the
    // start size of 640 x 480.
    GSwrite32(0x12000080, 3 << 23);
    EXPECT_EQ(_gsmode[0].w, 640);
    EXPECT_EQ(_gsmode[0].h, 480);
    GSwrite64(0x12000020, 0xf, 0);
    EXPECT_EQ(smode2.intEnable, 1);
    EXPECT_EQ(smode2.ffmd, 1);
    EXPECT_EQ(smode2.dpms, 3);
}

TEST_F(Gs, Reads) {
    EXPECT_EQ(GSread32(0x12001000), 8u);
    EXPECT_EQ(GSread64(0x12001000), 8u);
    EXPECT_EQ(GSread32(0x12000400), 0u);
    // Bit 13 alternates from one 64-bit read to the next, so the order of these reads matters.
    EXPECT_EQ(GSread64(0x12000400), 0x2000u);
    EXPECT_EQ(GSread64(0x12000400), 0u);
    EXPECT_EQ(GSread64(0x12000400), 0x2000u);
    GSwrite64(0x12000000, 1, 0);
    EXPECT_EQ(GSread64(0x12000000), 0u);
    EXPECT_EQ(GSread32(0x12000070), 0u);
}
