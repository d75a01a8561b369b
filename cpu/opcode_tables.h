// The opcode maps: for each position an executor, a pre-decoder and a name,
// held side by side in one row so they cannot drift apart.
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

struct OpcodeRow {
    Executor exec;
    Predecoder pre;
    const char* name;
    OpcodeKind kind;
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

// The same maps as separate columns, derived from the rows above (never typed
// twice): executors, pre-decoders and names by position.
extern const std::array<Executor, 64> normal_opc, special_opc, cop0c0_opc, special2_opc, cop1_s_opc,
    cop1_W_L_opc;
extern const std::array<Executor, 32> regimm_opc, cop0_opc, cop1_opc, mmi0_opc, mmi1_opc, mmi2_opc, mmi3_opc,
    pmfhl_opc, pmthl_opc;
extern const std::array<Executor, 4> cop1_bc1_opc;
extern const std::array<Executor, 2> cop1_movcf_opc;
extern const std::array<Predecoder, 64> pnormal_opc, pspecial_opc, pcop0c0_opc, pspecial2_opc,
    pcop1_s_opc, pcop1_W_L_opc;
extern const std::array<Predecoder, 32> pregimm_opc, pcop0_opc, pcop1_opc, pmmi0_opc, pmmi1_opc, pmmi2_opc,
    pmmi3_opc, ppmfhl_opc, ppmthl_opc;
extern const std::array<Predecoder, 4> pcop1_bc1_opc;
extern const std::array<Predecoder, 2> pcop1_movcf_opc;
extern const std::array<const char*, 64> debug_normal_opc, debug_special_opc, debug_cop0c0_opc,
    debug_special2_opc, debug_cop1_s_opc, debug_cop1_W_L_opc;
extern const std::array<const char*, 32> debug_regimm_opc, debug_cop0_opc, debug_cop1_opc, debug_mmi0_opc,
    debug_mmi1_opc, debug_mmi2_opc, debug_mmi3_opc, debug_pmfhl_opc, debug_pmthl_opc;
// Eight slots, the last four empty.
extern const std::array<const char*, 8> debug_cop1_bc1_opc;
extern const std::array<const char*, 2> debug_cop1_movcf_opc;

// Follows a word through the maps to the row that finally handles it (the
// all-zero word is the NOP row, executed). Used by the code check and the tests.
const OpcodeRow& FinalRowOfWord(uint32_t word);
// The row of a multimedia sub-map: `function` is the SPECIAL2 position of the
// sub-dispatch row (8 MMI0, 40 MMI1, 9 MMI2, 41 MMI3, 48 PMFHL, 49 PMTHL),
// `index` bits 6-10 of the word.
const OpcodeRow& MmiSubMapRow(uint32_t function, uint32_t index);
