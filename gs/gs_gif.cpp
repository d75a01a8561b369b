// GIF packet parsing. Each quadword is a tag, register data or image data
// according to gifMode; a packet may be split anywhere between quadwords.
#include "gs/gs_gif.h"
#include <algorithm>
#include <cstring>
#include "gs/gs.h"
#include "gs/gs_image.h"
#include "gs/gs_regs.h"
#include "gs/gs_state.h"

namespace {

// 24-bit image data comes in groups of three quadwords (16 pixels). A group
// that a call leaves incomplete waits here for the rest, so a packet gives
// the same pixels however it is split.
uint32_t group24[12];
uint32_t group24Count;

// The low (w) or high (w + 2) half of a quadword.
uint64_t doubleword(const uint32_t* w) { return uint64_t(w[0]) | uint64_t(w[1]) << 32; }

void write64(uint64_t value, uint32_t reg) {
    const uint32_t w[2] = {uint32_t(value), uint32_t(value >> 32)};
    GSwrite(w, reg);
}

// XYZF2 and XYZF3 share the packed layout, as do XYZ2 and XYZ3.
uint64_t packedXY(const uint32_t* q) {
    return uint64_t((q[0] & 0xffff) | (q[1] & 0xffff) << 16);
}
uint64_t packedXYZF(const uint32_t* q) {
    const uint32_t f = (q[3] >> 4) & 0xff;
    return packedXY(q) | uint64_t(((q[2] >> 4) & 0xffffff) | f << 24) << 32;
}
uint64_t packedXYZ(const uint32_t* q) { return packedXY(q) | uint64_t(q[2]) << 32; }
inline bool adcBit(const uint32_t* q) { return (q[3] >> 15) & 1; }

// The register-data loops keep the parser position in locals: no register
// write touches it. Both are entered with loops left (nloop > 0). The step
// to the next descriptor is written out in each loop: moved into a shared
// helper, it led the compiler to keep another local in memory, and A+D
// writes (bench_gif) ran about 5% slower.

// Register data of a REGLIST tag, as many quadwords as `count` allows.
uint32_t reglistData(const uint32_t* q, uint32_t count) {
    int32_t n = regn, loops = gtag.nloop;
    const int32_t nreg = gtag.nreg;
    const uint64_t list = regs;
    uint32_t used = 0;
    while (used < count) {
        const uint32_t* quad = q + 4 * used++;
        GSwrite(quad, uint32_t(list >> (4 * n)) & 0xf);
        if (++n == nreg) {
            n = 0;
            // When the data ends on the low half, the high half is padding.
            if (--loops == 0) break;
        }
        GSwrite(quad + 2, uint32_t(list >> (4 * n)) & 0xf);
        if (++n == nreg) {
            n = 0;
            if (--loops == 0) break;
        }
    }
    if (loops == 0) gifMode = GIF_TAG;
    regn = n;
    gtag.nloop = loops;
    return used;
}

// Whether the tag's descriptors are all A+D, as in the register lists guests
// send: then every quadword is one register write.
bool onlyAd(uint64_t list, int32_t nreg) {
    const uint64_t used = nreg >= 16 ? ~uint64_t(0) : (uint64_t(1) << (4 * nreg)) - 1;
    return (list & used) == (0xeeeeeeeeeeeeeeeeull & used);
}

uint32_t packedData(const uint32_t* q, uint32_t count) {
    int32_t n = regn, loops = gtag.nloop;
    const int32_t nreg = gtag.nreg;
    const uint64_t list = regs;
    if (onlyAd(list, nreg)) {
        // NLOOP is below 2^15 and NREG at most 16: the product fits.
        const uint32_t left = uint32_t(loops) * uint32_t(nreg) - uint32_t(n);
        const uint32_t used = std::min(count, left);
        for (uint32_t i = 0; i < used; i++) gsWriteInline(q + 4 * i, q[4 * i + 2] & 0xff);
        const uint32_t done = uint32_t(n) + used;
        loops -= int32_t(done / uint32_t(nreg));
        regn = int32_t(done % uint32_t(nreg));
        gtag.nloop = loops;
        if (loops == 0) gifMode = GIF_TAG;
        return used;
    }
    uint32_t used = 0;
    while (used < count) {
        const uint32_t* quad = q + 4 * used++;
        const uint32_t descriptor = uint32_t(list >> (4 * n)) & 0xf;
        if (descriptor == 0xe) GSwrite(quad, quad[2] & 0xff);   // A+D, the common case
        else GIFprocessReg(quad, descriptor);
        if (++n == nreg) {
            n = 0;
            if (--loops == 0) break;
        }
    }
    if (loops == 0) gifMode = GIF_TAG;
    regn = n;
    gtag.nloop = loops;
    return used;
}

// 24-bit IMAGE data: three quadwords at a time, the last group of a tag
// whose NLOOP is not a multiple of three being shorter.
uint32_t image24Data(const uint32_t* q, uint32_t count) {
    uint32_t used = 0;
    while (used < count && gtag.nloop > 0) {
        const uint32_t groupSize = group24Count + std::min<uint32_t>(3 - group24Count, gtag.nloop);
        if (group24Count == 0 && groupSize == 3 && count - used >= 3) {
            FBwrite24_3(q + 4 * used, 3);
            used += 3;
            gtag.nloop -= 3;
            continue;
        }
        std::memcpy(group24 + 4 * group24Count, q + 4 * used, 16);
        group24Count++;
        used++;
        gtag.nloop--;
        if (group24Count == groupSize || gtag.nloop == 0) {
            FBwrite24_3(group24, group24Count);
            group24Count = 0;
        }
    }
    if (gtag.nloop <= 0) gifMode = GIF_TAG;
    return used;
}

uint32_t imageData(const uint32_t* q, uint32_t count) {
    if (dstbuf.psm == 1) return image24Data(q, count);
    const uint32_t n = std::min<uint32_t>(count, uint32_t(gtag.nloop));
    TransferWords(q, 4 * n);
    gtag.nloop -= int32_t(n);
    if (gtag.nloop == 0) gifMode = GIF_TAG;
    return n;
}

}  // namespace

