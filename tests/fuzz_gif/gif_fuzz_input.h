// How a fuzz input drives the GS module, shared by the libFuzzer target and
// the test that replays the kept inputs in every build.
//
// Layout of an input:
//   byte 0            number of register stores (low 4 bits) and of cuts
//                     (bits 4-7) in the GIF stream
//   9 bytes a store   a register byte, then a 64-bit value (little-endian);
//                     bytes 0xf0-0xf7 name a privileged register instead
//                     (PMODE, SMODE2, DISPFB1, DISPLAY1, DISPFB2, DISPLAY2,
//                     and the CSR and field-toggle reads)
//   2 bytes a cut     quadword offsets where the stream is split into calls
//   the rest          the GIF stream, in whole quadwords
// Missing bytes end the input early; every part is optional.
#pragma once
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>
#include "gs/gs.h"
#include "gs/gs_regs.h"
#include "gs/gs_state.h"

inline void runGifFuzzInput(const uint8_t* data, size_t size) {
    if (GSinit() != 0) return;
    size_t at = 0;
    auto take = [&](size_t n) -> const uint8_t* {
        if (size - at < n) return nullptr;
        const uint8_t* p = data + at;
        at += n;
        return p;
    };
    const uint8_t* head = take(1);
    if (!head) return;
    const uint32_t stores = *head & 0xf, cuts = *head >> 4;

    static constexpr uint32_t privileged[8] = {0x12000000, 0x12000020, 0x12000070, 0x12000080,
                                               0x12000090, 0x120000a0, 0x12001000, 0x12000400};
    for (uint32_t i = 0; i < stores; i++) {
        const uint8_t* p = take(9);
        if (!p) return;
        uint32_t w[2];
        std::memcpy(w, p + 1, 8);
        if (p[0] >= 0xf0 && p[0] <= 0xf7) {
            const uint32_t address = privileged[p[0] & 7];
            if (address >= 0x12001000) GSread64(address);
            else GSwrite64(address, w[0], w[1]);
        } else {
            GSwrite(w, p[0]);
        }
    }

    std::vector<uint32_t> cutAt;
    for (uint32_t i = 0; i < cuts; i++) {
        const uint8_t* p = take(2);
        if (!p) break;
        cutAt.push_back(uint32_t(p[0] | p[1] << 8));
    }

    // The stream in its own buffer of exactly its size, so that a read past
    // the data handed over shows.
    const uint32_t quads = uint32_t((size - at) / 16);
    std::vector<uint32_t> stream(size_t(quads) * 4);
    if (quads) std::memcpy(stream.data(), data + at, stream.size() * 4);
    for (uint32_t& c : cutAt) c = quads ? c % (quads + 1) : 0;
    cutAt.push_back(quads);
    std::sort(cutAt.begin(), cutAt.end());
    uint32_t from = 0;
    for (uint32_t c : cutAt) {
        GSgifTransfer(stream.data() + size_t(from) * 4, c - from);
        from = c;
    }
}
