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

// Follows a word through the maps to the row that finally handles it (the
// all-zero word is the NOP row, executed). Used by the code check and the tests.
const OpcodeRow& FinalRowOfWord(uint32_t word);
