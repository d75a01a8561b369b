// The opcode maps: one row per position, holding everything the tree knows
// about the instruction there: its executor, its name, the operand format its
// decoder extracts, its trace line, its effects and the recompiler's
// translation, side by side so they cannot drift apart. Adding an
// instruction is one row plus its executor (and an emitter, if the
// recompiler is to translate it). A sub-dispatch row names the map where the
// word continues and the field that selects in it, so the decode walk is
// written once (FinalRowOfWord) and read by the decoders, the sub-dispatch
// executors, the trace, the recompiler and the code check.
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

// Which fields of the word a row decodes into its record (the name says
// them in the record's order; Imm is the immediate, zero- or sign-extended,
// Upper the LUI immediate in bits 16-31, Disp a branch's distance from the
// branch, Target a jump's, Code BREAK's bits 6-25, Sel COP0's selector).
enum class Format : uint8_t {
    None,          // the executor alone
    RsRtRd,        // rt, rs, rd
    RsRt,          // rt, rs
    Rd,
    Rs,
    RsRd,
    RtRdSa,        // rt, rd, sa
    ImmZext,       // rt, rs, Imm zero-extended
    ImmSext,       // rt, rs, Imm sign-extended
    Upper,         // rt, Upper
    LoadStore,     // rt, base, displacement
    FpuLoadStore,  // ft, base, displacement
    Branch2,       // rs, rt, Disp
    Branch1,       // rs, Disp
    BranchFpu,     // Disp
    Jump,          // Target
    Cop0,          // rt, rd, Sel
    FpuTransfer,   // rt, fs (rd's bits)
    Fpu3,          // fd (sa's bits), fs (rd's), ft (rt's)
    Fpu2,          // fd, fs
    FpuCompare,    // fs, ft
    Code,
    Count
};

// The general registers a format's fields name (rs, rt, rd or base), as the
// recompiler's register cache asks: bit 0 rs, 1 rt, 2 rd, 3 base.
constexpr uint8_t kNamesRs = 1, kNamesRt = 2, kNamesRd = 4, kNamesBase = 8;
constexpr uint8_t registersNamedBy(Format f) {
    switch (f) {
    case Format::RsRtRd: return kNamesRs | kNamesRt | kNamesRd;
    case Format::RsRt: case Format::ImmZext: case Format::ImmSext: case Format::Branch2: return kNamesRs | kNamesRt;
    case Format::Rd: return kNamesRd;
    case Format::Rs: case Format::Branch1: return kNamesRs;
    case Format::RsRd: return kNamesRs | kNamesRd;
    case Format::RtRdSa: case Format::Cop0: return kNamesRt | kNamesRd;
    case Format::Upper: case Format::FpuTransfer: return kNamesRt;
    case Format::LoadStore: return kNamesRt | kNamesBase;
    case Format::FpuLoadStore: return kNamesBase;
    default: return 0;
    }
}

// What a row's trace line shows after its address, in the order of the
// conversions in the row's text: register names (Rd, Rs, Rt; Fd, Fs, Ft
// for the FPU's), Imm the record's immediate, Sa the shift amount (decimal,
// or hexadecimal for SaHex), Target a branch's or jump's target, Disp and
// Base a load's or store's address parts.
enum class TraceShape : uint8_t {
    NoLine,        // the executor leaves the line before it
    Bare,          // the text alone
    RdRtRs, RdRsRt, RdRt, RdRs, RsRt, Rd, Rs,
    RtRsImm,       // rt, rs, Imm
    RtImm,         // rt, Imm
    RsImm,         // rs, Imm
    RdRtSa,        // rd, rt, Sa (%ld)
    RdRtSaHex,     // rd, rt, Sa (%lx)
    LoadStore,     // rt, Disp, base
    FpuStore,      // ft's number, Disp, base
    FpuLoad,       // ft, ft's value before the load
    Branch2,       // rs, rt, Target
    Branch1,       // rs, Target
    BranchFpu,     // the branch's condition field, Target
    Jump,          // Target
    JumpReg,       // rs, rs, rs's value (the target)
    JumpLinkReg,   // rd, rs, rs, rs's value
    Cop0,          // rt, COP0 register name, Sel
    RtFs,          // rt, fs
    RtFsNumber,    // rt, fs's number
    FdFsFt, FdFs, FsFd, FdFt, FsFt,
    Compare,       // the compare's condition field, fs, ft
    Code,          // BREAK's code
};

