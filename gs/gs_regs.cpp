// GSwrite: one decoder per general register, found through a table indexed
// by the register number.
#include "gs/gs_regs.h"
#include <array>
#include <cstring>
#include "gs/gs_draw_state.h"
#include "gs/gs_image.h"
#include "gs/gs_prim.h"
#include "gs/gs_state.h"

namespace {

// Set when the current context's frame or Z buffer base may have changed, so
// that the next GSwrite recomputes fBuf and zBuf. A write to the other
// context's entry needs no mark: selecting that context recomputes them.
bool buffersChanged = true;

// Bits first..last (inclusive) of a register value.
constexpr int32_t bits(uint64_t v, unsigned first, unsigned last) {
    return int32_t((v >> first) & ((uint64_t(1) << (last - first + 1)) - 1));
}

float floatBits(uint32_t w) {
    float f;
    std::memcpy(&f, &w, sizeof f);
    return f;
}

constexpr int32_t textureSize(int32_t field) { return 1 << (field > 10 ? 10 : field); }

// The attribute bits PRIM and PRMODE share, into the primitive in use, whose
// context is then selected and whose vertex queue starts empty.
void primAttributes(uint64_t v) {
    PrimReg& p = *prim;
    p.iip = bits(v, 3, 3);
    p.tme = bits(v, 4, 4);
    p.fge = bits(v, 5, 5);
    p.abe = bits(v, 6, 6);
    p.aa1 = bits(v, 7, 7);
    p.fst = bits(v, 8, 8);
    p.ctxt = bits(v, 9, 9);
    p.fix = bits(v, 10, 10);
    gsSetCtxt(p.ctxt);
    primC = 0;
}

void writePRIM(uint64_t v) {
    prim->type = bits(v, 0, 2);
    if (prac == 0) return;
    primAttributes(v);
}

void writeRGBAQ(uint64_t v) { gsWriteRGBAQ(v); }

void writeST(uint64_t v) {
    Vertex& slot = buildingVertex();
    slot.s = floatBits(uint32_t(v));
    slot.t = floatBits(uint32_t(v >> 32));
}

void writeUV(uint64_t v) {
    Vertex& slot = buildingVertex();
    slot.u = bits(v, 4, 14);
    slot.v = bits(v, 20, 30);
}

void storeXY(Vertex& slot, uint64_t v) {
    slot.x = bits(v, 4, 15);
    slot.y = bits(v, 20, 31);
}

void writeXYZF(uint64_t v, bool draw) {
    Vertex& slot = buildingVertex();
    storeXY(slot, v);
    slot.z = uint32_t(bits(v, 32, 55));
    slot.f = bits(v, 56, 63);
    vertexKick(draw);
}

void writeXYZ3(uint64_t v) {
    Vertex& slot = buildingVertex();
    storeXY(slot, v);
    slot.z = uint32_t(v >> 32);
    vertexKick(false);
}

void writeXYZF2(uint64_t v) { writeXYZF(v, true); }
void writeXYZ2(uint64_t v) { gsWriteXYZ2(v); }
void writeXYZF3(uint64_t v) { writeXYZF(v, false); }

void tex0Into(Tex0Reg& r, uint64_t v) {
    r.tbp0 = bits(v, 0, 13) * 64;
    r.tbw = bits(v, 14, 19) * 64;
    r.psm = bits(v, 20, 25);
    r.tw = textureSize(bits(v, 26, 29));
    r.th = textureSize(bits(v, 30, 33));
    r.tcc = bits(v, 34, 34);
    r.tfx = bits(v, 35, 36);
    r.cbp = bits(v, 37, 50) * 64;
    r.cpsm = bits(v, 51, 54);
    r.csm = bits(v, 55, 55);
}

void clampInto(ClampReg& r, uint64_t v) {
    r.wms = bits(v, 0, 1);
    r.wmt = bits(v, 2, 3);
    r.minu = bits(v, 4, 13);
    r.maxu = bits(v, 14, 23);
    r.minv = bits(v, 24, 33);
    r.maxv = bits(v, 34, 43);
}

void writeFOG(uint64_t v) { fogf = bits(v, 56, 63); }

void tex1Into(Tex1Reg& r, uint64_t v) {
    r.lcm = bits(v, 0, 0);
    r.mxl = bits(v, 2, 4);
    r.mmag = bits(v, 5, 5);
    r.mmin = bits(v, 6, 8);
    r.mtba = bits(v, 9, 9);
    r.l = bits(v, 19, 20);
    r.k = bits(v, 36, 43);
}

void tex2Into(Tex2Reg& r, uint64_t v) {
    r.psm = bits(v, 20, 25);
    r.cbp = bits(v, 37, 50);
    r.cpsm = bits(v, 51, 54);
    r.csm = bits(v, 55, 55);
    r.csa = bits(v, 56, 60);
    r.cld = bits(v, 61, 63);
}

void offsetInto(XyOffsetReg& r, uint64_t v) {
    r.ofx = bits(v, 4, 15);
    r.ofy = bits(v, 36, 47);
}

void writePRMODECONT(uint64_t v) {
    prac = bits(v, 0, 0);
    prim = &_prim[prac];
}

void writePRMODE(uint64_t v) {
    if (prac == 1) return;
    primAttributes(v);
}

void writeTEXCLUT(uint64_t v) {
    clut.cbw = bits(v, 0, 5);
    clut.cou = bits(v, 6, 11);
    clut.cov = bits(v, 12, 21);
}

void writeSCANMSK(uint64_t v) { smask = bits(v, 0, 1); }

void miptbpInto(MiptbpReg& r, uint64_t v) {
    r.tbp1 = bits(v, 0, 13);
    r.tbp2 = bits(v, 20, 33);
    r.tbp3 = bits(v, 40, 53);
    r.tbw1 = bits(v, 14, 19);
    r.tbw2 = bits(v, 34, 39);
    r.tbw3 = bits(v, 54, 59);
}

void writeTEXA(uint64_t v) {
    texa.ta0 = bits(v, 0, 7);
    texa.ta1 = bits(v, 32, 39);
    texa.aem = bits(v, 15, 15);
}

void writeFOGCOL(uint64_t v) { fogcol = bits(v, 0, 23); }

void scissorInto(ScissorReg& r, uint64_t v) {
    r.x0 = bits(v, 0, 10);
    r.y0 = bits(v, 32, 42);
    r.x1 = bits(v, 16, 26);
    r.y1 = bits(v, 48, 58);
}

void alphaInto(AlphaReg& r, uint64_t v) {
    r.a = bits(v, 0, 1);
    r.b = bits(v, 2, 3);
    r.c = bits(v, 4, 5);
    r.d = bits(v, 6, 7);
    r.fix = bits(v, 32, 39);
}

void writeDTHE(uint64_t v) { dthe = bits(v, 0, 0); }
void writeCOLCLAMP(uint64_t v) { colclamp = bits(v, 0, 0); }

void testInto(TestReg& r, uint64_t v) {
    r.ate = bits(v, 0, 0);
    r.atst = bits(v, 1, 3);
    r.aref = bits(v, 4, 11);
    r.afail = bits(v, 12, 13);
    r.date = bits(v, 14, 14);
    r.datm = bits(v, 15, 15);
    r.zte = bits(v, 16, 16);
    r.ztst = bits(v, 17, 18);
}

void writePABE(uint64_t v) { pabe = bits(v, 0, 0); }
void fbaInto(int32_t& r, uint64_t v) { r = bits(v, 0, 0); }

void frameInto(FrameReg& r, uint64_t v) {
    r.fbp = bits(v, 0, 8) * 2048;
    r.fbw = bits(v, 16, 21) * 64;
    r.fbh = derivedHeight(r.fbw);
    r.psm = bits(v, 24, 29);
    r.fbmsk = uint32_t(v >> 32);
    if (gsfb == &r) buffersChanged = true;
}

void zbufInto(ZbufReg& r, uint64_t v) {
    r.zbp = bits(v, 0, 8) * 2048;
    r.psm = bits(v, 24, 27);
    r.zmsk = bits(v, 32, 32);
    if (zbuf == &r) buffersChanged = true;
}

void transferBufferInto(TransferBuffer& r, uint64_t v, unsigned at) {
    r.bp = bits(v, at, at + 13) * 64;
    r.bw = bits(v, at + 16, at + 21) * 64;
    r.h = derivedHeight(r.bw);
    r.psm = bits(v, at + 24, at + 29);
}

// A destination width of 0 takes the last non-zero width divided by 32,
// while the height stays that of a zero width.
void writeBITBLTBUF(uint64_t v) {
    transferBufferInto(srcbuf, v, 0);
    transferBufferInto(dstbuf, v, 32);
    if (dstbuf.bw != 0) ldbw = dstbuf.bw;
    else dstbuf.bw = ldbw / 32;
}

void writeTRXPOS(uint64_t v) {
    trxpos.ssax = bits(v, 0, 10);
    trxpos.ssay = bits(v, 16, 26);
    trxpos.dsax = bits(v, 32, 42);
    trxpos.dsay = bits(v, 48, 58);
    trxpos.dir = bits(v, 59, 60);
    imageX = trxpos.dsax;
    imageY = trxpos.dsay;
}

void writeTRXREG(uint64_t v) {
    imageW = int32_t(uint32_t(v));
    imageH = int32_t(uint32_t(v >> 32));
}

void writeTRXDIR(uint64_t v) {
    imageTransfer = bits(v, 0, 1);
    if (imageTransfer == 2) FBmoveImage();
}

using RegWriter = void (*)(uint64_t value);
struct RegRow { uint8_t reg; RegWriter write; };

void writeNothing(uint64_t) {}

// The registers kept once per drawing context: one decoder, into the
// context's entry (`_1` registers write entry 0, `_2` entry 1).
template <auto Into, auto& Entries, int Context>
void writeOfContext(uint64_t v) {
    Into(Entries[Context], v);
}

template <size_t N>
constexpr std::array<RegWriter, 256> buildRegTable(const RegRow (&rows)[N]) {
    std::array<RegWriter, 256> table{};
    for (auto& slot : table) slot = writeNothing;
    for (const RegRow& row : rows) table[row.reg] = row.write;
    return table;
}

constexpr RegRow regRows[] = {
    {0x00, writePRIM},
    {0x01, writeRGBAQ},
    {0x02, writeST},
    {0x03, writeUV},
    {0x04, writeXYZF2},
    {0x05, writeXYZ2},
    {0x06, writeOfContext<tex0Into, _tex0, 0>},  // TEX0_1
    {0x07, writeOfContext<tex0Into, _tex0, 1>},  // TEX0_2
    {0x08, writeOfContext<clampInto, _clamp, 0>},  // CLAMP_1
    {0x09, writeOfContext<clampInto, _clamp, 1>},  // CLAMP_2
    {0x0a, writeFOG},
    {0x0c, writeXYZF3},
    {0x0d, writeXYZ3},
    {0x14, writeOfContext<tex1Into, _tex1, 0>},  // TEX1_1
    {0x15, writeOfContext<tex1Into, _tex1, 1>},  // TEX1_2
    {0x16, writeOfContext<tex2Into, _tex2, 0>},  // TEX2_1
    {0x17, writeOfContext<tex2Into, _tex2, 1>},  // TEX2_2
    {0x18, writeOfContext<offsetInto, _offset, 0>},  // XYOFFSET_1
    {0x19, writeOfContext<offsetInto, _offset, 1>},  // XYOFFSET_2
    {0x1a, writePRMODECONT},
    {0x1b, writePRMODE},
    {0x1c, writeTEXCLUT},
    {0x22, writeSCANMSK},
    {0x34, writeOfContext<miptbpInto, _miptbp0, 0>},  // MIPTBP1_1
    {0x35, writeOfContext<miptbpInto, _miptbp0, 1>},  // MIPTBP1_2
    {0x36, writeOfContext<miptbpInto, _miptbp1, 0>},  // MIPTBP2_1
    {0x37, writeOfContext<miptbpInto, _miptbp1, 1>},  // MIPTBP2_2
    {0x3b, writeTEXA},
    {0x3d, writeFOGCOL},
    {0x40, writeOfContext<scissorInto, _scissor, 0>},  // SCISSOR_1
    {0x41, writeOfContext<scissorInto, _scissor, 1>},  // SCISSOR_2
    {0x42, writeOfContext<alphaInto, _alpha, 0>},  // ALPHA_1
    {0x43, writeOfContext<alphaInto, _alpha, 1>},  // ALPHA_2
    {0x45, writeDTHE},
    {0x46, writeCOLCLAMP},
    {0x47, writeOfContext<testInto, _test, 0>},  // TEST_1
    {0x48, writeOfContext<testInto, _test, 1>},  // TEST_2
    {0x49, writePABE},
    {0x4a, writeOfContext<fbaInto, _fba, 0>},  // FBA_1
    {0x4b, writeOfContext<fbaInto, _fba, 1>},  // FBA_2
    {0x4c, writeOfContext<frameInto, _gsfb, 0>},  // FRAME_1
    {0x4d, writeOfContext<frameInto, _gsfb, 1>},  // FRAME_2
    {0x4e, writeOfContext<zbufInto, _zbuf, 0>},  // ZBUF_1
    {0x4f, writeOfContext<zbufInto, _zbuf, 1>},  // ZBUF_2
    {0x50, writeBITBLTBUF},
    {0x51, writeTRXPOS},
    {0x52, writeTRXREG},
    {0x53, writeTRXDIR},
};

constexpr std::array<RegWriter, 256> regTable = buildRegTable(regRows);

}  // namespace

