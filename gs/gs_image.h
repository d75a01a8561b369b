// Image transfers into and inside GS local memory: the upload cursor that
// IMAGE data of a GIF packet walks, and the local-to-local copy that a TRXDIR
// write of 2 starts. Addresses wrap at the end of local memory.
#pragma once
#include <cstdint>

// One word through the upload cursor: stored when the cursor lies inside the
// destination buffer, then the cursor steps along the TRXPOS/TRXREG
// rectangle, back to its top row after the last one.
void TransferPixel(uint32_t word);

// `count` words through the cursor, as many TransferPixel calls would do, but
// moved a row run at a time.
void TransferWords(const uint32_t* words, uint32_t count);

// The four words of one quadword.
void FBwrite(const uint32_t* quad);

// 48 bytes of 24-bit pixels (R, G, B per pixel): the whole pixels among the
// first `quads` quadwords (16 pixels for 3, 10 for 2, 5 for 1), each stored
// with alpha 0.
void FBwrite24_3(const uint32_t* quads, uint32_t quadCount = 3);

// The local-to-local copy of the TRXPOS/TRXREG rectangle from srcbuf to
// dstbuf.
void FBmoveImage();
