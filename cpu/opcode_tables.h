// The opcode maps: for each position an executor, a pre-decoder and a name,
// held side by side in one row so they cannot drift apart. A sub-dispatch row
// names the map where the word continues and the field that selects in it,
// so the decode walk is written once (FinalRowOfWord) and read by the
// pre-decoder, the sub-dispatch executors, the trace and the code check.
#pragma once
#include <array>
#include <cstdint>
#include "cpu/r5900.h"

// What a table position does with a word that reaches it.
enum class OpcodeKind : uint8_t {
    NoInstruction,   // NI: prints the word's names and pauses
    Executed,        // E
    PauseStub,       // P: pauses, leaving pc on the word
    SubDispatch,     // D: continues in a secondary map
};

struct OpcodeMap;

struct OpcodeRow {
    Executor exec;
    Predecoder pre;
    const char* name;
    OpcodeKind kind;
    const OpcodeMap* sub;   // SubDispatch rows: the map the word continues in
};

// A map and the word field that selects its rows: (word >> shift) & mask.
struct OpcodeMap {
    const OpcodeRow* rows;
    uint8_t shift;
    uint8_t mask;
    const char* table;       // its name in the code check's lines, "special_opc"
    const char* traceLabel;  // how the NI lines introduce its names
    // The NI lines of some maps also name the word's row in a neighbour map
    // (COP0 words are shown in the C0 map too, and C0 words in COP0; SPECIAL2
    // words are also shown in the primary map): that neighbour, if any, whose
    // line comes before (`namedBefore`) or after (`namedAfter`) its own.
    const OpcodeMap* namedBefore;
    const OpcodeMap* namedAfter;
};

extern const std::array<OpcodeRow, 64> normal_map;
extern const std::array<OpcodeRow, 64> special_map;
extern const std::array<OpcodeRow, 32> regimm_map;
extern const std::array<OpcodeRow, 32> cop0_map;
extern const std::array<OpcodeRow, 64> cop0c0_map;
extern const std::array<OpcodeRow, 64> special2_map;
extern const std::array<OpcodeRow, 32> cop1_map;
extern const std::array<OpcodeRow, 4> cop1_bc1_map;
extern const std::array<OpcodeRow, 64> cop1_s_map;
extern const std::array<OpcodeRow, 64> cop1_W_L_map;
extern const std::array<OpcodeRow, 2> cop1_movcf_map;
// The multimedia sub-maps and the PMFHL/PMTHL formats, by bits 6-10.
extern const std::array<OpcodeRow, 32> mmi0_map, mmi1_map, mmi2_map, mmi3_map, pmfhl_map, pmthl_map;

// The maps with their selectors; the walk starts in normal_opc_map.
extern const OpcodeMap normal_opc_map, special_opc_map, regimm_opc_map, cop0_opc_map, cop0c0_opc_map,
    special2_opc_map, cop1_opc_map, cop1_bc1_opc_map, cop1_s_opc_map, cop1_W_L_opc_map, cop1_movcf_opc_map,
    mmi0_opc_map, mmi1_opc_map, mmi2_opc_map, mmi3_opc_map, pmfhl_opc_map, pmthl_opc_map;

// The same maps as separate columns, derived from the rows above (never typed
// twice): executors, pre-decoders and names by position.
extern const std::array<Executor, 64> normal_opc, special_opc, cop0c0_opc, special2_opc, cop1_s_opc,
    cop1_W_L_opc;
extern const std::array<Executor, 32> regimm_opc, cop0_opc, cop1_opc;
extern const std::array<Executor, 4> cop1_bc1_opc;
extern const std::array<Executor, 2> cop1_movcf_opc;
extern const std::array<Predecoder, 64> pnormal_opc, pspecial_opc, pcop0c0_opc, pspecial2_opc,
    pcop1_s_opc, pcop1_W_L_opc;
extern const std::array<Predecoder, 32> pregimm_opc, pcop0_opc, pcop1_opc;
extern const std::array<Predecoder, 4> pcop1_bc1_opc;
extern const std::array<Predecoder, 2> pcop1_movcf_opc;
extern const std::array<const char*, 64> debug_normal_opc, debug_special_opc, debug_cop0c0_opc,
    debug_special2_opc, debug_cop1_s_opc, debug_cop1_W_L_opc;
extern const std::array<const char*, 32> debug_regimm_opc, debug_cop0_opc, debug_cop1_opc;
// Eight slots, the last four empty.
extern const std::array<const char*, 8> debug_cop1_bc1_opc;
extern const std::array<const char*, 2> debug_cop1_movcf_opc;

// Follows a word through the maps to the row that finally handles it, the
// all-zero word included (as SLL). When `map` is given it receives the map
// holding that row.
const OpcodeRow& WalkOpcodeMaps(uint32_t word, const OpcodeMap** map = nullptr);

// The same as the interpreter sees it: the all-zero word is the NOP row.
const OpcodeRow& FinalRowOfWord(uint32_t word, const OpcodeMap** map = nullptr);

// The row of `word` in `map` itself, without going further.
inline const OpcodeRow& RowInMap(const OpcodeMap& map, uint32_t word) {
    return map.rows[(word >> map.shift) & map.mask];
}
