/*
 * Checks the opcode tables as data, without running an instruction. One group of tests compares
 * chosen rows, counts and lookups with values written out here. The other walks the executed rows
 * of the reachable maps and checks that the columns of a row agree with each other: executor,
 * trace text, trace shape, format and effects. The tests share no changing state and can run in
 * any order. When a row is added or changes its kind, the totals written out here have to follow.
 */
#include <gtest/gtest.h>
#include <set>
#include <string>
#include "cpu/executors.h"
#include "cpu/opcode_tables.h"

namespace {

// One counter per row kind, so their sum can be compared with the number of positions visited.
struct Count {
    int executed = 0, stubs = 0, dispatch = 0, none = 0;
};

// A template because the maps are arrays of different lengths. It counts sub-dispatch rows without
// going into them, so the caller must pass each map exactly once.
template <std::size_t N>
void tally(const std::array<OpcodeRow, N>& map, Count& c, std::set<Executor>& executors) {
    for (const OpcodeRow& r : map) {
        switch (r.kind) {
        case OpcodeKind::Executed:
            ++c.executed;
            // Only executed rows enter the set: pause stubs share one executor, as do empty
            // positions, and they would spoil the test for duplicates.
            executors.insert(r.exec);
            break;
        case OpcodeKind::PauseStub: ++c.stubs; break;
        case OpcodeKind::SubDispatch: ++c.dispatch; break;
        case OpcodeKind::NoInstruction: ++c.none; break;
        }
    }
}

TEST(OpcodeTables, KindsAddUpOverTheReachableMaps) {
    Count c;
    std::set<Executor> executors;
    tally(normal_map, c, executors);
    tally(special_map, c, executors);
    tally(regimm_map, c, executors);
    tally(cop0_map, c, executors);
    tally(cop0c0_map, c, executors);
    tally(special2_map, c, executors);
    tally(cop1_map, c, executors);
    tally(cop1_bc1_map, c, executors);
    tally(cop1_s_map, c, executors);
    tally(cop1_W_L_map, c, executors);
    for (const auto* sub : {&mmi0_map, &mmi1_map, &mmi2_map, &mmi3_map, &pmfhl_map, &pmthl_map})
        tally(*sub, c, executors);
    // 168 positions of the main maps, 84 of the multimedia sub-maps.
    EXPECT_EQ(c.executed, 252);
    // A set drops duplicates, so a size equal to the number of executed rows means that no two of
    // them share an executor.
    EXPECT_EQ(executors.size(), 252u) << "an executor serves two positions";
    // What needs hardware that is not modelled: COP2, LQC2, SQC2, BC0 and
    // the five TLB and exception rows of C0.
    EXPECT_EQ(c.stubs, 9);
    // More than the 15 sub-maps, because several rows may lead to one map: COP0 rows 16, 23 and 31
    // all reach C0.
    EXPECT_EQ(c.dispatch, 30);
    // Six maps of 64 rows, three of 32, the four BC1 rows and six multimedia sub-maps of 32 make
    // 676 positions, so a row that escaped the four kinds would show here.
    EXPECT_EQ(c.executed + c.stubs + c.dispatch + c.none, 64 * 6 + 32 * 3 + 4 + 32 * 6);
}

// Executed rows have an executor of their own; every pause stub shares
// PauseStub and every sub-dispatch row SubDispatch, naming the map it leads to.
struct Position {
    const char* map;
    const OpcodeRow* row;
    const char* name;
    OpcodeKind kind;
    Executor exec;
    // Stays null unless a case names a map, so the other kinds are checked to have no sub-map.
    const OpcodeMap* sub = nullptr;
};

TEST(OpcodeTables, PositionsWithNamesOfTheirOwn) {
    // Names are compared exactly as the tables hold them, down to the trailing space of JALR. A
    // name does not tell the kind: MAX_S and MIN_S are executed under the name NI, so code must go
    // by the kind. The movcf map is looked at here only; it is not among the maps tallied above,
    // so its stub is not one of the nine.
    const Position cases[] = {
        {"special 9", &special_map[9], "JALR ", OpcodeKind::Executed, JALR},
        {"special 12", &special_map[12], "SYSCALL", OpcodeKind::Executed, SYSCALL},
        {"special 59", &special_map[59], "DSRA", OpcodeKind::Executed, DSRA},
        {"cop1.s 40", &cop1_s_map[40], "NI", OpcodeKind::Executed, MAX_S},
        {"cop1.s 41", &cop1_s_map[41], "NI", OpcodeKind::Executed, MIN_S},
        {"cop1.w 32", &cop1_W_L_map[32], "CVT_S", OpcodeKind::Executed, CVTS_W},
        {"primary 23", &normal_map[23], "BGTZL", OpcodeKind::Executed, BGTZL},
        {"primary 18", &normal_map[18], "COP2", OpcodeKind::PauseStub, PauseStub},
        {"primary 28", &normal_map[28], "SPECIAL2", OpcodeKind::SubDispatch, SubDispatch, &special2_opc_map},
        {"primary 34", &normal_map[34], "LWL", OpcodeKind::Executed, LWL},
        {"primary 55", &normal_map[55], "LD", OpcodeKind::Executed, LD},
        {"cop0 31", &cop0_map[31], "C0", OpcodeKind::SubDispatch, SubDispatch, &cop0c0_opc_map},
        {"cop0c0 57", &cop0c0_map[57], "DI", OpcodeKind::Executed, DI},
        {"mmi 24", &special2_map[24], "MULT1", OpcodeKind::Executed, MULT1},
        {"mmi 8", &special2_map[8], "MMI0", OpcodeKind::SubDispatch, SubDispatch, &mmi0_opc_map},
        {"mmi 48", &special2_map[48], "PMFHL", OpcodeKind::SubDispatch, SubDispatch, &pmfhl_opc_map},
        {"mmi1 27", &mmi1_map[27], "QFSRV", OpcodeKind::Executed, QFSRV},
        {"pmfhl 2", &pmfhl_map[2], "PMFHL_SLW", OpcodeKind::Executed, PMFHL_SLW},
        {"bc1 2", &cop1_bc1_map[2], "BC1FL", OpcodeKind::Executed, BC1FL},
        {"regimm 19", &regimm_map[19], "BGEZALL", OpcodeKind::Executed, BGEZALL},
        {"cop0c0 24", &cop0c0_map[24], "ERET", OpcodeKind::PauseStub, PauseStub},
        {"movcf 1", &cop1_movcf_map[1], "MOVT_fmt", OpcodeKind::PauseStub, PauseStub},
    };
    for (const Position& c : cases) {
        SCOPED_TRACE(c.map);
        EXPECT_STREQ(c.row->name, c.name);
        EXPECT_EQ(c.row->kind, c.kind);
        EXPECT_EQ(c.row->exec, c.exec);
        EXPECT_EQ(c.row->sub, c.sub);
    }
}

TEST(OpcodeTables, UnlistedPositionsAreNoInstruction) {
    const struct {
        const char* map;
        // A plain pointer lets maps of 64 and of 32 rows share one case type; it carries no
        // length, so the indexes listed must fit the map.
        const OpcodeRow* rows;
        std::set<int> indexes;
    } cases[] = {
        {"primary", normal_map.data(), {19, 29, 48, 50, 52, 53, 56, 58, 59, 60, 61}},
        {"special", special_map.data(), {1, 5, 14, 21, 28, 29, 30, 31, 53, 55, 57, 61}},
        {"regimm", regimm_map.data(), {4, 5, 6, 7, 13, 15, 20, 21, 22, 23, 26, 27, 28, 29, 30, 31}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.map);
        for (int i : c.indexes) {
            SCOPED_TRACE(i);
            EXPECT_EQ(c.rows[i].kind, OpcodeKind::NoInstruction);
            EXPECT_EQ(c.rows[i].exec, NI);
            EXPECT_STREQ(c.rows[i].name, "NI");
        }
    }
}

TEST(OpcodeTables, SeparateColumnsFollowTheRows) {
    EXPECT_EQ(special_opc[9], JALR);
    EXPECT_EQ(pspecial_opc[9], pJALR);
    EXPECT_STREQ(debug_special_opc[9], "JALR ");
    // Row 0 of the primary map leads to SPECIAL, so its pre-decoder has to pass the word on
    // instead of extracting fields.
    EXPECT_EQ(pnormal_opc[0], pSubDispatch);
    EXPECT_EQ(pnormal_opc[18], pStoreExecutor) << "a pause stub's pre-decoder";
    EXPECT_STREQ(debug_cop1_s_opc[40], "NI");
    // The BC1 names have eight slots of which four are empty.
    ASSERT_EQ(debug_cop1_bc1_opc.size(), 8u);
    EXPECT_STREQ(debug_cop1_bc1_opc[3], "BC1TL");
    // The empty slots hold null and not an empty string, so a reader has to test the pointer
    // before printing it.
    for (int i = 4; i < 8; ++i) EXPECT_EQ(debug_cop1_bc1_opc[i], nullptr);
}

TEST(OpcodeTables, FinalRowFollowsTheSubMaps) {
    // For QFSRV, 0x706416e8 has primary opcode 28, then low six bits 40, which select MMI1, then
    // 27 in bits 6 to 10, which is its row there. The all-zero word is a case of its own: its bits
    // lead to SLL, as 0x00041080 shows, yet the lookup answers NOP.
    const struct {
        const char* what;
        uint32_t word;
        const char* name;
        OpcodeKind kind;
    } cases[] = {
        {"all-zero word", 0x00000000, "NOP", OpcodeKind::Executed},
        {"SLL with operands", 0x00041080, "SLL", OpcodeKind::Executed},
        {"PADDW inside MMI0", 0x70000008 | (0 << 6), "PADDW", OpcodeKind::Executed},
        {"MMI0 position 11 is none", 0x70000008 | (11 << 6), "NI", OpcodeKind::NoInstruction},
        {"PEXCW inside MMI3", 0x70000029 | (30 << 6), "PEXCW", OpcodeKind::Executed},
        {"QFSRV inside MMI1", 0x706416e8, "QFSRV", OpcodeKind::Executed},
        {"PMFHL.SLW", 0x700018b0, "PMFHL_SLW", OpcodeKind::Executed},
        {"PMFHL format 5 is none", 0x70000030 | (5 << 6), "NI", OpcodeKind::NoInstruction},
        {"PMTHL format 1 is none", 0x70000031 | (1 << 6), "NI", OpcodeKind::NoInstruction},
        {"LQC2 still pauses", 0xD8000000, "LQC2", OpcodeKind::PauseStub},
        {"ERET through C0 row 16", 0x42000018, "ERET", OpcodeKind::PauseStub},
        {"EI through C0 row 23", 0x42E00038, "EI", OpcodeKind::Executed},
        {"BC1TL", 0x45030004, "BC1TL", OpcodeKind::Executed},
        {"ADD.S", 0x46000000 | (2 << 16) | (1 << 11), "ADD_S", OpcodeKind::Executed},
        {"CVT.S.W", 0x46800020, "CVT_S", OpcodeKind::Executed},
        {"CVT.D.W is none", 0x46800021, "NI", OpcodeKind::NoInstruction},
        {"COP1 format 17", 0x46200000, "NI", OpcodeKind::NoInstruction},
        {"primary 19", 0x4C000000, "NI", OpcodeKind::NoInstruction},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const OpcodeRow& r = FinalRowOfWord(c.word);
        EXPECT_STREQ(r.name, c.name);
        EXPECT_EQ(r.kind, c.kind);
    }
}

}  // namespace

