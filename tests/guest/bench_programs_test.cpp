// The benchmark suite's programs check their own results: each must end on
// its Exit call with status 0 on either engine, after the same number of
// instructions. A wrong result shows here as status 1.
#include <gtest/gtest.h>
#include <string>
#include "cpu/jit/jit.h"
#include "cpu/r5900.h"
#include "guest_programs.h"
#include "support/guest_runner.h"

namespace {

constexpr uint64_t kStepLimit = 20'000'000;

struct Ended {
    bool paused;
    uint32_t call;      // v1: the kernel call it paused on
    uint32_t status;    // a0: Exit's status
    uint64_t instructions;
};

Ended runToEnd(const std::string& elf, bool recompiler) {
    if (!GuestLoad(elf.c_str())) return {false, 0, 0, 0};
    uint64_t steps = 0;
    while (MipsCpu.runMode == 0 && steps < kStepLimit) {
        if (recompiler)
            JitRunSteps(1000, MipsUpdateCpu);
        else
            for (int i = 0; i < 1000 && MipsCpu.runMode == 0; i++) MipsUpdateCpu();
        steps += 1000;
    }
    const Ended e{MipsCpu.runMode == 1, uint32_t(MipsCpu.gpr[3].lo & 0xFF), uint32_t(MipsCpu.gpr[4].lo & 0xFF),
                  MipsCpu.instructionCount};
    GuestUnload();
    return e;
}

class BenchProgram : public testing::TestWithParam<std::string> {};

TEST_P(BenchProgram, PassesItsSelfCheckOnBothEngines) {
    const Ended interpreted = runToEnd(GetParam(), false);
    ASSERT_TRUE(interpreted.paused) << "did not end within " << kStepLimit << " steps";
    EXPECT_EQ(interpreted.call, 4u) << "paused on another kernel call";
    EXPECT_EQ(interpreted.status, 0u) << "the self-check failed on the interpreter";
    if (!JitBuilt()) return;
    const Ended translated = runToEnd(GetParam(), true);
    ASSERT_TRUE(translated.paused) << "did not end within " << kStepLimit << " steps on the recompiler";
    EXPECT_EQ(translated.call, 4u);
    EXPECT_EQ(translated.status, 0u) << "the self-check failed on the recompiler";
    EXPECT_EQ(translated.instructions, interpreted.instructions);
}

std::string testName(const testing::TestParamInfo<std::string>& info) {
    std::string n = info.param.substr(info.param.find_last_of('/') + 1);
    return n.substr(0, n.find('.'));
}

INSTANTIATE_TEST_SUITE_P(Suite, BenchProgram, testing::ValuesIn(SplitNames(ZOLV_BENCH_ELF_LIST)), testName);

}  // namespace
