// CLUT fills. 32-bit tables of 8-bit textures are stored in local memory in
// blocks of 32 words whose middle two quarters are swapped; 4-bit tables are
// 64 plain words; 16-bit entries are widened to 32 bits, alpha from TEXA.
#include "gs/gs_clut.h"
#include "gs/gs_state.h"

std::array<uint32_t, 256> clutEntries;

void copy_clut_pscm32(uint32_t source) {
    for (uint32_t block = 0; block < 8; block++) {
        for (uint32_t j = 0; j < 32; j++) {
            uint32_t entry = j;
            if (j >= 8 && j < 16) entry = j + 8;
            else if (j >= 16 && j < 24) entry = j - 8;
            clutEntries[block * 32 + entry] = vramWord(int64_t(source) + block * 32 + j);
        }
    }
}

void copy_clut_pscm324(uint32_t source) {
    for (uint32_t i = 0; i < 64; i++) clutEntries[i] = vramWord(int64_t(source) + i);
}

void copy_clut_cpsm16(uint32_t source) {
    const uint32_t ta0 = uint32_t(texa.ta0) & 0xff, ta1 = uint32_t(texa.ta1) & 0xff;
    for (uint32_t i = 0; i < 256; i++) {
        const uint32_t c = (vramWord(int64_t(source) + i / 2) >> ((i & 1) * 16)) & 0xffff;
        const uint32_t rgb = (c & 0x1f) * 8 + ((c >> 5) & 0x1f) * 2048 + ((c >> 10) & 0x1f) * 524288;
        uint32_t a;
        if (c & 0x8000) a = ta1;
        else if (texa.aem == 1 && rgb == 0) a = 0;   // black is transparent with AEM
        else a = ta0;
        clutEntries[i] = rgb | (a << 24);
    }
}

uint32_t clutSource() {
    int64_t source = tex0->cbp;
    if (tex0->csm == 1) source += int64_t(clut.cov) * clut.cbw + clut.cou;
    return vramWordIndex(source);
}

void buildClut() {
    const uint32_t source = clutSource();
    // CPSM 0xa (16-bit, signed layout) has the same entry bits as 2. No other
    // value names a table format the GS reads, so they are read as 32-bit.
    if (tex0->cpsm == 2 || tex0->cpsm == 0xa) copy_clut_cpsm16(source);
    else if (tex0->psm == 0x14) copy_clut_pscm324(source);
    else copy_clut_pscm32(source);
}
