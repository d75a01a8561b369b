// Definitions of the GS state globals; all start zeroed, GSinit sets the
// start values.
#include "gs/gs_state.h"
#include <cstddef>
#include "gs/gs_draw_state.h"
#include "gs/gs_prim.h"

// Holds the register records, vertex queue, display state and GIF parsing state that the module's
// functions share. Records kept in pairs have a pointer to the entry in use, null until one is
// selected. gsClearState resets everything here except vRam and vRamUL, which it leaves alone.
// After it, prim must be set again before GSwrite gets a register other than the vertex ones, as
// it then reads the context through prim.
uint8_t* vRam = nullptr;
uint32_t* vRamUL = nullptr;

XyOffsetReg _offset[2];
XyOffsetReg* offset = nullptr;
Tex0Reg _tex0[2];
Tex0Reg* tex0 = nullptr;
Tex1Reg _tex1[2];
Tex1Reg* tex1 = nullptr;
Tex2Reg _tex2[2];
Tex2Reg* tex2 = nullptr;
ClampReg _clamp[2];
ClampReg* clamp = nullptr;
MiptbpReg _miptbp0[2];
MiptbpReg* miptbp0 = nullptr;
MiptbpReg _miptbp1[2];
MiptbpReg* miptbp1 = nullptr;
ScissorReg _scissor[2];
ScissorReg* scissor = nullptr;
AlphaReg _alpha[2];
AlphaReg* alpha = nullptr;
TestReg _test[2];
TestReg* test = nullptr;
int32_t _fba[2];
int32_t* fba = nullptr;
FrameReg _gsfb[2];
FrameReg* gsfb = nullptr;
ZbufReg _zbuf[2];
ZbufReg* zbuf = nullptr;

uint32_t* fBuf = nullptr;
// A reference, not a second pointer: when gsSetCtxt stores fBuf, fBufUL follows.
uint32_t*& fBufUL = fBuf;
uint32_t* zBuf = nullptr;
uint32_t*& zBufUL = zBuf;

TexaReg texa;
TexclutReg clut;
int32_t fogf, fogcol, smask, dthe, colclamp, pabe;
TransferBuffer srcbuf, dstbuf;
int32_t ldbw;
TrxposReg trxpos;

int32_t imageW, imageH, imageX, imageY, imageTransfer;
uint32_t imagePtr;

PrimReg _prim[2];
PrimReg* prim = nullptr;
int32_t prac;
uint32_t rgba;

Vertex gsvertex[3];
int32_t primC;
int32_t norender;

DisplayMode _gsmode[2];
DisplayFb _gsdspfb[2];
Smode2Reg smode2;
int32_t pmode;
DisplayMode* gsmode = nullptr;
DisplayFb* gsdspfb = nullptr;
uint32_t* dBuf = nullptr;
uint32_t*& dBufUL = dBuf;
int32_t magh, magv;
int32_t interlace;

int32_t gifMode;
GifTag gtag;
uint64_t regs;
int32_t regn;
uint64_t primP;
uint64_t out;

// Taking the array by reference keeps its length, so both entries of a pair and all three of the
// queue are reset.
template <typename T, size_t N>
static void zero(T (&records)[N]) {
    for (T& r : records) r = T{};
}

void gsClearState() {
    zero(_offset); zero(_tex0); zero(_tex1); zero(_tex2); zero(_clamp);
    zero(_miptbp0); zero(_miptbp1); zero(_scissor); zero(_alpha); zero(_test);
    zero(_fba); zero(_gsfb); zero(_zbuf);
    offset = nullptr; tex0 = nullptr; tex1 = nullptr; tex2 = nullptr; clamp = nullptr;
    miptbp0 = miptbp1 = nullptr; scissor = nullptr; alpha = nullptr; test = nullptr;
    fba = nullptr; gsfb = nullptr; zbuf = nullptr;
    fBuf = zBuf = nullptr;

    texa = {};
    clut = {};
    fogf = fogcol = smask = dthe = colclamp = pabe = 0;
    srcbuf = dstbuf = {};
    ldbw = 0;
    trxpos = {};
    imageW = imageH = imageX = imageY = imageTransfer = 0;
    imagePtr = 0;
    zero(_prim);
    prim = nullptr;
    prac = 0;
    rgba = 0;

    zero(gsvertex);
    primC = 0;
    norender = 0;

    zero(_gsmode);
    zero(_gsdspfb);
    smode2 = {};
    pmode = 0;
    gsmode = nullptr;
    gsdspfb = nullptr;
    dBuf = nullptr;
    magh = magv = 0;
    interlace = 0;

    gifMode = GIF_TAG;
    gtag = {};
    regs = 0;
    regn = 0;
    primP = 0;
    out = 0;
    // The drawing state depends on the records just cleared, so whatever was worked out from them
    // no longer holds.
    markDrawStateStale();
    // Runs after prim has become null, so the kick rule turns into that of type 0 instead of
    // staying that of the last primitive type.
    renewKick();
}