// What an instruction does beyond its registers, for the walkers that must
// know: the recompiler (where a block ends, which words branch), the code
// check and the trace.
namespace Fx {
constexpr uint16_t Branch = 1 << 0;      // a branch or jump, with a delay slot
constexpr uint16_t Likely = 1 << 1;      // its slot runs only when taken
constexpr uint16_t Link = 1 << 2;        // writes the return address
constexpr uint16_t Load = 1 << 3;        // reads guest memory
constexpr uint16_t Store = 1 << 4;       // writes guest memory
constexpr uint16_t HiLo = 1 << 5;        // reads or writes HI or LO
constexpr uint16_t MayPause = 1 << 6;    // may pause the CPU on itself
constexpr uint16_t KernelCall = 1 << 7;  // hands the CPU to the kernel, which may move pc anywhere
}  // namespace Fx

// The recompiler's translation of a row, if it has one: the recompiler
// keeps its emitters in a table indexed by this column (it is named after
// the instruction; instructions that share an emitter still have their own).
enum class Translation : uint8_t {
    None,
    ADD,
    ADDU,
    SUB,
    SUBU,
    ADDIU,
    DADDIU,
    DADDU,
    DSUBU,
    SLT,
    SLTU,
    SLTI,
    SLTIU,
    AND,
    OR,
    XOR,
    ANDI,
    ORI,
    XORI,
    LUI,
    SLL,
    SRL,
    SRA,
    SLLV,
    SRLV,
    SRAV,
    DSLL,
    DSRL,
    DSLL32,
    DSRL32,
    DSRA32,
    DSRLV,
    MOVZ,
    MOVN,
    MFHI,
    MFLO,
    MULT,
    MULTU,
    MULT1,
    DIV,
    DIVU,
    NOP,
    LB,
    LBU,
    LH,
    LHU,
    LW,
    LWU,
    LD,
    SB,
    SH,
    SW,
    SD,
    BEQ,
    BNE,
    BLEZ,
    BGTZ,
    BLTZ,
    BGEZ,
    BEQL,
    BNEL,
    BLEZL,
    BLTZL,
    BGEZL,
    J,
    JAL,
    JR,
    JALR,
    NOR,
    DADD,
    DSUB,
    DADDI,
    ADDI,
    DSRA,
    DSLLV,
    DSRAV,
    MTHI,
    MTLO,
    BGTZL,
    SYNC,
    PREF,
    CACHE,
    MFC1,
    MTC1,
    LWC1,
    SWC1,
    TGE,
    TGEU,
    TLT,
    TLTU,
    TEQ,
    TNE,
    TGEI,
    TGEIU,
    TLTI,
    TLTIU,
    TEQI,
    TNEI,
    LWL,
    LWR,
    SWL,
    SWR,
    LDL,
    LDR,
    SDL,
    SDR,
    LQ,
    SQ,
    Count
};

struct OpcodeRow {
    Executor exec;
    Predecoder pre;         // the decoder of `format`
    const char* name;
    OpcodeKind kind;
    const OpcodeMap* sub;   // SubDispatch rows: the map the word continues in
    Format format;
    TraceShape shape;
    const char* trace;      // the line after "address: ", printf conversions as `shape` orders them
    uint16_t effects;       // Fx bits
    Translation translation;
};

// The decoder of a format: fills those fields of the record being decoded
// (see MipsCpuDecodeRecord, which stores the executor).
template <Format F>
void decodeAs();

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

// The executed row whose executor is `e`, or null: how an executor finds
// its trace line. Only the trace asks, and only when it is on.
const OpcodeRow* RowOfExecutor(Executor e);

// The row of `word` in `map` itself, without going further.
inline const OpcodeRow& RowInMap(const OpcodeMap& map, uint32_t word) {
    return map.rows[(word >> map.shift) & map.mask];
}
