// Every guest program of the project, run on the interpreter and on the
// recompiler side by side: after every turn both must have left the same CPU
// record and the same main RAM.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "cpu/jit/jit.h"
#include "cpu/r5900.h"
#include "guest_programs.h"
#include "support/guest_runner.h"
#include "support/lockstep.h"

namespace {

// Enough for the programs that end to reach their end; those that run
// forever (the demo draws until stopped) are compared over their first
// 800 000 steps.
constexpr uint64_t kMaxTurns = 800;

std::vector<std::string> everyGuestElf() {
    std::vector<std::string> all = SplitNames(ZOLV_GUEST_ELF_LIST);
    for (const std::string& s : SplitNames(ZOLV_GUEST_STOPPING_ELF_LIST)) all.push_back(s);
    return all;
}

class Lockstep : public testing::TestWithParam<std::string> {
protected:
    void TearDown() override { GuestUnload(); }
};

TEST_P(Lockstep, BothEnginesAgreeAtEveryTurn) {
    if (!JitBuilt()) GTEST_SKIP() << "this build has no recompiler";
    ASSERT_TRUE(GuestLoad(GetParam().c_str())) << GetParam();
    const JitStats before = JitGetStats();
    const LockstepResult r = LockstepRun(kMaxTurns);
    EXPECT_TRUE(r.same) << r.difference;
    EXPECT_GT(r.turns, 0u);
    // A comparison the recompiler took no part in would prove nothing.
    const JitStats after = JitGetStats();
    EXPECT_GT(after.blocksCompiled, before.blocksCompiled);
    // Programs that stop in their first turns say nothing about the share,
    // and a completion handler's steps are the interpreter's by design.
    const uint64_t interpreted = after.interpretedSteps - before.interpretedSteps - r.handlerSteps;
    if (r.turns > 10) {
        EXPECT_LT(interpreted * 4, r.turns * 1000) << "most steps must run translated";
    }
}

// A cache too small for the program's code fills again and again: each
// time it is emptied whole, links to the old blocks go with it, and the
// result must not change.
TEST(LockstepSmallCache, AFullCacheIsFlushedWhole) {
    if (!JitBuilt()) GTEST_SKIP() << "this build has no recompiler";
    ASSERT_TRUE(GuestLoad(GuestElfPath("arith").c_str()));
    JitLimitCache(320 * 1024);   // 64 KB beyond the room one block may take
    const uint64_t flushes = JitGetStats().flushes;
    const LockstepResult r = LockstepRun(kMaxTurns);
    JitLimitCache(0);
    GuestUnload();
    EXPECT_TRUE(r.same) << r.difference;
    EXPECT_GT(JitGetStats().flushes, flushes + 2) << "the cache never filled";
}

std::string testName(const testing::TestParamInfo<std::string>& info) {
    std::string n = info.param.substr(info.param.find_last_of('/') + 1);
    n = n.substr(0, n.find('.'));
    for (char& ch : n)
        if (!isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return n;
}

INSTANTIATE_TEST_SUITE_P(GuestPrograms, Lockstep, testing::ValuesIn(everyGuestElf()), testName);

}  // namespace
