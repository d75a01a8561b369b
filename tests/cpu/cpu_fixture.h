// A CPU with a small program in main RAM, run through the real pre-decoder
// and stepper; and encoders for the instruction words the tests use.
#pragma once
#include <gtest/gtest.h>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>
#include "cpu/pause.h"
#include "cpu/r5900.h"
#include "gui/tagui_widget.h"
#include "memory/r5900_memory.h"
#include "shell/zolv_config.h"
#include "support/capture.h"
#include "support/program_range.h"

namespace enc {
constexpr uint32_t R(uint32_t funct, uint32_t rs, uint32_t rt, uint32_t rd, uint32_t sa = 0) {
    return (rs << 21) | (rt << 16) | (rd << 11) | (sa << 6) | funct;
}
constexpr uint32_t I(uint32_t op, uint32_t rs, uint32_t rt, uint32_t imm) {
    return (op << 26) | (rs << 21) | (rt << 16) | (imm & 0xFFFF);
}
constexpr uint32_t Jump(uint32_t op, uint32_t address) { return (op << 26) | ((address >> 2) & 0x03FFFFFF); }
constexpr uint32_t Mmi(uint32_t funct, uint32_t rs, uint32_t rt, uint32_t rd) {
    return (28u << 26) | R(funct, rs, rt, rd);
}
constexpr uint32_t Regimm(uint32_t which, uint32_t rs, uint32_t imm) { return I(1, rs, which, imm); }
// Branch offset field for a branch at `from` reaching `to`.
constexpr uint32_t Off(uint64_t from, uint64_t to) { return uint32_t((to - from - 4) >> 2) & 0xFFFF; }
constexpr uint32_t NOPW = 0;
}  // namespace enc

constexpr uint32_t kProgram = 0x100000;

class CpuTest : public ::testing::Test {
protected:
    void SetUp() override {
        freeMemoryPrefetchOpcode();
        if (!MipsMemory) {
            ASSERT_TRUE(MipsMemoryAlloc());
        }
        std::memset(MipsMemory + kProgram, 0, 0x10000);
        MipsCpu = MipsCpuRecord{};
        MipsCpuClearPause();
        for (int i = 0; i < 32; ++i) MipsCpu.fprPtr[i] = reinterpret_cast<float*>(&MipsCpu.fpr[i].lo);
        debug_op = 0;
        SetUpTestPanes();
    }

    void TearDown() override {
        freeMemoryPrefetchOpcode();
        debug_op = 0;
    }

    // Copies the words to `at`, decodes them as the program's first segment
    // and points pc at the first one.
    static void Load(std::initializer_list<uint32_t> words, uint32_t at = kProgram) {
        uint32_t a = at;
        for (uint32_t w : words) {
            std::memcpy(MipsMemory + a, &w, 4);
            a += 4;
        }
        SetProgramRange(at, a);
        MipsCpu.pc = at;
        MipsCpuPrefetchOpcode();
    }

    static void Step(int n = 1) {
        for (int i = 0; i < n; ++i) MipsUpdateCpu();
    }

    static uint64_t& Reg(int r) { return MipsCpu.gpr[r].lo; }
    static void PokeWord(uint32_t at, uint32_t w) { std::memcpy(MipsMemory + at, &w, 4); }
};
