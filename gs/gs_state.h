// State of the software Graphics Synthesizer: the 4 MB local memory, the
// decoded general and privileged registers, the vertex queue, the image
// transfer cursor and the GIF parser's position. Everything here is a
// zero-initialised process-wide global; GSinit sets the start values.
//
// Every base kept in a record is a word address into local memory. Words past
// the end of local memory wrap around to its start, as the chip's 4 MB
// address space does: reach local memory only through vramWord / vramByte (or
// an index masked with VRAM_WORD_MASK) whenever an index is computed from
// guest-controlled bases, widths or coordinates.
#pragma once
#include <cstdint>

// ---------------------------------------------------------------------------
// Local memory

constexpr uint32_t VRAM_BYTES = 0x400000;           // 4 MB
constexpr uint32_t VRAM_WORDS = 0x100000;           // 32-bit words
constexpr uint32_t VRAM_WORD_MASK = VRAM_WORDS - 1;
constexpr uint32_t VRAM_BYTE_MASK = VRAM_BYTES - 1;

extern uint8_t* vRam;      // allocated by GSinit
extern uint32_t* vRamUL;   // the same block, for 32-bit access

// Word w of local memory, w taken modulo the size of local memory (so a
// negative index computed in signed arithmetic wraps as well).
inline uint32_t vramWordIndex(int64_t w) { return uint32_t(w) & VRAM_WORD_MASK; }
inline uint32_t& vramWord(int64_t w) { return vRamUL[vramWordIndex(w)]; }
inline uint8_t& vramByte(int64_t b) { return vRam[uint32_t(b) & VRAM_BYTE_MASK]; }

// Number of rows of the given width (in pixels) that local memory holds; a
// width of 0 counts as one row of the whole memory.
constexpr int32_t derivedHeight(int32_t width) {
    return width <= 0 ? int32_t(VRAM_WORDS) : int32_t(VRAM_WORDS) / width;
}

// ---------------------------------------------------------------------------
// Per-context general registers (two entries each, `x` points at `_x[ctxt]`)

struct XyOffsetReg { int32_t ofx, ofy; };
struct Tex0Reg { int32_t tbp0, tbw, psm, tw, th, tcc, tfx, cbp, cpsm, csm; };
struct Tex1Reg { int32_t lcm, mxl, mmag, mmin, mtba, l, k; };
struct Tex2Reg { int32_t psm, cbp, cpsm, csm, csa, cld; };
struct ClampReg { int32_t wms, wmt, minu, maxu, minv, maxv; };
struct MiptbpReg { int32_t tbp1, tbp2, tbp3, tbw1, tbw2, tbw3; };
struct ScissorReg { int32_t x0, y0, x1, y1; };   // bounds inclusive
struct AlphaReg { int32_t a, b, c, d, fix; };
struct TestReg { int32_t ate, atst, aref, afail, date, datm, zte, ztst; };
struct FrameReg { int32_t fbp, fbw, fbh, psm; uint32_t fbmsk; };
struct ZbufReg { int32_t zbp, psm, zmsk; };

extern XyOffsetReg _offset[2];
extern XyOffsetReg* offset;
extern Tex0Reg _tex0[2];
extern Tex0Reg* tex0;
extern Tex1Reg _tex1[2];
extern Tex1Reg* tex1;
extern Tex2Reg _tex2[2];
extern Tex2Reg* tex2;
extern ClampReg _clamp[2];
extern ClampReg* clamp;
extern MiptbpReg _miptbp0[2];
extern MiptbpReg* miptbp0;
extern MiptbpReg _miptbp1[2];
extern MiptbpReg* miptbp1;
extern ScissorReg _scissor[2];
extern ScissorReg* scissor;
extern AlphaReg _alpha[2];
extern AlphaReg* alpha;
extern TestReg _test[2];
extern TestReg* test;
extern int32_t _fba[2];
extern int32_t* fba;
extern FrameReg _gsfb[2];
extern FrameReg* gsfb;
extern ZbufReg _zbuf[2];
extern ZbufReg* zbuf;

