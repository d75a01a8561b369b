// The dispatcher's own memory of translations: a batch end's translation,
// once found, is not run again after the words it came from were written.
#include <cstdio>
#include <cstring>
#include <string>
#include "cpu/jit/jit.h"
#include "cpu_fixture.h"
#include "engine_steps.h"
#include "memory/code_watch.h"

namespace {

using namespace enc;

constexpr uint32_t ADDIU = 9, J = 2;

// A batch of `steps` from the program's start, on one engine; what it
// printed.
std::string batchFromStart(bool recompiler, uint32_t steps) {
    MipsCpu.pc = kProgram;
    return StepsPrinting(recompiler, steps);
}

class JitRunTails : public CpuTest {};

TEST_F(JitRunTails, ATranslatedBatchEndIsNotRunAfterItsWordsAreWritten) {
    if (!JitBuilt()) GTEST_SKIP() << "this build has no recompiler";
    // Twelve straight words before the jump: a batch of five steps from the
    // start ends inside the block, at the same place every time.
    Load({I(ADDIU, 1, 1, 1), I(ADDIU, 1, 1, 1), I(ADDIU, 1, 1, 1), I(ADDIU, 1, 1, 1), I(ADDIU, 1, 1, 1),
          I(ADDIU, 1, 1, 1), I(ADDIU, 1, 1, 1), I(ADDIU, 1, 1, 1), I(ADDIU, 1, 1, 1), I(ADDIU, 1, 1, 1),
          I(ADDIU, 1, 1, 1), I(ADDIU, 1, 1, 1), Jump(J, kProgram), NOPW});
    constexpr uint32_t kRuns = JIT_COUNTDOWN_SIGHTINGS + 1;
    for (uint32_t run = 0; run < kRuns; ++run) batchFromStart(true, 5);
    const uint64_t interpretedBefore = JitGetStats().interpretedSteps;
    batchFromStart(true, 5);
    ASSERT_EQ(JitGetStats().interpretedSteps, interpretedBefore) << "the batch end was not run translated";
    ASSERT_EQ(MipsCpu.gpr[1].lo, 5u * (kRuns + 1));

    // Word 2 rewritten as a store of the program would rewrite it: the next
    // batch runs it as it now reads, saying once that it was rewritten, and
    // the one after runs translated again, without the message.
    const uint32_t rewritten = I(ADDIU, 1, 1, 2);
    std::memcpy(MipsMemory + kProgram + 8, &rewritten, 4);
    MipsNoteRamStore(kProgram + 8, 4);

    const uint64_t before = MipsCpu.gpr[1].lo;
    EXPECT_EQ(batchFromStart(true, 5), "Error : IndexPrefetch NOT CORRECT\n");
    EXPECT_EQ(MipsCpu.gpr[1].lo, before + 6);
    EXPECT_EQ(batchFromStart(true, 5), "");
    EXPECT_EQ(MipsCpu.gpr[1].lo, before + 12);
    MipsCpu.gpr[1].lo = before;
    EXPECT_EQ(batchFromStart(false, 5), "");
    EXPECT_EQ(MipsCpu.gpr[1].lo, before + 6);
}

}  // namespace
