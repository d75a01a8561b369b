// The four blocks allocated, the panes set up and the CPU running, with
// helpers that run one access and return what it printed.
#pragma once
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>
#include "cpu/r5900.h"
#include "memory/r5900_memory.h"
#include "support/capture.h"

class GuestMemory : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(AllocateGuestMemory());
        TestPanesOnce();
        MipsCpu.runMode = 0;
    }
    void TearDown() override { FreeAllMemory(); }

    // What a store left: its log-pane lines and its standard output.
    struct Printed {
        std::vector<std::string> pane;
        std::string out;
        uint8_t served = 0;   // the dispatcher's own answer: 1 served, 0 refused
    };
    static Printed store(Quad value, dataType type, uint64_t base, int32_t offset = 0) {
        const size_t seen = PaneLines(1).size();
        testing::internal::CaptureStdout();
        const uint8_t served = MipsMemoryWrite(value, type, base, offset);
        Printed p = printedSince(seen);
        p.served = served;
        return p;
    }
    static Printed load(Quad* dest, dataType type, uint64_t base, int32_t offset = 0) {
        const size_t seen = PaneLines(1).size();
        testing::internal::CaptureStdout();
        const uint8_t served = MipsMemoryRead(dest, type, base, offset);
        Printed p = printedSince(seen);
        p.served = served;
        return p;
    }

private:
    static Printed printedSince(size_t seen) {
        Printed p;
        p.out = testing::internal::GetCapturedStdout();
        const std::vector<std::string> all = PaneLines(1);
        p.pane.assign(all.begin() + std::min(seen, all.size()), all.end());
        return p;
    }
};

using Lines = std::vector<std::string>;
