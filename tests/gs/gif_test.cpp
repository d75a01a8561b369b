// GIF packets: tags, PACKED and REGLIST data, and the parser's position
// across calls.
#include "gs_fixture.h"

namespace {

// Each test builds a packet quadword by quadword with Packet, hands it to the parser through send
// or the GSgifTransfer entry points, and then checks the module's globals or the vertices DrawLog
// recorded. Many packets end with an A+D write to FRAME_1 or FOGCOL: that value arrives only if
// the parser consumed exactly the data before it and read the next quadword as a tag. The parser
// keeps its position between calls, so tests that run several packets from a clean start call
// GSinit in between, and clear vRam themselves where they compare it.
constexpr uint32_t PACKED = 0, REGLIST = 1, IMAGE = 2;

// Everything the parser and the registers it writes can change, compared
// whole.
struct GsState {
    std::vector<uint8_t> bytes;

    // Appends the raw bytes of the object, so it suits plain data only; a pointer would be
    // compared by its address, not by what it points to.
    template <typename T>
    void add(const T& v) {
        const uint8_t* p = reinterpret_cast<const uint8_t*>(&v);
        bytes.insert(bytes.end(), p, p + sizeof v);
    }
    // Only the globals named here and the first 0x10000 bytes of vRam are compared. Another global
    // the parser can change has to be added here before the split test can notice a difference in
    // it.
    static GsState take() {
        GsState s;
        s.add(gsvertex); s.add(primC); s.add(rgba); s.add(_prim); s.add(prac);
        s.add(_tex0); s.add(_clamp); s.add(_gsfb); s.add(_zbuf); s.add(_offset);
        s.add(_scissor); s.add(_test); s.add(fogf); s.add(srcbuf); s.add(dstbuf);
        s.add(trxpos); s.add(imageW); s.add(imageH); s.add(imageX); s.add(imageY);
        s.add(imageTransfer); s.add(gifMode); s.add(gtag); s.add(regn);
        s.bytes.insert(s.bytes.end(), vRam, vRam + 0x10000);
        return s;
    }
};

}  // namespace

TEST_F(Gs, PackedTagWithNloopZeroConsumesOnlyItself) {
    Packet p;
    p.tag({0, 0, 0, 0, PACKED, 1, 0xe});
    // 0x4c is FRAME_1: base 7 in units of 2048 words gives fbp 14336, and bit 16 sets a width of
    // one 64-pixel unit.
    p.adTag(1).ad(0x4c, 7 | 1 << 16);
    send(p);
    EXPECT_EQ(_gsfb[0].fbp, 7 * 2048) << "the quadword after the empty tag was read as a tag";
    EXPECT_EQ(gifMode, GIF_TAG);
}

TEST_F(Gs, PackedTagWithNregZeroUsesSixteenDescriptors) {
    Packet p;
    // NREG 0 stands for 16, so one loop takes 16 quadwords. The 15 FOGCOL writes leave the last
    // value, 14, and the sixteenth quadword has to be FRAME_1 data; a parser that stopped earlier
    // would take it for a tag.
    p.tag({1, 0, 0, 0, PACKED, 0, 0xeeeeeeeeeeeeeeeeull});
    for (uint32_t i = 0; i < 15; i++) p.ad(0x3d, i);      // FOGCOL
    p.ad(0x4c, 3);
    send(p);
    EXPECT_EQ(fogcol, 14);
    EXPECT_EQ(_gsfb[0].fbp, 3 * 2048);
    EXPECT_EQ(gifMode, GIF_TAG);
}

// Tags whose descriptors are all A+D are read a register a quadword; only the
// first NREG descriptors count for that, whatever the others hold.
TEST_F(Gs, PackedAdBesideOtherDescriptors) {
    // Descriptors are read from the lowest four bits up: 0x1e is A+D (e) first, then RGBAQ (1).
    // With NREG 1 the 1 above it must be ignored, so rgba stays 0.
    const struct { const char* what; uint32_t nreg; uint64_t regs; uint32_t fogcol, rgba; } cases[] = {
        {"A+D then RGBAQ", 2, 0x1e, 5, 0x04030201},
        {"A+D alone, RGBAQ unused above it", 1, 0x1e, 5, 0},
        {"two A+D then RGBAQ", 3, 0x1ee, 6, 0x04030201},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Without a restart the colour written by the first case would still be there in the
        // second, which expects 0.
        ASSERT_EQ(GSinit(), 0);
        Packet p;
        p.tag({1, 0, 0, 0, PACKED, c.nreg, c.regs});
        p.ad(0x3d, 5);
        if (c.nreg == 3) p.ad(0x3d, 6);
        // Packed RGBAQ has one component in each 32-bit word, so 1, 2, 3, 4 become 0x04030201 with
        // R in the low byte.
        if (c.nreg > 1) p.quad(1, 2, 3, 4);
        p.adTag(1).ad(0x4c, 3);
        send(p);
        EXPECT_EQ(fogcol, int32_t(c.fogcol));
        EXPECT_EQ(rgba, c.rgba);
        EXPECT_EQ(_gsfb[0].fbp, 3 * 2048) << "the next tag read as a tag";
        EXPECT_EQ(gifMode, GIF_TAG);
    }
}

