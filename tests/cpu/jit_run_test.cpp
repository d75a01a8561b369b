// The dispatcher's own memory of translations: a batch end's translation,
// once found, is not run again after the words it came from were written.
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>
#include "cpu/jit/jit.h"
#include "cpu_fixture.h"
#include "engine_steps.h"
#include "memory/code_watch.h"
#include "support/program_range.h"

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

// A loop that stores into its own block every pass drops its translation
// each time; after a few such drops its page is left to the interpreter, so
// the passes stop costing a translation each, and the result stays the
// interpreter's.
TEST_F(JitRunTails, APageItsOwnLoopKeepsRewritingIsLeftToTheInterpreter) {
    if (!JitBuilt()) GTEST_SKIP() << "this build has no recompiler";
    constexpr uint32_t LUI = 15, ORI = 13, SW = 43, BEQ = 4;
    Load({I(LUI, 0, 5, 0x0010), I(LUI, 0, 6, 0x2508), I(ORI, 6, 6, 1), I(ADDIU, 9, 9, 1), I(ADDIU, 8, 8, 1),
          I(SW, 5, 6, 0x10), I(BEQ, 0, 0, 0xFFFC) /* back to the third word */, NOPW});
    auto batches = [](int n) {
        for (int i = 0; i < n; ++i) StepsPrinting(true, 1000);
    };
    batches(20);
    const JitStats before = JitGetStats();
    batches(20);
    const JitStats after = JitGetStats();
    EXPECT_EQ(after.blocksCompiled, before.blocksCompiled) << "the rewritten page is still being translated";
    EXPECT_EQ(after.blocksInvalidated, before.blocksInvalidated);
    // The branch's own block, which no store overlaps, may still run.
    EXPECT_GE(after.interpretedSteps - before.interpretedSteps, 15000u);
    // Four steps a pass (the branch and its slot are one) after the first
    // three words: 9999 whole passes and the first word of the next.
    EXPECT_EQ(MipsCpu.gpr[9].lo, 10000u);
    EXPECT_EQ(MipsCpu.gpr[8].lo, 9999u);
}

// A straight line longer than a batch: every batch ends somewhere inside it,
// and the next one starts there. The block built for that start ends where
// the block around it ends, so that it leads into the blocks already built
// rather than into a new chain of its own for the rest of the line.
TEST_F(JitRunTails, ABatchStartingInsideABlockRejoinsItsSuccessors) {
    if (!JitBuilt()) GTEST_SKIP() << "this build has no recompiler";
    constexpr uint32_t kLine = 640;   // ten blocks of 64 words, then the jump back
    std::vector<uint32_t> words(kLine, I(ADDIU, 1, 1, 1));
    words.push_back(Jump(J, kProgram));
    words.push_back(NOPW);
    for (size_t k = 0; k < words.size(); ++k) PokeWord(kProgram + 4 * uint32_t(k), words[k]);
    SetProgramRange(kProgram, kProgram + 4 * uint32_t(words.size()));
    MipsCpuPrefetchOpcode();
    MipsCpu.pc = kProgram;
    const uint64_t before = JitGetStats().blocksCompiled;
    constexpr int kBatches = 40;
    for (int i = 0; i < kBatches; ++i) StepsPrinting(true, 1000);
    // 641 steps a pass: the batches end at 40 different places.
    EXPECT_EQ(MipsCpu.gpr[1].lo, 40000u - 40000u / 641);
    const uint64_t built = JitGetStats().blocksCompiled - before;
    // The line's own blocks, their translations for handed-over registers,
    // and one block for each place a batch ended.
    EXPECT_LE(built, 2u * 11u + kBatches) << "batch starts inside blocks built chains of their own";
}

}  // namespace
