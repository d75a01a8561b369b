// The pause record as the CPU's own pausers write it: every pause-stub and
// no-instruction position of every reachable map, the outside-the-program
// stop, and the first pause of a batch outliving the later ones.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "cpu/opcode_tables.h"
#include "memory/services.h"
#include "cpu_fixture.h"

using namespace enc;

namespace {

using PauseTest = CpuTest;

struct Reached {
    uint32_t word;
    const OpcodeRow* row;
};

// One word for every position of `map`, reached from the primary map through
// the selector bits in `prefix`; C0 is entered once, through COP0 row 16.
void everyPosition(const OpcodeMap& map, uint32_t prefix, std::vector<const OpcodeMap*>& seen,
                   std::vector<Reached>& out) {
    for (const OpcodeMap* m : seen)
        if (m == &map) return;
    seen.push_back(&map);
    for (uint32_t i = 0; i <= map.mask; ++i) {
        const uint32_t word = prefix | (i << map.shift);
        const OpcodeRow& row = map.rows[i];
        if (row.kind == OpcodeKind::SubDispatch) everyPosition(*row.sub, word, seen, out);
        else if (word != 0) out.push_back({word, &row});
    }
}

TEST_F(PauseTest, EveryStoppingPositionRecordsItsKindAndName) {
    std::vector<const OpcodeMap*> seen;
    std::vector<Reached> words;
    everyPosition(normal_opc_map, 0, seen, words);
    ASSERT_GT(words.size(), 300u);
    int stubs = 0, none = 0;
    for (const Reached& r : words) {
        if (r.row->kind != OpcodeKind::PauseStub && r.row->kind != OpcodeKind::NoInstruction) continue;
        SCOPED_TRACE(testing::Message() << std::hex << r.word << " " << r.row->name);
        MipsCpuClearPause();
        MipsCpu.runMode = 0;
        Load({r.word});
        testing::internal::CaptureStdout();
        Step();
        const std::string out = testing::internal::GetCapturedStdout();
        EXPECT_EQ(MipsCpu.runMode, 1);
        EXPECT_EQ(MipsCpu.pc, kProgram) << "the word never completes";
        EXPECT_EQ(MipsPause.pc, kProgram);
        EXPECT_EQ(MipsPause.word, r.word);
        ASSERT_NE(MipsPause.name, nullptr);
        EXPECT_STREQ(MipsPause.name, r.row->name);
        if (r.row->kind == OpcodeKind::PauseStub) {
            ++stubs;
            EXPECT_EQ(MipsPause.kind, PauseKind::PauseStub);
            EXPECT_EQ(out, "") << "a pause stub prints nothing";
        } else {
            ++none;
            EXPECT_EQ(MipsPause.kind, PauseKind::UnassignedInstruction);
            EXPECT_NE(out.find(std::string(": NI \n")), std::string::npos) << out;
        }
        freeMemoryPrefetchOpcode();
    }
    EXPECT_EQ(stubs, 9);
    EXPECT_GT(none, 100);
}

TEST_F(PauseTest, TheFirstPauseOfABatchIsKept) {
    // COP2 (a pause stub) in the delay slot of a taken branch, then an
    // unassigned word at the target: the stub's pause is the one recorded.
    Load({I(4, 0, 0, 1), 0x48000000, 0x4C000000});
    testing::internal::CaptureStdout();
    Step(3);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(MipsCpu.pc, kProgram + 8);
    EXPECT_EQ(MipsPause.kind, PauseKind::PauseStub);
    EXPECT_EQ(MipsPause.pc, kProgram + 4);
    EXPECT_STREQ(MipsPause.name, "COP2");
    MipsCpuClearPause();
    EXPECT_EQ(MipsPause.kind, PauseKind::None);
}

// Without the shell's services (a program that never starts the shell) a
// refused access still pauses the CPU and is recorded.
TEST_F(PauseTest, ARefusedAccessPausesWithoutTheShell) {
    ServicesReset();
    struct Case { const char* what; uint32_t word; uint32_t address; };
    const Case cases[] = {
        {"lw v0,16(zero)", I(35, 0, 2, 0x10), 0x10},
        {"sw v0,16(zero)", I(43, 0, 2, 0x10), 0x10},
        {"sq v0,0(t0) into the uncached segment", I(31, 8, 2, 0), 0xA0100000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        MipsCpuClearPause();
        MipsCpu.runMode = 0;
        Load({c.word});
        Reg(8) = 0xFFFFFFFFA0100000ull;
        testing::internal::CaptureStdout();
        Step();
        testing::internal::GetCapturedStdout();
        EXPECT_EQ(MipsCpu.runMode, 1);
        EXPECT_EQ(MipsPause.kind, PauseKind::RefusedAccess);
        EXPECT_EQ(MipsPause.address, c.address);
        EXPECT_EQ(MipsCpu.pc, kProgram) << "pc stays on the refused instruction";
        freeMemoryPrefetchOpcode();
    }
    SetUpTestPanes();
}

TEST_F(PauseTest, LeavingGuestMemoryIsRecorded) {
    Load({R(8, 9, 0, 0) /* jr t1 */, NOPW});
    Reg(9) = MAIN_RAM_SIZE;
    Step(2);
    EXPECT_EQ(MipsPause.kind, PauseKind::OutsideProgram);
    EXPECT_EQ(MipsPause.pc, MAIN_RAM_SIZE);
    EXPECT_EQ(MipsCpu.instructionCount, 2u);
}

}  // namespace