// A run of A+D quadwords, whose vertex registers are decoded in the parser's
// own loop, leaves the module as the same writes through GSwrite do.
TEST_F(Gs, AnAdRunWritesWhatGSwriteWrites) {
    // FRAME_1 at base 0 and 64 pixels wide, SCISSOR_1 covering x 0-63 and y 0-31, then PRIM as a
    // Gouraud triangle strip.
    std::vector<std::pair<uint32_t, uint64_t>> writes = {
        {0x4c, 1 << 16}, {0x40, uint64_t(63) << 16 | uint64_t(31) << 48}, {0x00, 4 | 1 << 3}};
    for (uint32_t i = 0; i < 7; i++) {
        // The multiplication binds before the mask, so the colour is cut to 24 bits and alpha is
        // 0. The high word 0x3f800000 is Q = 1.0.
        writes.push_back({0x01, 0x3f80000000000000 | (0x00102030u * (i + 1) & 0x00ffffff)});
        // Coordinates have four fraction bits, hence the shifts. The fifth vertex goes to XYZ3
        // (0x0d), which queues without drawing, so the run covers both kinds of vertex write.
        writes.push_back({i == 4 ? 0x0du : 0x05u, uint64_t((i * 7) % 40) << 4 | uint64_t((i * 5) % 30) << 20 | uint64_t(i) << 32});
    }
    writes.push_back({0x00, 3});
    for (uint32_t i = 0; i < 3; i++)
        writes.push_back({0x05, uint64_t(20 + 9 * i) << 4 | uint64_t(3 + 11 * (i % 2)) << 20 | uint64_t(0x1000 + i) << 32});
    // Local memory, the queue and the registers: all but the parser's fields.
    const auto taken = [] {
        // gifMode, gtag and regn are left out because direct register writes do not go through the
        // parser, so those fields may rightly differ between the two runs.
        GsState s;
        s.add(gsvertex); s.add(primC); s.add(rgba); s.add(_prim); s.add(_gsfb); s.add(_scissor);
        s.bytes.insert(s.bytes.end(), vRam, vRam + 0x10000);
        return s.bytes;
    };
    for (const auto& [reg, value] : writes) writeReg(reg, value);
    const std::vector<uint8_t> direct = taken();

    ASSERT_EQ(GSinit(), 0);
    // Cleared by hand so that pixels left by the direct writes cannot make the second run match.
    std::memset(vRam, 0, VRAM_BYTES);
    const std::vector<uint8_t> empty = taken();
    Packet p;
    p.adTag(uint32_t(writes.size()));
    for (const auto& [reg, value] : writes) p.ad(reg, value);
    send(p);
    // Guards against an empty success: if neither run changed anything, the comparison below would
    // pass as well.
    EXPECT_FALSE(direct == empty);
    EXPECT_TRUE(taken() == direct);
}

TEST_F(Gs, PackedLoopsRunThroughTheDescriptorList) {
    recordDraws();
    writeReg(0x00, 0);                           // points
    Packet p;
    // Two loops of RGBAQ, XYZ2.
    p.tag({2, 1, 0, 0, PACKED, 2, 0x51});
    // Only the low 8 bits of a component count: 0x144 gives alpha 0x44. Positions are shifted by
    // 4, so 5 << 4 is pixel 5.
    p.quad(0x11, 0x22, 0x33, 0x144).quad(5 << 4, 6 << 4, 9, 0);
    p.quad(0x01, 0x02, 0x03, 0x04).quad(7 << 4, 8 << 4, 10, 0);
    send(p);
    ASSERT_EQ(DrawLog::calls().size(), 2u);
    EXPECT_EQ(DrawLog::calls()[0][0].rgba, 0x44332211u);
    EXPECT_EQ(DrawLog::calls()[0][0].x, 5);
    EXPECT_EQ(DrawLog::calls()[0][0].y, 6);
    EXPECT_EQ(DrawLog::calls()[0][0].z, 9u);
    EXPECT_EQ(DrawLog::calls()[1][0].rgba, 0x04030201u);
    EXPECT_EQ(DrawLog::calls()[1][0].x, 7);
}

