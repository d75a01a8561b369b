// General registers: each GSwrite decodes its value into the right record,
// with bases and widths scaled, derived heights, and the context re-selected.
#include <functional>
#include "gs_fixture.h"

namespace {

// One write and what it must leave behind: check takes nothing in and looks only at the global
// records, so it has to run straight after the write, before the next case resets them.
struct RegCase {
    const char* what;
    uint32_t reg;
    uint64_t value;
    std::function<void()> check;
};

// Copying the bytes gives the float with this bit pattern, where a cast would convert the number:
// 0x3f800000 becomes 1.0f.
float asFloat(uint32_t w) {
    float f;
    std::memcpy(&f, &w, 4);
    return f;
}

}  // namespace

TEST_F(Gs, RegisterWritesDecodeIntoTheirRecords) {
    const RegCase cases[] = {
        {"TEX0_2 fields, bases and width scaled by 64", 0x07,
         0x0123ull | 0x05ull << 14 | 0x13ull << 20 | 3ull << 26 | 5ull << 30 | 1ull << 34 |
             2ull << 35 | 0x21ull << 37 | 0xaull << 51 | 1ull << 55,
         [] {
             const Tex0Reg& t = _tex0[1];
             EXPECT_EQ(t.tbp0, 0x123 * 64);
             EXPECT_EQ(t.tbw, 5 * 64);
             EXPECT_EQ(t.psm, 0x13);
             EXPECT_EQ(t.tw, 8);
             // TH's four bits start at bit 30 and run into the high word: field 5 is bits 30 and
             // 32, so both halves of the register are needed to get 1 << 5 = 32.
             EXPECT_EQ(t.th, 32);
             EXPECT_EQ(t.tcc, 1);
             EXPECT_EQ(t.tfx, 2);
             EXPECT_EQ(t.cbp, 0x21 * 64);
             EXPECT_EQ(t.cpsm, 0xa);
             EXPECT_EQ(t.csm, 1);
             // Register 0x07 belongs to context 2, which has index 1, so context 1's record must
             // stay as GSinit left it.
             EXPECT_EQ(_tex0[0].tbp0, 0);
         }},
        {"TEX0 width field 12 caps at 1024", 0x06, 12ull << 26 | 15ull << 30,
         [] {
             // Sizes are powers of two, so the fields 12 and 15 would mean 4096 and 32768 without
             // the cap.
             EXPECT_EQ(_tex0[0].tw, 1024);
             EXPECT_EQ(_tex0[0].th, 1024);
         }},
        {"CLAMP_1", 0x08, 2ull | 1ull << 2 | 0x3ffull << 4 | 0x155ull << 14 | 0x2aaull << 24 |
                              0x101ull << 34,
         [] {
             const ClampReg& c = _clamp[0];
             EXPECT_EQ(c.wms, 2);
             EXPECT_EQ(c.wmt, 1);
             EXPECT_EQ(c.minu, 0x3ff);
             EXPECT_EQ(c.maxu, 0x155);
             // MINV crosses the word boundary: the top bit of 0x2aa lands in bit 33.
             EXPECT_EQ(c.minv, 0x2aa);
             EXPECT_EQ(c.maxv, 0x101);
         }},
        {"FOG keeps bits 56-63", 0x0a, 0xab00000000000000ull | 0xffffffull,
         [] { EXPECT_EQ(fogf, 0xab); }},
        {"TEX1_2", 0x15, 1ull | 5ull << 2 | 1ull << 5 | 4ull << 6 | 1ull << 9 | 3ull << 19 |
                             0x7full << 36,
         [] {
             const Tex1Reg& t = _tex1[1];
             EXPECT_EQ(t.lcm, 1);
             EXPECT_EQ(t.mxl, 5);
             EXPECT_EQ(t.mmag, 1);
             EXPECT_EQ(t.mmin, 4);
             EXPECT_EQ(t.mtba, 1);
             EXPECT_EQ(t.l, 3);
             EXPECT_EQ(t.k, 0x7f);
         }},
        {"TEX2_1 leaves TEX0 alone, cbp unscaled", 0x16,
         0x14ull << 20 | 0x99ull << 37 | 3ull << 51 | 1ull << 55 | 0x1full << 56 | 5ull << 61,
         [] {
             const Tex2Reg& t = _tex2[0];
             EXPECT_EQ(t.psm, 0x14);
             // TEX0 stores this field times 64; here the raw field is kept, so the two cbp values
             // cannot be compared directly.
             EXPECT_EQ(t.cbp, 0x99);
             EXPECT_EQ(t.cpsm, 3);
             EXPECT_EQ(t.csm, 1);
             EXPECT_EQ(t.csa, 0x1f);
             EXPECT_EQ(t.cld, 5);
             EXPECT_EQ(_tex0[0].psm, 0);
         }},
        {"XYOFFSET_2 whole pixels", 0x19, uint64_t(2048 * 16 + 5) | uint64_t(1024 * 16 + 9) << 32,
         [] {
             // The low four bits are a fraction of a pixel and are dropped: (2048 * 16 + 5) >> 4 =
             // 2048.
             EXPECT_EQ(_offset[1].ofx, 2048);
             EXPECT_EQ(_offset[1].ofy, 1024);
         }},
        {"TEXCLUT", 0x1c, 9ull | 3ull << 6 | 0x155ull << 12,
         [] {
             EXPECT_EQ(clut.cbw, 9);
             EXPECT_EQ(clut.cou, 3);
             EXPECT_EQ(clut.cov, 0x155);
         }},
        {"SCANMSK", 0x22, 0xffull, [] { EXPECT_EQ(smask, 3); }},
        {"MIPTBP1_2, unscaled", 0x35,
         0x1111ull | 0x2aull << 14 | 0x2222ull << 20 | 0x15ull << 34 | 0x3333ull << 40 |
             0x3full << 54,
         [] {
             const MiptbpReg& m = _miptbp0[1];
             EXPECT_EQ(m.tbp1, 0x1111);
             EXPECT_EQ(m.tbw1, 0x2a);
             // TBP2 takes bits 20 to 33, so its top bit comes from the high word.
             EXPECT_EQ(m.tbp2, 0x2222);
             EXPECT_EQ(m.tbw2, 0x15);
             EXPECT_EQ(m.tbp3, 0x3333);
             EXPECT_EQ(m.tbw3, 0x3f);
         }},
        {"MIPTBP2_1", 0x36, 0x0777ull, [] { EXPECT_EQ(_miptbp1[0].tbp1, 0x777); }},
        {"TEXA", 0x3b, 0x80ull | 1ull << 15 | 0x7full << 32,
         [] {
             EXPECT_EQ(texa.ta0, 0x80);
             EXPECT_EQ(texa.aem, 1);
             EXPECT_EQ(texa.ta1, 0x7f);
         }},
        {"FOGCOL", 0x3d, 0xff123456ull, [] { EXPECT_EQ(fogcol, 0x123456); }},
        {"SCISSOR_1 bounds", 0x40, 10ull | 639ull << 16 | 20ull << 32 | 479ull << 48,
         [] {
             const ScissorReg& s = _scissor[0];
             EXPECT_EQ(s.x0, 10);
             // The end bounds are the last column and row inside the rectangle, not one past them.
             EXPECT_EQ(s.x1, 639);
             EXPECT_EQ(s.y0, 20);
             EXPECT_EQ(s.y1, 479);
         }},
        {"ALPHA_2", 0x43, 1ull | 2ull << 2 | 3ull << 4 | 1ull << 6 | 0x80ull << 32,
         [] {
             const AlphaReg& a = _alpha[1];
             EXPECT_EQ(a.a, 1);
             EXPECT_EQ(a.b, 2);
             EXPECT_EQ(a.c, 3);
             EXPECT_EQ(a.d, 1);
             EXPECT_EQ(a.fix, 0x80);
         }},
        {"DTHE", 0x45, 3, [] { EXPECT_EQ(dthe, 1); }},
        {"COLCLAMP", 0x46, 1, [] { EXPECT_EQ(colclamp, 1); }},
        {"TEST_1", 0x47,
         1ull | 6ull << 1 | 0x80ull << 4 | 2ull << 12 | 1ull << 14 | 1ull << 15 | 1ull << 16 |
             3ull << 17,
         [] {
             const TestReg& t = _test[0];
             EXPECT_EQ(t.ate, 1);
             EXPECT_EQ(t.atst, 6);
             EXPECT_EQ(t.aref, 0x80);
             EXPECT_EQ(t.afail, 2);
             EXPECT_EQ(t.date, 1);
             EXPECT_EQ(t.datm, 1);
             EXPECT_EQ(t.zte, 1);
             EXPECT_EQ(t.ztst, 3);
         }},
        {"PABE", 0x49, 1, [] { EXPECT_EQ(pabe, 1); }},
        {"FBA_2", 0x4b, 1, [] { EXPECT_EQ(_fba[1], 1); }},
        {"FRAME_1 with FBW 10", 0x4c, 3ull | 10ull << 16 | 2ull << 24 | 0xff00ff00ull << 32,
         [] {
             const FrameReg& f = _gsfb[0];
             EXPECT_EQ(f.fbp, 3 * 2048);
             EXPECT_EQ(f.fbw, 640);
             // Derived from the width, 10 * 64 = 640 words a row: 0x100000 / 640, rounded down.
             EXPECT_EQ(f.fbh, 1638);
             EXPECT_EQ(f.psm, 2);
             EXPECT_EQ(f.fbmsk, 0xff00ff00u);
         }},
        {"FRAME_2 with FBW 0", 0x4d, 0, [] {
             EXPECT_EQ(_gsfb[1].fbw, 0);
             // With no width to divide by, the height is the whole of memory.
             EXPECT_EQ(_gsfb[1].fbh, 0x100000);
         }},
        {"ZBUF_2", 0x4f, 0x1ffull | 0xaull << 24 | 1ull << 32,
         [] {
             EXPECT_EQ(_zbuf[1].zbp, 0x1ff * 2048);
             EXPECT_EQ(_zbuf[1].psm, 0xa);
             EXPECT_EQ(_zbuf[1].zmsk, 1);
         }},
        {"TRXPOS moves the cursor to the destination start", 0x51,
         trxposValue(5, 6, 7, 8) | 3ull << 59,
         [] {
             EXPECT_EQ(trxpos.ssax, 5);
             EXPECT_EQ(trxpos.ssay, 6);
             EXPECT_EQ(trxpos.dsax, 7);
             EXPECT_EQ(trxpos.dsay, 8);
             EXPECT_EQ(trxpos.dir, 3);
             // Writing TRXPOS is enough to restart the cursor; no TRXDIR write is made here.
             EXPECT_EQ(imageX, 7);
             EXPECT_EQ(imageY, 8);
         }},
        {"TRXREG whole words", 0x52, trxregValue(0xfffffff0u, 33),
         [] {
             // No bits are masked off, so 0xfffffff0 comes back as -16 and a width can be
             // negative.
             EXPECT_EQ(imageW, int32_t(0xfffffff0u));
             EXPECT_EQ(imageH, 33);
         }},
        {"TRXDIR keeps two bits", 0x53, 0xfd, [] { EXPECT_EQ(imageTransfer, 1); }},
    };
    for (const RegCase& c : cases) {
        SCOPED_TRACE(c.what);
        // Starting afresh keeps the cases independent and makes the checks for untouched zero
        // fields meaningful.
        ASSERT_EQ(GSinit(), 0);
        writeReg(c.reg, c.value);
        c.check();
    }
}

