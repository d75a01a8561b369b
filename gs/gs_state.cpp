// Definitions of the GS state globals; all start zeroed, GSinit sets the
// start values.
#include "gs/gs_state.h"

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