TEST_F(Gs, PackedDescriptorsBuildTheirRegisterValues) {
    recordDraws();
    writeReg(0x00, 0);
    Packet p;
    // Read from the low end, the digits 3, 6, 8, a, 4, 5, c, d name the registers in the order of
    // the quadwords below. Stray high bits in several of them check that each field is masked.
    p.tag({1, 0, 0, 0, PACKED, 8, 0xdc54a863ull});
    p.quad(0xfff1234, 0xf4321, 0, 0);                     // UV
    // The base is 0xc0 | 0x50 = 0xd0, which times 64 is word 13312. The upper two words are filler
    // that must not reach the register.
    p.quad(0x00c0 | 5 << 4, 0, 0x1234, 0x5678);           // TEX0_1
    p.quad(3, 0, 0, 0);                                   // CLAMP_1
    p.quad(0, 0, 0, 0x5a << 4);                           // FOG
    // Z lies four bits up in the third word: 0x1234567 << 4 keeps only bits 4-27, giving 0x234567.
    // Y 0xabcd loses its four fraction bits and becomes 0xabc.
    p.quad(0xffff0000 | 12 << 4, 0x0000abcd, 0x1234567 << 4, 0x7f << 4);  // XYZF2
    p.quad(1 << 4, 2 << 4, 0xdeadbeef, 0);                // XYZ2
    p.quad(3 << 4, 4 << 4, 0x10, 0x33 << 4);              // XYZF3
    p.quad(5 << 4, 6 << 4, 0x20, 0);                      // XYZ3
    send(p);
    EXPECT_EQ(gsvertex[0].u, 0x123);
    EXPECT_EQ(gsvertex[0].v, (0x4321 >> 4) & 0x7ff);
    EXPECT_EQ(_tex0[0].tbp0, (0x00c0 | 5 << 4) * 64) << "PACKED TEX0 takes the low 64 bits";
    EXPECT_EQ(_clamp[0].wms, 3);
    EXPECT_EQ(fogf, 0x5a);
    ASSERT_EQ(DrawLog::calls().size(), 2u) << "XYZF3 and XYZ3 queue without drawing";
    const Vertex& f2 = DrawLog::calls()[0][0];
    EXPECT_EQ(f2.x, 12);
    EXPECT_EQ(f2.y, 0xabc);
    EXPECT_EQ(f2.z, 0x234567u) << "24 bits of Z from bits 68-91";
    EXPECT_EQ(f2.f, 0x7f);
    EXPECT_EQ(DrawLog::calls()[1][0].z, 0xdeadbeefu);
    EXPECT_EQ(gsvertex[0].x, 5) << "the last vertex written";
    EXPECT_EQ(gsvertex[0].z, 0x20u);
}

