// Guest memory allocated, the devices connected as at start-up, and channel
// 2's GIF data recorded instead of reaching the GS: each hand-over keeps its
// main-RAM offset, its count and a copy of the quadwords it pointed at.
#pragma once
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "cpu/r5900.h"
#include "dma/dma.h"
#include "dma/dma_state.h"
#include "gs/gs.h"
#include "memory/device_routes.h"
#include "memory/r5900_memory.h"
#include "shell/zolv_config.h"
#include "shell/zolv_devices.h"
#include "support/capture.h"

struct GifHandOver {
    uint64_t offset;     // into main RAM
    uint32_t count;
    std::vector<uint8_t> bytes;
};

inline std::vector<GifHandOver> gifHandOvers;

inline void RecordGifHandOver(uint32_t* data, uint32_t count) {
    const uint8_t* p = reinterpret_cast<const uint8_t*>(data);
    gifHandOvers.push_back({uint64_t(p - MipsMemory), count, std::vector<uint8_t>(p, p + 16ull * count)});
}

class DmaTest : public testing::Test {
protected:
    void SetUp() override {
        TestPanesOnce();
        ASSERT_TRUE(AllocateGuestMemory());
        ZolvConnectDevices();
        MipsCpu = MipsCpuRecord{};
        MipsCpu.pc = 0x00100400;
        DmaState = DmaStateRecord{};
        debug_dma = 0;
        gifHandOvers.clear();
        dmaGifSink = RecordGifHandOver;
    }
    void TearDown() override {
        dmaGifSink = GSgifTransfer;
        debug_dma = 0;
        MipsDisconnectDevices();
        FreeAllMemory();
    }
    // A guest store or load as a store instruction makes it, with what it
    // printed on standard output and into the log pane.
    struct Printed {
        std::string out;
        std::vector<std::string> log;
    };
    static Printed store(uint64_t address, uint64_t value, dataType type = DT_W) {
        return printedBy([&] { MipsMemoryWrite(Quad{value, 0}, type, address, 0); });
    }
    static uint64_t load(uint64_t address, dataType type = DT_W) {
        Quad q{0, 0};
        MipsMemoryRead(&q, type, address, 0);
        return q.lo;
    }
    template <typename F>
    static Printed printedBy(F f) {
        const size_t seen = PaneLines(1).size();
        fflush(stdout);
        testing::internal::CaptureStdout();
        f();
        fflush(stdout);
        Printed p;
        p.out = testing::internal::GetCapturedStdout();
        const std::vector<std::string> all = PaneLines(1);
        p.log.assign(all.begin() + std::min(seen, all.size()), all.end());
        return p;
    }
    // Quadword `at` of main RAM: four little-endian words.
    static void putQuad(uint64_t at, uint64_t lo, uint64_t hi = 0) {
        memcpy(MipsMemory + at, &lo, 8);
        memcpy(MipsMemory + at + 8, &hi, 8);
    }
    static uint64_t tag(uint32_t id, uint32_t qwc, uint32_t addr = 0) {
        return uint64_t(addr) << 32 | uint64_t(id & 7) << 28 | (qwc & 0xFFFF);
    }
};