namespace {

// The same 16 maps as in the tally, held as map descriptors. A map left out here would go
// unchecked by the row tests below without failing them.
const OpcodeMap* const kReachableMaps[] = {&normal_opc_map, &special_opc_map, &regimm_opc_map, &cop0_opc_map,
                                           &cop0c0_opc_map, &special2_opc_map, &cop1_opc_map, &cop1_bc1_opc_map,
                                           &cop1_s_opc_map, &cop1_W_L_opc_map, &mmi0_opc_map, &mmi1_opc_map,
                                           &mmi2_opc_map, &mmi3_opc_map, &pmfhl_opc_map, &pmthl_opc_map};

// The mask is the highest index and not the length, hence the <= in the loop. The callback also
// gets the map and the index, which the tests use to name the failing row.
template <typename Fn>
void forEachExecutedRow(Fn fn) {
    for (const OpcodeMap* map : kReachableMaps)
        for (uint32_t i = 0; i <= map->mask; ++i)
            if (map->rows[i].kind == OpcodeKind::Executed) fn(*map, i, map->rows[i]);
}

// The printf conversions of a trace text, one letter each: s a string, i an
// int, l a long, q a long long.
std::string conversions(const char* text) {
    std::string out;
    for (const char* p = text; *p; ++p) {
        if (*p != '%') continue;
        // Steps over the percent sign, then over width and precision, which do not affect the
        // argument type. For %016llx that leaves llx, giving q.
        ++p;
        while (*p == '.' || (*p >= '0' && *p <= '9')) ++p;
        int longs = 0;
        while (*p == 'l') ++p, ++longs;
        // d and x count alike because only the size of the argument matters here. Anything else,
        // even a literal %%, gives a question mark and so fails the comparison.
        if (*p == 's') out += 's';
        else if (*p == 'd' || *p == 'x') out += longs == 0 ? 'i' : longs == 1 ? 'l' : 'q';
        else out += '?';
    }
    return out;
}

// What each shape hands the row's text, in the letters above.
std::string argumentsOf(TraceShape shape) {
    // Order counts as much as type, because printf takes its arguments by position: a string
    // conversion that meets a number would treat it as a pointer.
    switch (shape) {
    case TraceShape::NoLine: case TraceShape::Bare: return "";
    case TraceShape::RdRtRs: case TraceShape::RdRsRt: case TraceShape::FdFsFt: return "sss";
    case TraceShape::RdRt: case TraceShape::RdRs: case TraceShape::RsRt: case TraceShape::RtFs:
    case TraceShape::FdFs: case TraceShape::FsFd: case TraceShape::FdFt: case TraceShape::FsFt: return "ss";
    case TraceShape::Rd: case TraceShape::Rs: return "s";
    case TraceShape::RtRsImm: return "ssq";
    case TraceShape::RtImm: case TraceShape::RsImm: case TraceShape::Branch1: case TraceShape::FpuLoad: return "sq";
    case TraceShape::RdRtSa: case TraceShape::RdRtSaHex: return "ssl";
    case TraceShape::LoadStore: return "sqs";
    // Differs from LoadStore in its first argument, a register number where the other passes a
    // name, so the two kinds of text cannot be swapped.
    case TraceShape::FpuStore: return "iqs";
    case TraceShape::Branch2: return "ssq";
    case TraceShape::BranchFpu: return "lq";
    case TraceShape::Jump: return "q";
    case TraceShape::JumpReg: return "ssq";
    case TraceShape::JumpLinkReg: return "sssq";
    case TraceShape::Cop0: return "ssl";
    case TraceShape::RtFsNumber: return "sl";
    case TraceShape::Compare: return "lss";
    case TraceShape::Code: return "l";
    }
    return "?";
}

}  // namespace