TEST_F(Gs, PackedStThenRgbaqKeepsTheQOfSt) {
    writeReg(0x01, 0x40400000'01020304ull);      // Q = 3.0, colour set earlier
    Packet p;
    p.tag({1, 0, 0, 0, PACKED, 2, 0x12});
    p.quad(0x3f000000, 0x3e800000, 0x40000000, 0);  // ST: S 0.5, T 0.25, Q 2.0
    p.quad(0xaa, 0xbb, 0xcc, 0xdd);                 // RGBAQ
    // Cleared behind the module's back, so that the old colour can reappear only if the ST write
    // sets it again from the vertex slot.
    rgba = 0;
    // Sends just the tag and the ST quadword, so that the effect of ST can be seen before RGBAQ
    // overwrites the colour.
    GSgifTransfer(p.data(), 2);
    EXPECT_EQ(gsvertex[0].s, 0.5f);
    EXPECT_EQ(gsvertex[0].t, 0.25f);
    EXPECT_EQ(gsvertex[0].q, 2.0f) << "ST carries Q in the packed form";
    EXPECT_EQ(rgba, 0x01020304u) << "and sets the current colour again from the slot";
    // data() counts 32-bit words, four to a quadword, so + 8 is the RGBAQ quadword. The parser
    // continues in the middle of the loop.
    GSgifTransfer(p.data() + 8, 1);
    EXPECT_EQ(gsvertex[0].q, 2.0f) << "RGBAQ keeps the slot's Q";
    EXPECT_EQ(rgba, 0xddccbbaau);
}

TEST_F(Gs, PackedXyz2WithAdcQueuesWithoutDrawing) {
    recordDraws();
    writeReg(0x00, 4);                           // triangle strip
    Packet p;
    p.tag({5, 0, 0, 0, PACKED, 1, 0x5});
    // Bit 15 of the fourth word is ADC. It is set on vertex 2 only, so triangle 0-1-2 is not
    // drawn, but the vertex stays in the strip for the next two.
    for (uint32_t i = 0; i < 5; i++) p.quad((10 + i) << 4, 0, i, i == 2 ? 1u << 15 : 0u);
    send(p);
    // Vertices 0, 1, 2 (no kick), 3, 4: triangles 1-2-3 and 2-3-4.
    ASSERT_EQ(DrawLog::calls().size(), 2u);
    EXPECT_EQ(DrawLog::calls()[0][0].x, 11);
    EXPECT_EQ(DrawLog::calls()[0][2].x, 13);
    EXPECT_EQ(DrawLog::calls()[1][2].x, 14);
}

TEST_F(Gs, PreWritesThePrimitiveOfThePackedTag) {
    Packet p;
    // NLOOP is 0, so PRE must take effect even though no data follows. The value is a sprite with
    // texturing, and bit 9 selects the second context, which moves gsfb to _gsfb[1].
    p.tag({0, 0, 1, 6 | 1 << 4 | 1 << 9, PACKED, 1, 0xe});
    send(p);
    EXPECT_EQ(_prim[0].type, 6);
    EXPECT_EQ(_prim[0].tme, 1);
    EXPECT_EQ(gsfb, &_gsfb[1]);
    Packet r;
    r.tag({0, 0, 1, 3, REGLIST, 1, 0});
    send(r);
    EXPECT_EQ(_prim[0].type, 6) << "PRE is for PACKED tags only";
}

TEST_F(Gs, ReglistHighHalfAfterTheLastValueIsPadding) {
    // NLOOP 1, NREG 3: RGBAQ, UV, RGBAQ in two quadwords, the last half padding.
    Packet p;
    // REGLIST packs two 64-bit values into a quadword. Three values fill one and a half, and 0x99
    // is the half left over; written as another RGBAQ it would replace 0x33.
    p.tag({1, 0, 0, 0, REGLIST, 3, 0x131});
    p.quad64(0x11, 5 << 4).quad64(0x33, 0x99);
    p.adTag(1).ad(0x3d, 0x55);
    send(p);
    EXPECT_EQ(gsvertex[0].u, 5);
    EXPECT_EQ(rgba, 0x33u) << "the padding half is not written";
    EXPECT_EQ(fogcol, 0x55) << "and the quadword after it is a tag";
}

TEST_F(Gs, ReglistDescriptorsEAndFChangeNothing) {
    Packet p;
    // Two loops of two descriptors are four values, exactly two quadwords. They still have to be
    // consumed for the A+D tag after them to be read in its place.
    p.tag({2, 0, 0, 0, REGLIST, 2, 0xfe});
    p.quad64(0x4c | 1ull << 0, 0x4c).quad64(0x4c, 0x4c);
    p.adTag(1).ad(0x3d, 7);
    send(p);
    EXPECT_EQ(_gsfb[0].fbp, 0);
    EXPECT_EQ(fogcol, 7);
}

TEST_F(Gs, ImageTagAfterALocalCopyIsReadAsATagAgain) {
    writeReg(0x53, 2);
    ASSERT_EQ(imageTransfer, 2);
    Packet p;
    // NLOOP promises 4 quadwords, but with the transfer direction at 2 (local to local) no image
    // data is taken, and the next quadword is read as a tag.
    p.tag({4, 0, 0, 0, IMAGE, 0, 0});
    p.adTag(1).ad(0x3d, 0x77);
    send(p);
    EXPECT_EQ(imageTransfer, 0);
    EXPECT_EQ(fogcol, 0x77);
}

// A packet of every kind of data gives the same state whether it comes in one
// call or split in two at any quadword boundary, or one quadword per call.
TEST_F(Gs, APacketSplitAnywhereGivesTheSameState) {
    recordDraws();
    Packet p;
    p.adTag(5);
    p.ad(0x00, 4 | 1 << 3);                     // Gouraud triangle strip
    p.ad(0x4c, 1 | 1 << 16);
    p.ad(0x50, bitbltbuf(0, 0, 0, 0x40, 1, 0));
    p.ad(0x51, trxposValue(0, 0, 3, 1));
    p.ad(0x52, trxregValue(5, 3));
    p.tag({2, 0, 0, 0, PACKED, 3, 0x521});
    p.quad(0x40, 0x40, 0x40, 0x40).quad(0x3f000000, 0, 0x3f800000, 0).quad(16, 32, 7, 0);
    p.quad(1, 2, 3, 4).quad(0, 0, 0x40000000, 0).quad(48, 64, 8, 1 << 15);
    // Three loops of three are nine values, an odd number, so the tenth (0xdead) is padding. Some
    // cuts fall between the two quadwords of one loop.
    p.tag({3, 0, 0, 0, REGLIST, 3, 0x351});       // RGBAQ, XYZ2, UV
    p.quad64(0x12345678, 9).quad64(0x40, 0x00c0).quad64(0x55, 0x70).quad64(0x60, 0x90)
        .quad64(0x4c, 0xdead);
    // A+D only, in loops of three (cut anywhere inside a loop), and in loops
    // of two whose unused descriptors are not A+D.
    p.tag({2, 0, 0, 0, PACKED, 3, 0xeee});
    p.ad(0x01, 0x3f80000000102030).ad(0x05, 3 << 4 | 7 << 20).ad(0x3d, 0x11);
    p.ad(0x01, 0x3f80000000405060).ad(0x05, 9 << 4 | 2 << 20).ad(0x3d, 0x22);
    p.tag({2, 0, 0, 0, PACKED, 2, 0x5105ee});
    p.ad(0x01, 0x3f80000000708090).ad(0x05, 4 << 4 | 4 << 20).ad(0x3d, 0x33).ad(0x4c, 2 | 1 << 16);
    p.tag({3, 0, 0, 0, IMAGE, 0, 0});
    for (uint32_t i = 0; i < 12; i++) p.quad(i, i + 100, i + 200, i + 300);
    p.tag({0, 0, 0, 0, PACKED, 1, 0xe});
    p.tag({0, 1, 0, 0, REGLIST, 1, 0xe});

    GSgifTransfer(p.data(), p.quads());
    const GsState whole = GsState::take();
    const size_t draws = DrawLog::calls().size();
    ASSERT_GT(draws, 0u);

    // Every cut leaves at least one quadword on each side. Module, local memory and draw log are
    // reset each time, so a failure belongs to the cut named in the trace.
    for (uint32_t cut = 1; cut < p.quads(); cut++) {
        SCOPED_TRACE(cut);
        ASSERT_EQ(GSinit(), 0);
        std::memset(vRam, 0, VRAM_BYTES);
        DrawLog::calls().clear();
        GSgifTransfer(p.data(), cut);
        GSgifTransfer(p.data() + 4 * cut, p.quads() - cut);
        EXPECT_TRUE(GsState::take().bytes == whole.bytes);
        EXPECT_EQ(DrawLog::calls().size(), draws);
    }

    ASSERT_EQ(GSinit(), 0);
    std::memset(vRam, 0, VRAM_BYTES);
    for (uint32_t i = 0; i < p.quads(); i++) GSgifTransfer(p.data() + 4 * i, 1);
    EXPECT_TRUE(GsState::take().bytes == whole.bytes) << "one quadword per call";
    GSgifTransfer(p.data(), 0);
    EXPECT_TRUE(GsState::take().bytes == whole.bytes) << "an empty call changes nothing";
}

TEST_F(Gs, ADataBlockEndingMidTagWaitsForTheRest) {
    Packet p;
    // The tag announces three loops but only two quadwords follow, so one loop is still owed when
    // the call returns.
    p.adTag(3).ad(0x3d, 1).ad(0x3d, 2);
    send(p);
    EXPECT_EQ(gifMode, GIF_PACKED);
    EXPECT_EQ(gtag.nloop, 1);
    Packet rest;
    // The first quadword is the missing loop's data, not a tag, though it opens a new call.
    rest.ad(0x4c, 2).adTag(1).ad(0x3d, 3);
    send(rest);
    EXPECT_EQ(_gsfb[0].fbp, 2 * 2048);
    EXPECT_EQ(fogcol, 3);
}

TEST_F(Gs, Transfer2StopsAfterTheDataOfTheEndOfPacketTag) {
    Packet p;
    p.adTag(1).ad(0x3d, 1);
    p.tag({1, 0, 0, 0, REGLIST, 1, 0x0}).quad64(3, 0xffff);        // PRIM 3, padding
    p.adTag(1, 1).ad(0x3d, 2);
    p.adTag(1).ad(0x3d, 99);                     // after the end of the packet
    // No length is passed, so the end is found from the tags alone: the packet needs one with EOP
    // set. The data of that tag is still processed, hence fogcol 2 and not 99.
    GSgifTransfer2(p.data());
    EXPECT_EQ(fogcol, 2);
    EXPECT_EQ(_prim[0].type, 3);
    EXPECT_EQ(gtag.eop, 0);
    EXPECT_EQ(gifMode, GIF_TAG);
}