// Frame and Z buffer of the current context: local memory plus the base of
// `gsfb` / `zbuf` in words. The ...UL names are the same pointers.
extern uint32_t* fBuf;
extern uint32_t*& fBufUL;
extern uint32_t* zBuf;
extern uint32_t*& zBufUL;

// ---------------------------------------------------------------------------
// General registers that exist once

struct TexaReg { int32_t ta0, ta1, aem; };
struct TexclutReg { int32_t cbw, cou, cov; };
struct TransferBuffer { int32_t bp, bw, h, psm; };
struct TrxposReg { int32_t ssax, ssay, dsax, dsay, dir; };

extern TexaReg texa;
extern TexclutReg clut;
extern int32_t fogf, fogcol, smask, dthe, colclamp, pabe;
extern TransferBuffer srcbuf, dstbuf;
extern int32_t ldbw;                 // last non-zero destination width
extern TrxposReg trxpos;

// Image transfer: rectangle size (TRXREG), cursor, direction (TRXDIR), and the
// destination base taken when an IMAGE tag is read (as a word index, so the
// cursor arithmetic wraps like every other local-memory access).
extern int32_t imageW, imageH, imageX, imageY, imageTransfer;
extern uint32_t imagePtr;

// Primitive attributes: `_prim[1]` is written by PRIM, `_prim[0]` by PRMODE;
// `prim` points at entry `prac` (the AC bit of PRMODECONT).
struct PrimReg { int32_t type, iip, tme, fge, abe, aa1, fst, ctxt, fix; };
extern PrimReg _prim[2];
extern PrimReg* prim;
extern int32_t prac;

extern uint32_t rgba;                // colour word of the last RGBAQ write

// ---------------------------------------------------------------------------
// Vertex queue

struct Vertex {
    int32_t x, y, f;
    uint32_t z;
    int32_t u, v;
    float s, t, q;
    uint32_t rgba;
};
extern Vertex gsvertex[3];
extern int32_t primC;                // slots filled, 0..3
extern int32_t norender;             // non-zero: kicks step the queue without drawing

// The slot of the vertex being built, which colour, texture and position
// writes fill. Every kick that fills the queue steps it, so primC is below 3
// here; the table keeps the access inside the queue whatever happens (a mask
// and a load, cheaper than a bounds check on the path of every vertex).
inline Vertex* const buildingSlots[4] = {&gsvertex[0], &gsvertex[1], &gsvertex[2], &gsvertex[2]};
inline Vertex& buildingVertex() { return *buildingSlots[uint32_t(primC) & 3]; }

// ---------------------------------------------------------------------------
// Privileged registers and display circuits

struct DisplayMode { int32_t x, y, w, h; };
struct DisplayFb { int32_t fbp, fbw, fbh, psm, dbx, dby; };
struct Smode2Reg { int32_t intEnable, ffmd, dpms; };

extern DisplayMode _gsmode[2];
extern DisplayFb _gsdspfb[2];
extern Smode2Reg smode2;
extern int32_t pmode;                // circuit shown: 0 or 1
extern DisplayMode* gsmode;          // &_gsmode[pmode]
extern DisplayFb* gsdspfb;           // &_gsdspfb[pmode]
extern uint32_t* dBuf;               // local memory plus the shown circuit's fbp words
extern uint32_t*& dBufUL;
extern int32_t magh, magv;           // magnifications of the last DISPLAY write
extern int32_t interlace;            // field flag, flipped by reads of 0x12000400

// ---------------------------------------------------------------------------
// GIF parser position, kept between GSgifTransfer calls

struct GifTag { int32_t nloop, eop, flg, nreg, prim, pre; };

enum GifMode : int32_t { GIF_TAG = 0, GIF_PACKED = 1, GIF_REGLIST = 2, GIF_IMAGE = 3 };
extern int32_t gifMode;
extern GifTag gtag;
extern uint64_t regs;                // descriptor i is bits 4i..4i+3
extern int32_t regn;                 // next descriptor, 0..nreg-1
extern uint64_t primP;               // staging value of the PRE write
extern uint64_t out;                 // staging value of PACKED register writes

// Every record, counter and pointer above back to zero, as before GSinit (local
// memory itself is neither freed nor cleared). GSinit starts from this.
void gsClearState();
