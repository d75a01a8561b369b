// A started GS module with cleared local memory, and helpers that build GIF
// packets quadword by quadword.
#pragma once
#include <gtest/gtest.h>
#include <cstdint>
#include <cstring>
#include <vector>
#include "gs/gs.h"
#include "gs/gs_prim.h"
#include "gs/gs_regs.h"
#include "gs/gs_state.h"

// Builds GIF packets in host memory and pushes them, or single register writes, into a freshly
// started module. Packet packs a GifTagFields value into a tag quadword, and its methods return
// the packet so that calls chain; send passes the whole buffer to GSgifTransfer, while writeReg
// goes straight to GSwrite. Before each test Gs runs GSinit, clears local memory and saves
// primTable, which it puts back afterwards so that the DrawLog recorders do not stay installed.
struct GifTagFields {
    uint32_t nloop = 0;
    uint32_t eop = 0;
    uint32_t pre = 0;
    uint32_t prim = 0;
    uint32_t flg = 0;     // 0 PACKED, 1 REGLIST, 2 IMAGE
    uint32_t nreg = 0;    // 0 means 16
    uint64_t regs = 0;
};

struct Packet {
    std::vector<uint32_t> words;

    Packet& quad(uint32_t w0, uint32_t w1, uint32_t w2, uint32_t w3) {
        words.insert(words.end(), {w0, w1, w2, w3});
        return *this;
    }
    Packet& quad64(uint64_t lo, uint64_t hi) {
        return quad(uint32_t(lo), uint32_t(lo >> 32), uint32_t(hi), uint32_t(hi >> 32));
    }
    Packet& tag(const GifTagFields& t) {
        // Each field is masked so that a large value cannot spill into its neighbour: nloop 0x8000
        // becomes 0, and nreg 16 becomes the 0 that stands for 16. With nloop 3 and flg 2 the
        // second word is 2 << 26, 0x08000000.
        const uint64_t lo = uint64_t(t.nloop & 0x7fff) | uint64_t(t.eop & 1) << 15 |
                            uint64_t(t.pre & 1) << 46 | uint64_t(t.prim & 0x7ff) << 47 |
                            uint64_t(t.flg & 3) << 58 | uint64_t(t.nreg & 0xf) << 60;
        return quad64(lo, t.regs);
    }
    // One A+D quadword.
    Packet& ad(uint32_t reg, uint64_t value) { return quad64(value, reg); }
    // A PACKED tag of `count` A+D quadwords.
    Packet& adTag(uint32_t count, uint32_t eop = 0) {
        // One register per loop, descriptor 0xe, so `count` must equal the number of ad() calls
        // that follow.
        return tag({count, eop, 0, 0, 0, 1, 0xe});
    }
    uint32_t quads() const { return uint32_t(words.size() / 4); }
    uint32_t* data() { return words.data(); }
};

inline void send(Packet& p) { GSgifTransfer(p.data(), p.quads()); }

inline void writeReg(uint32_t reg, uint64_t value) {
    const uint32_t w[2] = {uint32_t(value), uint32_t(value >> 32)};
    GSwrite(w, reg);
}

// Register values as a guest builds them.
inline uint64_t bitbltbuf(uint32_t sbp, uint32_t sbw, uint32_t spsm, uint32_t dbp, uint32_t dbw,
                          uint32_t dpsm) {
    return uint64_t(sbp) | uint64_t(sbw) << 16 | uint64_t(spsm) << 24 | uint64_t(dbp) << 32 |
           uint64_t(dbw) << 48 | uint64_t(dpsm) << 56;
}
inline uint64_t trxposValue(uint32_t sx, uint32_t sy, uint32_t dx, uint32_t dy) {
    return uint64_t(sx) | uint64_t(sy) << 16 | uint64_t(dx) << 32 | uint64_t(dy) << 48;
}
inline uint64_t trxregValue(uint32_t w, uint32_t h) { return uint64_t(w) | uint64_t(h) << 32; }

// Records every primitive function call with the queue it was given.
struct DrawLog {
    // A static inside the function, because a primitive function is a plain pointer and has no
    // object to log into.
    static std::vector<std::vector<Vertex>>& calls() {
        static std::vector<std::vector<Vertex>> c;
        return c;
    }
    template <int N>
    static void record(Vertex* q) { calls().emplace_back(q, q + N); }
};

class Gs : public ::testing::Test {
protected:
    PrimFunction savedTable[8];

    void SetUp() override {
        ASSERT_EQ(GSinit(), 0);
        std::memset(vRam, 0, VRAM_BYTES);
        std::memcpy(savedTable, primTable, sizeof savedTable);
        DrawLog::calls().clear();
    }
    void TearDown() override { std::memcpy(primTable, savedTable, sizeof savedTable); }

    // Primitive functions replaced by recorders of their vertices.
    void recordDraws() {
        primTable[0] = DrawLog::record<1>;
        for (int t : {1, 2, 6}) primTable[t] = DrawLog::record<2>;
        for (int t : {3, 4, 5}) primTable[t] = DrawLog::record<3>;
    }

    // The mask wraps an index past the end of local memory to its start.
    uint32_t& word(uint32_t index) { return vRamUL[index & VRAM_WORD_MASK]; }
};