// The trace finds a row through its executor: two rows sharing one would
// print the first one's line for both.
TEST(OpcodeRows, EachExecutorNamesExactlyOneRow) {
    forEachExecutedRow([](const OpcodeMap& map, uint32_t i, const OpcodeRow& row) {
        SCOPED_TRACE(std::string(map.table) + " " + std::to_string(i) + " " + row.name);
        // Compares addresses, not contents, so a second row with the same executor fails even if
        // its text is identical.
        EXPECT_EQ(RowOfExecutor(row.exec), &row);
    });
    EXPECT_EQ(RowOfExecutor(PauseStub), nullptr) << "pause stubs are not executed rows";
}

TEST(OpcodeRows, TraceTextsTakeWhatTheirShapePasses) {
    std::set<std::string> silent;
    forEachExecutedRow([&](const OpcodeMap& map, uint32_t i, const OpcodeRow& row) {
        SCOPED_TRACE(std::string(map.table) + " " + std::to_string(i) + " " + row.name);
        if (row.shape == TraceShape::NoLine) {
            // A row without a line must have no text either, so shape and text cannot disagree
            // about whether something is printed.
            EXPECT_EQ(row.trace, nullptr);
            silent.insert(row.name);
            return;
        }
        // A failure here leaves only the lambda, so the walk goes on and reports the remaining
        // rows as well.
        ASSERT_NE(row.trace, nullptr);
        EXPECT_EQ(conversions(row.trace), argumentsOf(row.shape)) << row.trace;
    });
    // These leave the line of the instruction before them, as they always did.
    EXPECT_EQ(silent, (std::set<std::string>{"SYSCALL", "EI", "DI"}));
}

