// The GIF packet parser: tags, PACKED and REGLIST register data and IMAGE
// data, with its position kept between calls (gifMode, gtag, regn in
// gs_state.h). The entry points GSgifTransfer and GSgifTransfer2 are in gs.h.
#pragma once
#include <cstdint>

// Decodes the tag quadword into gtag and enters the mode its FLG names.
void GIFtag(const uint32_t* quad);

// One PACKED quadword for the given 4-bit descriptor.
void GIFprocessReg(const uint32_t* quad, uint32_t descriptor);
