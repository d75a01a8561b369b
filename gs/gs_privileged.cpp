// Privileged registers: display mode, display frame buffers and the circuit
// shown, as the guest stores them at 0x12000000 upwards.
#include "gs/gs.h"
#include "gs/gs_privileged.h"
#include "gs/gs_state.h"

namespace {

// Decodes the guest's display register stores into two circuit records and keeps the current
// display pointers on the circuit PMODE selects. A 32-bit store carries just the low word and
// reaches fewer registers than a 64-bit one; both end in gsRefreshDisplay, since a store may
// change the shown circuit or its base. Loads answer CSR with a constant and the field register
// with an alternating value; other addresses read as zero.
constexpr uint32_t PMODE = 0x12000000;
constexpr uint32_t SMODE2 = 0x12000020;
constexpr uint32_t DISPFB1 = 0x12000070;
constexpr uint32_t DISPLAY1 = 0x12000080;
constexpr uint32_t DISPFB2 = 0x12000090;
constexpr uint32_t DISPLAY2 = 0x120000a0;
constexpr uint32_t CSR = 0x12001000;
constexpr uint32_t FIELD_TOGGLE = 0x12000400;

// CSR as read back: bit 3, the vertical-sync event, always set.
constexpr uint32_t CSR_VALUE = 8;

// Bit 0 set gives circuit 0, otherwise 1, so the result is a valid index into the two-entry
// records.
void writePMODE(uint32_t low) { pmode = (low & 1) ? 0 : 1; }

void writeDISPFB(DisplayFb& fb, uint32_t low) {
    fb.fbp = int32_t(low & 0x1ff) * 2048;
    fb.fbw = int32_t((low >> 9) & 0x3f) * 64;
    fb.fbh = derivedHeight(fb.fbw);
    fb.psm = int32_t((low >> 15) & 0x1f);
    // The offsets sit in the high word, which a 32-bit store lacks; GSwrite64 fills them in after
    // this call.
    fb.dbx = fb.dby = 0;
}

// magh and magv are shared by both circuits, so the latest DISPLAY store sets them. The + 1 keeps
// both divisors above zero: a width field of 2559 with a magnification field of 3 gives 2560 / 4 =
// 640.
void writeDISPLAY(DisplayMode& m, uint32_t low, uint32_t high) {
    magh = int32_t((low >> 23) & 0xf) + 1;
    magv = int32_t((low >> 27) & 3) + 1;
    m.w = int32_t(((high & 0xfff) + 1) / uint32_t(magh));
    m.h = int32_t((((high >> 12) & 0x7ff) + 1) / uint32_t(magv));
    // An interlaced frame-mode picture shows half its lines per field.
    if (smode2.intEnable && smode2.ffmd) m.h /= 2;
}

}  // namespace

// The circuit shown follows PMODE after every privileged store.
void gsRefreshDisplay() {
    gsmode = &_gsmode[pmode];
    gsdspfb = &_gsdspfb[pmode];
    dBuf = vRamUL ? vRamUL + gsdspfb->fbp : nullptr;
}

void GSwrite32(uint32_t address, uint32_t value) {
    switch (address) {
    case PMODE: writePMODE(value); break;
    case DISPFB1: writeDISPFB(_gsdspfb[0], value); break;
    case DISPFB2: writeDISPFB(_gsdspfb[1], value); break;
    default: break;
    }
    gsRefreshDisplay();
}

void GSwrite64(uint32_t address, uint32_t low, uint32_t high) {
    switch (address) {
    case PMODE: writePMODE(low); break;
    case SMODE2:
        smode2.intEnable = int32_t(low & 1);
        smode2.ffmd = int32_t((low >> 1) & 1);
        smode2.dpms = int32_t((low >> 2) & 3);
        break;
    case DISPFB1:
    case DISPFB2: {
        DisplayFb& fb = _gsdspfb[address == DISPFB1 ? 0 : 1];
        writeDISPFB(fb, low);
        fb.dbx = int32_t(high & 0x7ff);
        fb.dby = int32_t((high >> 11) & 0x7ff);
        break;
    }
    case DISPLAY1: writeDISPLAY(_gsmode[0], low, high); break;
    case DISPLAY2: writeDISPLAY(_gsmode[1], low, high); break;
    default: break;
    }
    gsRefreshDisplay();
}

uint32_t GSread32(uint32_t address) { return address == CSR ? CSR_VALUE : 0; }

uint64_t GSread64(uint32_t address) {
    if (address == CSR) return CSR_VALUE;
    if (address == FIELD_TOGGLE) {
        // Each load flips the field, so from zero successive loads give 0x2000, 0, 0x2000.
        interlace ^= 1;
        return uint64_t(interlace) * 0x2000;
    }
    return 0;
}