TEST(OpcodeRows, EffectsAgreeWithTheFormats) {
    int branches = 0, loads = 0, stores = 0;
    forEachExecutedRow([&](const OpcodeMap& map, uint32_t i, const OpcodeRow& row) {
        SCOPED_TRACE(std::string(map.table) + " " + std::to_string(i) + " " + row.name);
        const uint16_t fx = row.effects;
        const Format f = row.format;
        // Rs and RsRd belong to the register jumps, JR and JALR. Another executed instruction
        // given one of these formats would have to be a branch too, or the next check fails.
        const bool branchFormat = f == Format::Branch2 || f == Format::Branch1 || f == Format::BranchFpu ||
                                  f == Format::Jump || f == Format::Rs || f == Format::RsRd;
        // Holds in both directions: a branch needs one of these formats, and these formats need
        // the branch flag.
        EXPECT_EQ((fx & Fx::Branch) != 0, branchFormat);
        // One direction only, as a plain branch such as BEQ is neither likely nor linking.
        if (fx & (Fx::Likely | Fx::Link)) {
            EXPECT_TRUE(fx & Fx::Branch);
        }
        if (fx & (Fx::Load | Fx::Store)) {
            EXPECT_TRUE(f == Format::LoadStore || f == Format::FpuLoadStore);
            EXPECT_TRUE(fx & Fx::MayPause) << "a refused access pauses";
        }
        // The converse of the check above; together they tie the load and store flags to the two
        // memory formats.
        if (f == Format::LoadStore || f == Format::FpuLoadStore) {
            EXPECT_TRUE(fx & (Fx::Load | Fx::Store));
        }
        // The comparison yields 0 or 1, so each row adds at most one whatever the value of the
        // flag bit.
        branches += (fx & Fx::Branch) != 0;
        loads += (fx & Fx::Load) != 0;
        stores += (fx & Fx::Store) != 0;
    });
    // Eight primary compare branches, eight in REGIMM, four BC1 and the four jumps J, JAL, JR and
    // JALR make 24. The totals catch a flag and a format that are wrong together, which the checks
    // per row would let pass.
    EXPECT_EQ(branches, 24);
    EXPECT_EQ(loads, 13);
    EXPECT_EQ(stores, 10);
    EXPECT_TRUE(FinalRowOfWord(0x0000000C).effects & Fx::KernelCall) << "SYSCALL";
}
