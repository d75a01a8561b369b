// The module's identity and its start state.
#include "gs_fixture.h"

// Checks what the module reports about itself, that GSinit restores the start state, and that
// entry points tolerate calls after GSshutdown. The last test uses no fixture because it needs a
// module that is shut down, and it starts the module again at its end.
TEST_F(Gs, ModuleIdentity) {
    EXPECT_EQ(PS2EgetLibType(), 1u);
    EXPECT_EQ(PS2EgetLibVersion(), 0x00010000u);
    EXPECT_STREQ(PS2EgetLibName(), "Rastel-sdl Driver");
    EXPECT_EQ(GStest(), 0);
}

TEST_F(Gs, StartState) {
    // Disturbs the state first; otherwise the checks would pass on what the fixture's own GSinit
    // left.
    writeReg(0x4c, 1 | 4 << 16);
    GSwrite64(0x12000000, 0, 0);
    gifMode = GIF_PACKED;
    ASSERT_EQ(GSinit(), 0);
    EXPECT_EQ(gifMode, GIF_TAG);
    EXPECT_EQ(_gsfb[0].fbw, 0) << "GSinit starts from cleared records";
    EXPECT_EQ(offset, &_offset[0]);
    EXPECT_EQ(zbuf, &_zbuf[0]);
    EXPECT_EQ(fBuf, vRamUL);
    for (int c = 0; c < 2; c++) {
        SCOPED_TRACE(c);
        EXPECT_EQ(_gsmode[c].w, 640);
        EXPECT_EQ(_gsmode[c].h, 480);
        EXPECT_EQ(_gsdspfb[c].fbw, 640);
        // 0x100000 words of local memory / 640 = 1638.4, cut to whole rows.
        EXPECT_EQ(_gsdspfb[c].fbh, 1638);
        EXPECT_EQ(_gsdspfb[c].fbp, 0);
    }
    EXPECT_EQ(pmode, 0);
    EXPECT_EQ(gsdspfb, &_gsdspfb[0]);
    EXPECT_EQ(dBuf, vRamUL);
    EXPECT_EQ(prac, 1);
    EXPECT_EQ(prim, &_prim[0]);
}

// Whatever an earlier start left in local memory, a new start begins from
// zeros, so that what is drawn after it depends on nothing before it.
TEST_F(Gs, EachStartClearsLocalMemory) {
    for (uint32_t at : {0u, 0x1234u, VRAM_WORDS - 1}) vRamUL[at] = 0xDEADBEEF;
    ASSERT_EQ(GSinit(), 0);
    size_t nonZero = 0;
    for (uint32_t i = 0; i < VRAM_WORDS; i++) nonZero += vRamUL[i] != 0;
    EXPECT_EQ(nonZero, 0u);
}

TEST(GsWithoutMemory, EntryPointsDoNothingBeforeStartUp) {
    GSshutdown();
    uint32_t tag[4] = {1, 0, 0, 0};
    GSgifTransfer(tag, 1);
    GSgifTransfer2(tag);
    GSwrite64(0x12000070, 1, 0);
    EXPECT_EQ(dBuf, nullptr);
    EXPECT_EQ(GSinit(), 0);
}