TEST_F(Gs, VertexRegistersFillTheSlotBeingBuilt) {
    writeReg(0x01, 0x3f800000'80402010ull);     // RGBAQ, Q = 1.0
    writeReg(0x02, 0x40000000'3f000000ull);     // ST = (0.5, 2.0)
    // UV has four fraction bits per coordinate; the 7 sixteenths added to U must vanish, leaving
    // 100.
    writeReg(0x03, uint64_t(100 << 4 | 7) | uint64_t(200 << 4) << 16);
    EXPECT_EQ(gsvertex[0].rgba, 0x80402010u);
    EXPECT_EQ(rgba, 0x80402010u);
    EXPECT_EQ(gsvertex[0].q, 1.0f);
    EXPECT_EQ(gsvertex[0].s, 0.5f);
    EXPECT_EQ(gsvertex[0].t, 2.0f);
    EXPECT_EQ(gsvertex[0].u, 100);
    EXPECT_EQ(gsvertex[0].v, 200);

    // Triangle list: the first XYZF2 completes slot 0 and the next writes go to slot 1.
    writeReg(0x00, 3);
    // XYZF2 splits its high word: the low 24 bits are Z and the top 8 the fog value, while XYZ2
    // below uses all 32 bits for Z.
    writeReg(0x04, uint64_t(10 << 4 | 0xf) | uint64_t(20 << 4) << 16 | 0xab123456ull << 32);
    EXPECT_EQ(primC, 1);
    EXPECT_EQ(gsvertex[0].x, 10);
    EXPECT_EQ(gsvertex[0].y, 20);
    EXPECT_EQ(gsvertex[0].z, 0x123456u);
    EXPECT_EQ(gsvertex[0].f, 0xab);
    writeReg(0x05, uint64_t(30 << 4) | uint64_t(40 << 4) << 16 | 0xfedcba98ull << 32);
    EXPECT_EQ(primC, 2);
    EXPECT_EQ(gsvertex[1].z, 0xfedcba98u);
    EXPECT_EQ(gsvertex[1].f, 0) << "XYZ2 leaves the fog value alone";
    EXPECT_EQ(asFloat(0x3f800000), gsvertex[0].q);
}

// PRIM sets every attribute and empties the queue only while PRMODECONT's AC
// bit is 1; PRMODE writes count only once AC is 0.
TEST_F(Gs, PrimitiveModeRegisters) {
    ASSERT_EQ(prac, 1);
    ASSERT_EQ(prim, &_prim[0]);
    // A triangle list needs three vertices, so two leave the queue filled and nothing drawn.
    writeReg(0x00, 3);
    writeReg(0x05, 0);
    writeReg(0x05, 0);
    ASSERT_EQ(primC, 2);

    writeReg(0x00, 4 | 1 << 3 | 1 << 4 | 1 << 8 | 1 << 9 | 1 << 10);
    EXPECT_EQ(primC, 0) << "PRIM with AC 1 empties the queue";
    EXPECT_EQ(prim->type, 4);
    EXPECT_EQ(prim->iip, 1);
    EXPECT_EQ(prim->tme, 1);
    EXPECT_EQ(prim->fst, 1);
    EXPECT_EQ(prim->ctxt, 1);
    EXPECT_EQ(prim->fix, 1);
    EXPECT_EQ(gsfb, &_gsfb[1]) << "and switches to context 2";

    writeReg(0x1b, 1 << 5);
    EXPECT_EQ(prim->fge, 0) << "PRMODE is ignored while AC is 1";

    writeReg(0x1a, 0);
    EXPECT_EQ(prim, &_prim[0]);
    // One vertex goes into the queue so that keeping it and emptying it give different counts, 1
    // and 0.
    writeReg(0x05, 0);
    writeReg(0x00, 3 | 1 << 6 | 1 << 9);
    EXPECT_EQ(prim->type, 3);
    EXPECT_EQ(prim->abe, 0) << "PRIM with AC 0 sets the type only";
    EXPECT_EQ(primC, 1) << "and keeps the queued vertices";

    // The low three bits ask for type 7, which has to be ignored; the queue is emptied even so.
    writeReg(0x1b, 1 << 5 | 1 << 6 | 7);
    EXPECT_EQ(prim->fge, 1);
    EXPECT_EQ(prim->abe, 1);
    EXPECT_EQ(prim->type, 3) << "PRMODE keeps the type";
    EXPECT_EQ(primC, 0);

    writeReg(0x1a, 1);
    // prim follows the AC bit written: 0 selects _prim[0] and 1 selects _prim[1]. Before the first
    // such write it points at _prim[0], although prac is 1.
    EXPECT_EQ(prim, &_prim[1]);
}

TEST_F(Gs, EveryWriteReselectsTheContextOfThePrimitiveInUse) {
    writeReg(0x4d, 5 | 10 << 16);               // FRAME_2
    writeReg(0x4f, 7);                          // ZBUF_2
    EXPECT_EQ(fBuf, vRamUL) << "context 1 still in use";
    // Set in the record directly, with no PRIM write, so the switch can come only from the next
    // register write.
    _prim[0].ctxt = 1;
    for (uint32_t reg : {0x3fu, 0x60u, 0xffu, 0x1000u}) {
        SCOPED_TRACE(reg);
        // Each round starts from context 1 again, otherwise the rounds after the first would pass
        // without doing anything.
        gsSetCtxt(0);
        writeReg(reg, ~0ull);
        EXPECT_EQ(gsfb, &_gsfb[1]);
        EXPECT_EQ(test, &_test[1]);
        EXPECT_EQ(fBuf, vRamUL + 5 * 2048);
        EXPECT_EQ(zBuf, vRamUL + 7 * 2048);
    }
    // The ~0 written to the four registers must not have reached context 1's FRAME record.
    EXPECT_EQ(_gsfb[0].fbw, 0);
    writeReg(0x4d, 9);
    EXPECT_EQ(fBuf, vRamUL + 9 * 2048) << "a FRAME write moves the current frame buffer at once";
    writeReg(0x4f, 11);
    EXPECT_EQ(zBuf, vRamUL + 11 * 2048);
}

TEST_F(Gs, BitbltbufWidthsAndTheLastWidthRule) {
    writeReg(0x50, bitbltbuf(0x10, 4, 0, 0x3fff, 10, 1));
    EXPECT_EQ(srcbuf.bp, 0x10 * 64);
    EXPECT_EQ(srcbuf.bw, 256);
    EXPECT_EQ(srcbuf.h, 0x100000 / 256);
    EXPECT_EQ(dstbuf.bp, 0x3fff * 64);
    EXPECT_EQ(dstbuf.bw, 640);
    EXPECT_EQ(dstbuf.h, 1638);
    EXPECT_EQ(dstbuf.psm, 1);
    // The last nonzero destination width, in pixels, is kept for the rule tested next.
    EXPECT_EQ(ldbw, 640);

    writeReg(0x50, bitbltbuf(0, 0, 0x3f, 0, 0, 0));
    // 640 / 32 = 20, so this check depends on the write before it.
    EXPECT_EQ(dstbuf.bw, 20) << "a zero destination width takes the last one / 32";
    // The height follows the zero field, not the width put in its place: 0x100000 / 20 would be
    // 52428.
    EXPECT_EQ(dstbuf.h, 0x100000);
    EXPECT_EQ(srcbuf.bw, 0);
    EXPECT_EQ(srcbuf.h, 0x100000);
    EXPECT_EQ(srcbuf.psm, 0x3f);
    EXPECT_EQ(ldbw, 640) << "the zero width is not remembered";
}