void GIFtag(const uint32_t* q) {
    const uint64_t tag = doubleword(q);
    gtag.nloop = int32_t(tag & 0x7fff);
    gtag.eop = int32_t((tag >> 15) & 1);
    gtag.flg = int32_t((tag >> 58) & 3);
    gtag.nreg = int32_t((tag >> 60) & 0xf);
    if (gtag.nreg == 0) gtag.nreg = 16;
    gtag.prim = int32_t((tag >> 47) & 0x7ff);
    gtag.pre = int32_t((tag >> 46) & 1);

    switch (gtag.flg) {
    case 1:
        regs = doubleword(q + 2);
        regn = 0;
        gifMode = GIF_REGLIST;
        break;
    case 0:
        regs = doubleword(q + 2);
        regn = 0;
        gifMode = GIF_PACKED;
        if (gtag.pre == 1) {
            primP = uint64_t(uint32_t(gtag.prim));
            write64(primP, 0x00);
        }
        break;
    default:
        // IMAGE data after a local-to-local copy was started ends that
        // transfer instead; the quadwords that follow are tags again.
        if (imageTransfer == 2) {
            imageTransfer = 0;
            break;
        }
        gifMode = GIF_IMAGE;
        imagePtr = uint32_t(dstbuf.bp);
        group24Count = 0;
        break;
    }
}

void GIFprocessReg(const uint32_t* q, uint32_t descriptor) {
    switch (descriptor) {
    case 0x0: out = q[0]; write64(out, 0x00); break;
    case 0x1: {
        const uint32_t colour = (q[0] & 0xff) | (q[1] & 0xff) << 8 | (q[2] & 0xff) << 16 |
                                (q[3] & 0xff) << 24;
        uint32_t qBits;
        const Vertex& slot = buildingVertex();
        std::memcpy(&qBits, &slot.q, 4);
        out = colour | uint64_t(qBits) << 32;
        write64(out, 0x01);
        break;
    }
    case 0x2: {
        out = doubleword(q);
        write64(out, 0x02);
        // In the packed form Q travels with S and T.
        const Vertex& slot = buildingVertex();
        out = slot.rgba | uint64_t(q[2]) << 32;
        write64(out, 0x01);
        break;
    }
    case 0x3: out = (q[0] & 0x7fff) | (q[1] & 0x7fff) << 16; write64(out, 0x03); break;
    case 0x4: out = packedXYZF(q); write64(out, adcBit(q) ? 0x0c : 0x04); break;
    case 0x5: out = packedXYZ(q); write64(out, adcBit(q) ? 0x0d : 0x05); break;
    // TEX0, CLAMP: the low 64 bits are the register value.
    case 0x6: case 0x7: case 0x8: case 0x9:
        out = doubleword(q);
        write64(out, descriptor);
        break;
    case 0xa: out = uint64_t((q[3] >> 4) & 0xff) << 56; write64(out, 0x0a); break;
    case 0xc: out = packedXYZF(q); write64(out, 0x0c); break;
    case 0xd: out = packedXYZ(q); write64(out, 0x0d); break;
    case 0xe: GSwrite(q, q[2] & 0xff); break;
    default: break;  // 0xb reserved, 0xf no operation
    }
}

void GSgifTransfer(uint32_t* data, uint32_t quadCount) {
    if (!vRam || !data) return;
    const uint32_t* q = data;
    while (quadCount > 0) {
        // Data of a tag without loops left: the quadword is the next tag.
        if (gifMode != GIF_TAG && gtag.nloop <= 0) gifMode = GIF_TAG;
        uint32_t used;
        switch (gifMode) {
        case GIF_TAG:
            GIFtag(q);
            used = 1;
            break;
        case GIF_PACKED: used = packedData(q, quadCount); break;
        case GIF_REGLIST: used = reglistData(q, quadCount); break;
        default: used = imageData(q, quadCount); break;
        }
        q += 4 * used;
        quadCount -= used;
    }
}

void GSgifTransfer2(uint32_t* data) {
    if (!vRam || !data) return;
    const uint32_t* q = data;
    gtag.eop = 0;
    for (;;) {
        switch (gifMode) {
        case GIF_TAG:
            if (gtag.eop) {
                gtag.eop = 0;
                return;
            }
            GIFtag(q);
            q += 4;
            continue;
        case GIF_PACKED:
            if (gtag.nloop > 0) q += 4 * packedData(q, uint32_t(gtag.nloop) * uint32_t(gtag.nreg));
            break;
        case GIF_REGLIST:
            if (gtag.nloop > 0)
                q += 4 * reglistData(q, (uint32_t(gtag.nloop) * uint32_t(gtag.nreg) + 1) / 2);
            break;
        default:
            if (gtag.nloop > 0) {
                const uint32_t n = uint32_t(gtag.nloop);
                TransferWords(q, 4 * n);
                q += 4 * n;
                gtag.nloop = 0;
            }
            break;
        }
        gifMode = GIF_TAG;
    }
}