void GSwrite(const uint32_t* data, uint32_t reg) {
    const uint64_t value = uint64_t(data[0]) | (uint64_t(data[1]) << 32);
    // The vertex registers, most of the writes a guest makes, touch neither
    // the primitive records nor a buffer base, and drawing changes no
    // register: the context selected after the write before still holds.
    // Direct calls, so that their decoders inline here; XYZ2 and RGBAQ, the
    // two of nearly every vertex, a compare each rather than the jump
    // through the switch's table.
    if (reg == 0x05) {
        gsWriteXYZ2(value);
        return;
    }
    if (reg == 0x01) {
        gsWriteRGBAQ(value);
        return;
    }
    switch (reg) {
    case 0x02: writeST(value); return;
    case 0x03: writeUV(value); return;
    case 0x04: writeXYZF2(value); return;
    case 0x0c: writeXYZF3(value); return;
    case 0x0d: writeXYZ3(value); return;
    default: break;
    }
    if (reg < regTable.size()) regTable[reg](value);
    // Any other register may be an input of the drawing state (the
    // primitive, the tests, the buffers, the scissor, the offset) or of the
    // kick (the type, the record in use).
    markDrawStateStale();
    renewKick();
    // Re-selecting the context that is already selected, with the same
    // buffer bases, would store the same pointers again: skipped.
    const int32_t c = prim->ctxt & 1;
    if (buffersChanged || gsfb != &_gsfb[c]) gsSetCtxt(c);
}

void gsSetCtxt(int32_t c) {
    c &= 1;
    offset = &_offset[c];
    tex0 = &_tex0[c];
    tex1 = &_tex1[c];
    tex2 = &_tex2[c];
    clamp = &_clamp[c];
    miptbp0 = &_miptbp0[c];
    miptbp1 = &_miptbp1[c];
    scissor = &_scissor[c];
    alpha = &_alpha[c];
    test = &_test[c];
    fba = &_fba[c];
    gsfb = &_gsfb[c];
    zbuf = &_zbuf[c];
    // Bases are below the size of local memory by their field widths.
    fBuf = vRamUL ? vRamUL + _gsfb[c].fbp : nullptr;
    zBuf = vRamUL ? vRamUL + _zbuf[c].zbp : nullptr;
    buffersChanged = false;
    markDrawStateStale();
}
