/*
 * Checks the step that turns guest words into decode records ahead of a run. The tests write words
 * into main RAM, set the program range and build the table, then read the records back or step the
 * CPU over the result. That order matters, because the build takes RAM and range as they stand at
 * the call. CPU state and guest memory are shared globals, so a test with several cases calls
 * SetUp again or releases the table in between. The later tests cover the progress output, the
 * limits of the range and the release.
 */
#include <gtest/gtest.h>
#include <vector>
#include "cpu/executors.h"
#include "cpu/opcode_tables.h"
#include "cpu_fixture.h"

using namespace enc;

namespace {

using PredecodeTest = CpuTest;

// One word for every position of every reachable map, operands non-zero.
std::vector<uint32_t> everyPosition() {
    // Gives 64 + 64 * 6 + 32 * 3 + 4 = 548 words. Some positions come up twice, which does no harm
    // since each word is checked on its own.
    std::vector<uint32_t> words;
    for (uint32_t p = 0; p < 64; ++p) words.push_back((p << 26) | (1u << 21) | (2u << 16) | 0x1234);
    for (uint32_t f = 0; f < 64; ++f) {
        words.push_back(R(f, 1, 2, 3, 4));                        // SPECIAL
        words.push_back(Mmi(f, 1, 2, 3));                         // SPECIAL2
        words.push_back((16u << 26) | (16u << 21) | f);           // COP0 C0
        words.push_back((16u << 26) | (31u << 21) | f);           // COP0 C0, another row
        words.push_back((17u << 26) | (16u << 21) | (2u << 16) | (1u << 11) | f);  // COP1.S
        words.push_back((17u << 26) | (20u << 21) | f);           // COP1.W
    }
    for (uint32_t i = 0; i < 32; ++i) {
        words.push_back(Regimm(i, 1, 0x10));
        words.push_back((16u << 26) | (i << 21) | (3u << 16) | (12u << 11));
        words.push_back((17u << 26) | (i << 21) | (3u << 16) | (4u << 11));
    }
    // The BC1 map has four positions, chosen by the field that starts at bit 16, hence 0 to 3.
    for (uint32_t i = 0; i < 4; ++i) words.push_back((17u << 26) | (8u << 21) | (i << 16) | 0x10);
    return words;
}

TEST_F(PredecodeTest, EveryWordRecordsTheExecutorItsFinalRowNames) {
    const std::vector<uint32_t> words = everyPosition();
    // Word i goes to kProgram + 4 * i, so record i of the table must describe words[i]; the
    // comparison loop relies on that pairing.
    for (size_t i = 0; i < words.size(); ++i) PokeWord(kProgram + 4 * uint32_t(i), words[i]);
    SetProgramRange(kProgram, kProgram + 4 * uint32_t(words.size()));
    MipsCpuPrefetchOpcode();
    ASSERT_NE(MipsCpu.decodedTable, nullptr);
    EXPECT_EQ(MipsCpu.decodeIndex, words.size());
    for (size_t i = 0; i < words.size(); ++i) {
        SCOPED_TRACE(testing::Message() << std::hex << words[i]);
        // The lookup follows sub-maps down to the last row, so a record has to hold the final
        // executor and not the one that only dispatches.
        const OpcodeRow& row = FinalRowOfWord(words[i]);
        EXPECT_NE(row.kind, OpcodeKind::SubDispatch);
        EXPECT_EQ(MipsCpu.decodedTable[i].word, words[i]);
        EXPECT_EQ(MipsCpu.decodedTable[i].handler, row.exec);
    }
}

struct Fields {
    const char* what;
    uint32_t word;
    Executor handler;
    DecodedInstruction want;  // handler and word are not compared from here
};

TEST_F(PredecodeTest, FamiliesExtractTheirFields) {
    // Starts from an all-zero record, so a field the case does not name is expected to be zero.
    // That catches a pre-decoder filling a field its family does not use.
    auto rec = [](auto fill) {
        DecodedInstruction d{};
        fill(d);
        return d;
    };
    // Branch displacements are in bytes from the branch itself: 0x7FFF gives 0x7FFF * 4 + 4 =
    // 0x20000, 0x8000 gives -0x20000 + 4 = -0x1FFFC, and 0xFFFF gives -4 + 4 = 0. Loads and stores
    // keep the plain sign-extended offset, so 0xFFFC gives -4. Immediates differ by instruction:
    // ADDI holds 0xFFFF as it stands while SLTIU holds it as all ones, so an executor cannot
    // assume one form for both.
    const Fields cases[] = {
        {"ADDU three registers", R(33, 4, 5, 6), ADDU, rec([](auto& d) { d.rs = 4; d.rt = 5; d.rd = 6; })},
        {"DIV", R(26, 7, 8, 0), DIV, rec([](auto& d) { d.rs = 7; d.rt = 8; })},
        {"MFLO", R(18, 0, 0, 9), MFLO, rec([](auto& d) { d.rd = 9; })},
        {"SRA shift", R(3, 0, 10, 11, 31), SRA, rec([](auto& d) { d.rt = 10; d.rd = 11; d.sa = 31; })},
        {"ADDI keeps the immediate zero-extended", I(8, 1, 2, 0xFFFF), ADDI,
         rec([](auto& d) { d.rs = 1; d.rt = 2; d.imm = 0xFFFF; })},
        {"ORI zero-extends", I(13, 1, 2, 0x8000), ORI, rec([](auto& d) { d.rs = 1; d.rt = 2; d.imm = 0x8000; })},
        {"ADDIU sign-extends", I(9, 29, 29, 0xFFE0), ADDIU,
         rec([](auto& d) { d.rs = 29; d.rt = 29; d.imm = 0xFFFFFFFFFFFFFFE0; })},
        {"SLTIU sign-extends", I(11, 3, 4, 0xFFFF), SLTIU,
         rec([](auto& d) { d.rs = 3; d.rt = 4; d.imm = ~0ull; })},
        {"LUI shifts, upper half zero", I(15, 0, 5, 0x8001), LUI, rec([](auto& d) { d.rt = 5; d.imm = 0x80010000; })},
        {"LW", I(35, 29, 31, 0xFFFC), LW, rec([](auto& d) { d.base = 29; d.rt = 31; d.disp = -4; })},
        {"SQ", I(31, 4, 16, 0x0010), SQ, rec([](auto& d) { d.base = 4; d.rt = 16; d.disp = 16; })},
        {"LWC1", I(49, 4, 12, 0x8000), LWC1, rec([](auto& d) { d.base = 4; d.ft = 12; d.disp = -0x8000; })},
        {"BEQ furthest forward", I(4, 1, 2, 0x7FFF), BEQ,
         rec([](auto& d) { d.rs = 1; d.rt = 2; d.disp = 0x20000; })},
        {"BNEL furthest back", I(21, 1, 2, 0x8000), BNEL,
         rec([](auto& d) { d.rs = 1; d.rt = 2; d.disp = -0x1FFFC; })},
        {"BGEZ", Regimm(1, 6, 0xFFFF), BGEZ, rec([](auto& d) { d.rs = 6; d.disp = 0; })},
        {"BC1T", (17u << 26) | (8u << 21) | (1u << 16) | 0x0003, BC1T, rec([](auto& d) { d.disp = 16; })},
        {"J highest target", Jump(2, 0x0FFFFFFC), J, rec([](auto& d) { d.target = 0x0FFFFFFC; })},
        {"JALR", R(9, 25, 0, 31), JALR, rec([](auto& d) { d.rs = 25; d.rd = 31; })},
        {"JR", R(8, 31, 0, 0), JR, rec([](auto& d) { d.rs = 31; })},
        {"MFC0 with selector", (16u << 26) | (0u << 21) | (8u << 16) | (12u << 11) | 7, MF0,
         rec([](auto& d) { d.rt = 8; d.rd = 12; d.sel = 7; })},
        {"MTC1", (17u << 26) | (4u << 21) | (8u << 16) | (3u << 11), MTC1, rec([](auto& d) { d.rt = 8; d.fs = 3; })},
        {"MUL.S", (17u << 26) | (16u << 21) | (6u << 16) | (5u << 11) | (4u << 6) | 2, MUL_S,
         rec([](auto& d) { d.ft = 6; d.fs = 5; d.fd = 4; })},
        {"CVT.W.S", (17u << 26) | (16u << 21) | (5u << 11) | (4u << 6) | 36, CVT_W_S,
         rec([](auto& d) { d.fs = 5; d.fd = 4; })},
        {"C.OLT.S", (17u << 26) | (16u << 21) | (6u << 16) | (5u << 11) | 52, C_OLT_S,
         rec([](auto& d) { d.ft = 6; d.fs = 5; })},
        {"SYSCALL", 0x0000000C, SYSCALL, rec([](auto&) {})},
    };
    for (const Fields& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        Load({c.word});
        // A reference into the table itself, so the comparisons must come before the release at
        // the end of the loop body.
        const DecodedInstruction& d = MipsCpu.decodedTable[0];
        EXPECT_EQ(d.handler, c.handler);
        EXPECT_EQ(d.rt, c.want.rt);
        EXPECT_EQ(d.rs, c.want.rs);
        EXPECT_EQ(d.rd, c.want.rd);
        EXPECT_EQ(d.base, c.want.base);
        EXPECT_EQ(d.sa, c.want.sa);
        EXPECT_EQ(d.imm, c.want.imm);
        EXPECT_EQ(d.disp, c.want.disp);
        EXPECT_EQ(d.target, c.want.target);
        EXPECT_EQ(d.sel, c.want.sel);
        EXPECT_EQ(d.ft, c.want.ft);
        EXPECT_EQ(d.fd, c.want.fd);
        EXPECT_EQ(d.fs, c.want.fs);
        // Nothing fills the condition-code numbers: they stay zero.
        EXPECT_EQ(d.compareCc, 0u);
        EXPECT_EQ(d.branchCc, 0u);
        freeMemoryPrefetchOpcode();
    }
}

TEST_F(PredecodeTest, BuildingPrintsOneProgressStepPerWord) {
    testing::internal::CaptureStdout();
    Load({NOPW, NOPW, NOPW});
    // The figures fit i * 100 / 3 + 1 in whole numbers, 1, 34 and 67 for i = 0 to 2, so a short
    // program stops short of 100.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Prefetch:Alloc Mem/Copy/Prefetch Opcodes \n\rDone:  1 %\rDone: 34 %\rDone: 67 %");
}

// Words outside the segment are not decoded before the run, but run when
// execution reaches them, as main RAM holds them then.
// A captured output gets a progress step only when its figure changes: one
// per percent for a program of 50,000 words, ending at 100.
TEST_F(PredecodeTest, ALargeProgramPrintsEachProgressFigureOnce) {
    constexpr uint32_t kWords = 50000;
    // Zero words make the content irrelevant: only the word count drives the progress figures.
    std::memset(MipsMemory + kProgram, 0, 4 * kWords);
    SetProgramRange(kProgram, kProgram + 4 * kWords);
    testing::internal::CaptureStdout();
    MipsCpuPrefetchOpcode();
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(MipsCpu.decodeIndex, kWords);
    size_t steps = 0;
    // Searching on from at + 1 steps off the match just counted; starting again at the same place
    // would find it forever.
    for (size_t at = out.find("\rDone:"); at != std::string::npos; at = out.find("\rDone:", at + 1)) ++steps;
    EXPECT_EQ(steps, 100u);
    // The figure is padded to three places, so a step is 11 characters long, counting the carriage
    // return.
    EXPECT_EQ(out.substr(out.size() - 11), "\rDone:100 %");
}

TEST_F(PredecodeTest, TrailingBytesAndEmptySegmentsAreDecodedWhenReached) {
    PokeWord(kProgram, R(33, 0, 0, 8));
    SetProgramRange(kProgram, kProgram + 7);  // one word and three stray bytes
    MipsCpuPrefetchOpcode();
    EXPECT_EQ(MipsCpu.decodeIndex, 1u);
    // Written after the build, so the instruction can only come from RAM at the time of the step.
    // The 7-byte range held 7 / 4 = 1 whole word, which leaves this one without a record.
    PokeWord(kProgram + 4, I(9, 0, 9, 7));   // addiu t1,zero,7
    MipsCpu.pc = kProgram + 4;
    Step();
    EXPECT_EQ(MipsCpu.runMode, 0);
    EXPECT_EQ(Reg(9), 7u);

    // Begins again from fresh state for the empty segment, where no table exists at all; the
    // instruction count of 1 at the end depends on this.
    SetUp();
    SetProgramRange(kProgram, kProgram);
    MipsCpuPrefetchOpcode();
    EXPECT_EQ(MipsCpu.decodedTable, nullptr);
    PokeWord(kProgram, I(9, 0, 9, 5));
    MipsCpu.pc = kProgram;
    Step();
    EXPECT_EQ(MipsCpu.runMode, 0);
    EXPECT_EQ(Reg(9), 5u);
    EXPECT_EQ(MipsCpu.instructionCount, 1u);
}

TEST_F(PredecodeTest, RangeReachingPastMainRamIsCutAtItsEnd) {
    // The last word of main RAM, at 0x01FFFFFC. The range asks for 0x100 bytes from there, of
    // which only these 4 exist.
    const uint32_t last = MAIN_RAM_SIZE - 4;
    PokeWord(last, R(33, 0, 0, 8));
    SetProgramRange(last, last + 0x100);
    MipsCpuPrefetchOpcode();
    EXPECT_EQ(MipsCpu.decodeIndex, 1u);
    ASSERT_FALSE(PaneLines(1).empty());
    EXPECT_EQ(PaneLines(1).back(), "R5900: program 01fffffc-020000fc lies beyond main RAM, decoding 1 words");
    MipsCpu.pc = last;
    Step();
    // Running the last word moves pc to the end of RAM without pausing; the pause comes with the
    // next step, which finds nothing to run there.
    EXPECT_EQ(MipsCpu.pc, MAIN_RAM_SIZE);
    EXPECT_EQ(MipsCpu.runMode, 0);
    Step();
    EXPECT_EQ(MipsCpu.runMode, 1);
    // Clears the word again so that no instruction is left at the top of the shared guest memory.
    PokeWord(last, 0);
}

TEST_F(PredecodeTest, ReleaseEmptiesTheTableAndMayBeRepeated) {
    Load({NOPW, NOPW});
    freeMemoryPrefetchOpcode();
    EXPECT_EQ(MipsCpu.decodedTable, nullptr);
    // A second release finds the pointer already null and has to leave the decoded range empty.
    freeMemoryPrefetchOpcode();
    EXPECT_EQ(MipsCpuDecodedRange().count, 0u);
    // Building again replaces the old table rather than adding to it.
    Load({NOPW});
    Load({R(33, 0, 0, 8), NOPW});
    // An index that went on counting from the earlier build would read 1 + 2 = 3.
    EXPECT_EQ(MipsCpu.decodeIndex, 2u);
}

}  // namespace
