// Every executed row of every opcode map, run once with the trace on for each
// of a table of register and immediate fields, against the lines recorded in
// trace_rows.txt. The trace text is part of what a user sees, quirks and all:
// any change to how a line is put together shows up here, row by row.
//
// Set ZOLV_RECORD_TRACE_ROWS=1 to write the file from the build under test
// instead of comparing (only when a line is meant to change).
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>
#include "cpu/opcode_tables.h"
#include "cpu_fixture.h"

namespace {

// How a word reaches a map: the rows it passes through first.
struct Through {
    const OpcodeMap* map;
    uint32_t index;
};
struct MapPath {
    const OpcodeMap* map;
    std::vector<Through> before;
};

uint32_t place(uint32_t word, const OpcodeMap& map, uint32_t index) {
    const uint32_t mask = uint32_t(map.mask) << map.shift;
    return (word & ~mask) | ((index << map.shift) & mask);
}

const std::vector<MapPath>& paths() {
    static const std::vector<MapPath> all = {
        {&normal_opc_map, {}},
        {&special_opc_map, {{&normal_opc_map, 0}}},
        {&regimm_opc_map, {{&normal_opc_map, 1}}},
        {&cop0_opc_map, {{&normal_opc_map, 16}}},
        {&cop0c0_opc_map, {{&normal_opc_map, 16}, {&cop0_opc_map, 16}}},
        {&special2_opc_map, {{&normal_opc_map, 28}}},
        {&mmi0_opc_map, {{&normal_opc_map, 28}, {&special2_opc_map, 8}}},
        {&mmi1_opc_map, {{&normal_opc_map, 28}, {&special2_opc_map, 40}}},
        {&mmi2_opc_map, {{&normal_opc_map, 28}, {&special2_opc_map, 9}}},
        {&mmi3_opc_map, {{&normal_opc_map, 28}, {&special2_opc_map, 41}}},
        {&pmfhl_opc_map, {{&normal_opc_map, 28}, {&special2_opc_map, 48}}},
        {&pmthl_opc_map, {{&normal_opc_map, 28}, {&special2_opc_map, 49}}},
        {&cop1_opc_map, {{&normal_opc_map, 17}}},
        {&cop1_bc1_opc_map, {{&normal_opc_map, 17}, {&cop1_opc_map, 8}}},
        {&cop1_s_opc_map, {{&normal_opc_map, 17}, {&cop1_opc_map, 16}}},
        {&cop1_W_L_opc_map, {{&normal_opc_map, 17}, {&cop1_opc_map, 20}}},
    };
    return all;
}

// rs, rt and the low half (rd, sa and function, or the immediate); the
// selector bits of the row's maps are written over them.
struct Fields {
    uint32_t rs, rt, low;
};
constexpr Fields kFields[] = {
    {0, 0, 0x0000},  {4, 5, 0x3040},   {31, 30, 0xFFFF}, {8, 9, 0x8000},
    {29, 2, 0x7FFF}, {16, 17, 0x1234}, {1, 31, 0xF8C0},  {26, 27, 0x00FF},
};

std::string escaped(const char* s) {
    std::string out;
    for (; *s; ++s) {
        if (*s == '\t') out += "\\t";
        else if (*s == '\n') out += "\\n";
        else if (*s == '\\') out += "\\\\";
        else out += *s;
    }
    return out;
}

const char* kFile = ZOLV_SOURCE_DIR "/tests/cpu/trace_rows.txt";

struct TraceRowsTest : CpuTest {
    // Registers with distinct values that keep every address in main RAM.
    static void FillRegisters() {
        for (int r = 1; r < 34; ++r) {
            MipsCpu.gpr[r].lo = 0x00200000u + 0x1230u * uint32_t(r);
            MipsCpu.gpr[r].hi = 0x0101010101010101ull * uint64_t(r);
        }
        for (int f = 0; f < 32; ++f) {
            const float v = 1.25f * float(f) - 7.0f;
            uint32_t bits;
            std::memcpy(&bits, &v, 4);
            MipsCpu.fpr[f].lo = bits;
        }
    }

    // The line each executed row leaves, keyed by map, position and word.
    static std::vector<std::string> CurrentLines() {
        std::vector<std::string> lines;
        for (const MapPath& p : paths()) {
            for (uint32_t i = 0; i <= p.map->mask; ++i) {
                const OpcodeRow& row = p.map->rows[i];
                if (row.kind != OpcodeKind::Executed) continue;
                // The kernel call runs a kernel function and has no line of its own.
                if (std::strcmp(row.name, "SYSCALL") == 0) continue;
                for (const Fields& f : kFields) {
                    uint32_t word = (f.rs << 21) | (f.rt << 16) | f.low;
                    for (const Through& s : p.before) word = place(word, *s.map, s.index);
                    word = place(word, *p.map, i);
                    if (&FinalRowOfWord(word) != &row) continue;
                    Load({enc::NOPW, enc::NOPW, word, enc::NOPW, enc::NOPW, enc::NOPW});
                    MipsCpu.pc = kProgram + 8;
                    MipsCpuClearPause();
                    MipsCpu.runMode = 0;
                    FillRegisters();
                    debugTempText[0] = '\0';
                    debug_op = 1;
                    Step();
                    debug_op = 0;
                    char key[64];
                    std::snprintf(key, sizeof key, "%s %u %8.8x\t", p.map->table, unsigned(i), word);
                    lines.push_back(key + escaped(debugTempText));
                }
            }
        }
        return lines;
    }
};

TEST_F(TraceRowsTest, EveryRowLeavesTheLineItLeftBefore) {
    const std::vector<std::string> now = CurrentLines();
    ASSERT_GT(now.size(), 1000u) << "the walk over the maps reached too few rows";
    if (std::getenv("ZOLV_RECORD_TRACE_ROWS")) {
        std::ofstream out(kFile);
        for (const std::string& l : now) out << l << '\n';
        GTEST_SKIP() << "recorded " << now.size() << " lines into " << kFile;
    }
    std::ifstream in(kFile);
    ASSERT_TRUE(in.good()) << kFile;
    std::vector<std::string> recorded;
    for (std::string l; std::getline(in, l);) recorded.push_back(l);
    ASSERT_EQ(now.size(), recorded.size());
    for (size_t k = 0; k < now.size(); ++k) EXPECT_EQ(now[k], recorded[k]);
}

}  // namespace
