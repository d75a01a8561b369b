// The opcode maps, one row per position, and the columns derived from them.
#include "cpu/opcode_tables.h"
#include <cstddef>
#include <initializer_list>
#include "cpu/executors.h"

namespace {

constexpr OpcodeRow E(Executor e, Predecoder p, const char* name) {
    return {e, p, name, OpcodeKind::Executed, nullptr};
}
// Every pause stub shares one executor, which names the instruction from its
// row, and one pre-decoder, which stores that executor.
constexpr OpcodeRow P(const char* name) {
    return {PauseStub, pStoreExecutor, name, OpcodeKind::PauseStub, nullptr};
}
constexpr OpcodeRow D(const char* name, const OpcodeMap* sub) {
    return {SubDispatch, pSubDispatch, name, OpcodeKind::SubDispatch, sub};
}
constexpr OpcodeRow NoInstruction{NI, pNI, "NI", OpcodeKind::NoInstruction, nullptr};

struct At {
    std::size_t index;
    OpcodeRow row;
};

// Positions not listed hold the no-instruction row.
template <std::size_t N>
constexpr std::array<OpcodeRow, N> buildMap(std::initializer_list<At> listed) {
    std::array<OpcodeRow, N> map{};
    for (std::size_t i = 0; i < N; ++i) map[i] = NoInstruction;
    for (const At& a : listed) map[a.index] = a.row;
    return map;
}

template <std::size_t N>
constexpr std::array<Executor, N> execColumn(const std::array<OpcodeRow, N>& map) {
    std::array<Executor, N> col{};
    for (std::size_t i = 0; i < N; ++i) col[i] = map[i].exec;
    return col;
}
template <std::size_t N>
constexpr std::array<Predecoder, N> preColumn(const std::array<OpcodeRow, N>& map) {
    std::array<Predecoder, N> col{};
    for (std::size_t i = 0; i < N; ++i) col[i] = map[i].pre;
    return col;
}
template <std::size_t Slots, std::size_t N>
constexpr std::array<const char*, Slots> nameColumn(const std::array<OpcodeRow, N>& map) {
    static_assert(Slots >= N);
    std::array<const char*, Slots> col{};
    for (std::size_t i = 0; i < N; ++i) col[i] = map[i].name;
    return col;
}

}  // namespace

constexpr std::array<OpcodeRow, 64> normal_map = buildMap<64>({
    {0, D("SPECIAL", &special_opc_map)},
    {1, D("REGIMM", &regimm_opc_map)},
    {2, E(J, pJ, "J")},
    {3, E(JAL, pJAL, "JAL")},
    {4, E(BEQ, pBEQ, "BEQ")},
    {5, E(BNE, pBNE, "BNE")},
    {6, E(BLEZ, pBLEZ, "BLEZ")},
    {7, E(BGTZ, pBGTZ, "BGTZ")},
    {8, E(ADDI, pADDI, "ADDI")},
    {9, E(ADDIU, pADDIU, "ADDIU")},
    {10, E(SLTI, pSLTI, "SLTI")},
    {11, E(SLTIU, pSLTIU, "SLTIU")},
    {12, E(ANDI, pANDI, "ANDI")},
    {13, E(ORI, pORI, "ORI")},
    {14, E(XORI, pXORI, "XORI")},
    {15, E(LUI, pLUI, "LUI")},
    {16, D("COP0", &cop0_opc_map)},
    {17, D("COP1", &cop1_opc_map)},
    {18, P("COP2")},
    {20, E(BEQL, pBEQL, "BEQL")},
    {21, E(BNEL, pBNEL, "BNEL")},
    {22, E(BLEZL, pBLEZL, "BLEZL")},
    {23, P("BGTZL")},
    {24, P("DADDI")},
    {25, E(DADDIU, pDADDIU, "DADDIU")},
    {26, E(LDL, pLDL, "LDL")},
    {27, E(LDR, pLDR, "LDR")},
    {28, D("SPECIAL2", &special2_opc_map)},
    {30, E(LQ, pLQ, "LQ")},
    {31, E(SQ, pSQ, "SQ")},
    {32, E(LB, pLB, "LB")},
    {33, E(LH, pLH, "LH")},
    {34, E(LWL, pLWL, "LWL")},
    {35, E(LW, pLW, "LW")},
    {36, E(LBU, pLBU, "LBU")},
    {37, E(LHU, pLHU, "LHU")},
    {38, E(LWR, pLWR, "LWR")},
    {39, E(LWU, pLWU, "LWU")},
    {40, E(SB, pSB, "SB")},
    {41, E(SH, pSH, "SH")},
    {42, E(SWL, pSWL, "SWL")},
    {43, E(SW, pSW, "SW")},
    {44, E(SDL, pSDL, "SDL")},
    {45, E(SDR, pSDR, "SDR")},
    {46, E(SWR, pSWR, "SWR")},
    {47, E(CACHE, pCACHE, "CACHE")},
    {49, E(LWC1, pLWC1, "LWC1")},
    {51, P("PREF")},
    {54, P("LQC2")},
    {55, E(LD, pLD, "LD")},
    {57, E(SWC1, pSWC1, "SWC1")},
    {62, P("SQC2")},
    {63, E(SD, pSD, "SD")},
});

constexpr std::array<OpcodeRow, 64> special_map = buildMap<64>({
    {0, E(SLL, pSLL, "SLL")},
    {2, E(SRL, pSRL, "SRL")},
    {3, E(SRA, pSRA, "SRA")},
    {4, E(SLLV, pSLLV, "SLLV")},
    {6, E(SRLV, pSRLV, "SRLV")},
    {7, E(SRAV, pSRAV, "SRAV")},
    {8, E(JR, pJR, "JR")},
    {9, E(JALR, pJALR, "JALR ")},
    {10, E(MOVZ, pMOVZ, "MOVZ")},
    {11, E(MOVN, pMOVN, "MOVN")},
    {12, E(SYSCALL, pSYSCALL, "SYSCALL")},
    {13, P("BREAK")},
    {15, E(SYNC, pSYNC, "SYNC")},
    {16, E(MFHI, pMFHI, "MFHI")},
    {17, P("MTHI")},
    {18, E(MFLO, pMFLO, "MFLO")},
    {19, P("MTLO")},
    {20, P("DSLLV")},
    {22, E(DSRLV, pDSRLV, "DSRLV")},
    {23, P("DSRAV")},
    {24, E(MULT, pMULT, "MULT")},
    {25, E(MULTU, pMULTU, "MULTU")},
    {26, E(DIV, pDIV, "DIV")},
    {27, E(DIVU, pDIVU, "DIVU")},
    {32, E(ADD, pADD, "ADD")},
    {33, E(ADDU, pADDU, "ADDU")},
    {34, E(SUB, pSUB, "SUB")},
    {35, E(SUBU, pSUBU, "SUBU")},
    {36, E(AND, pAND, "AND")},
    {37, E(OR, pOR, "OR")},
    {38, E(XOR, pXOR, "XOR")},
    {39, P("NOR")},
    {40, P("MFSA")},
    {41, P("MTSA")},
    {42, E(SLT, pSLT, "SLT")},
    {43, E(SLTU, pSLTU, "SLTU")},
    {44, P("DADD")},
    {45, E(DADDU, pDADDU, "DADDU")},
    {46, P("DSUB")},
    {47, E(DSUBU, pDSUBU, "DSUBU")},
    {48, P("TGE")},
    {49, P("TGEU")},
    {50, P("TLT")},
    {51, P("TLTU")},
    {52, P("TEQ")},
    {54, P("TNE")},
    {56, E(DSLL, pDSLL, "DSLL")},
    {58, E(DSRL, pDSRL, "DSRL")},
    {59, P("DSRA")},
    {60, E(DSLL32, pDSLL32, "DSLL32")},
    {62, E(DSRL32, pDSRL32, "DSRL32")},
    {63, E(DSRA32, pDSRA32, "DSRA32")},
});

constexpr std::array<OpcodeRow, 32> regimm_map = buildMap<32>({
    {0, E(BLTZ, pBLTZ, "BLTZ")},
    {1, E(BGEZ, pBGEZ, "BGEZ")},
    {2, E(BLTZL, pBLTZL, "BLTZL")},
    {3, E(BGEZL, pBGEZL, "BGEZL")},
    {8, P("TGEI")},
    {9, P("TGEIU")},
    {10, P("TLTI")},
    {11, P("TLTIU")},
    {12, P("TEQI")},
    {14, P("TNEI")},
    {16, P("BLTZAL")},
    {17, P("BGEZAL")},
    {18, P("BLTZALL")},
    {19, P("BGEZALL")},
    {24, P("MTSAB")},
    {25, P("MTSAH")},
});

// Rows 16-31 all lead to the C0 map, whatever bits 21-24 hold.
constexpr std::array<OpcodeRow, 32> cop0_map = [] {
    auto map = buildMap<32>({
        {0, E(MF0, pMF0, "MF0")},
        {4, P("MT0")},
        {8, P("BC0")},
    });
    for (std::size_t i = 16; i < 32; ++i) map[i] = D("C0", &cop0c0_opc_map);
    return map;
}();

constexpr std::array<OpcodeRow, 64> cop0c0_map = buildMap<64>({
    {1, P("TLBR")},
    {2, P("TLBWI")},
    {6, P("TLBWR")},
    {8, P("TLBP")},
    {24, P("ERET")},
    {56, E(EI, pEI, "EI")},
    {57, E(DI, pDI, "DI")},
});

constexpr std::array<OpcodeRow, 64> special2_map = buildMap<64>({
    {0, P("MADD")},
    {1, P("MADDU")},
    {4, P("PLZCW")},
    {8, P("MMI0")},
    {9, P("MMI2")},
    {16, P("MFHI1")},
    {17, P("MTHI1")},
    {18, P("MFLO1")},
    {19, P("MTLO1")},
    {24, E(MULT1, pMULT1, "MULT1")},
    {25, P("MULTU1")},
    {26, P("DIV1")},
    {27, P("DIVU1")},
    {32, P("MADD1")},
    {33, P("MADDU1")},
    {40, P("MMI1")},
    {41, P("MMI3")},
    {48, P("PMFHL")},
    {49, P("PMTHL")},
    {52, P("PSLLH")},
    {54, P("PSRLH")},
    {55, P("PSRAH")},
    {60, P("PSLLW")},
    {62, P("PSRLW")},
    {63, P("PSRAW")},
});

constexpr std::array<OpcodeRow, 32> cop1_map = buildMap<32>({
    {0, E(MFC1, pMFC1, "MFC1")},
    {2, P("CFC1")},
    {4, E(MTC1, pMTC1, "MTC1")},
    {6, P("CTC1")},
    {8, D("BC1", &cop1_bc1_opc_map)},
    {16, D("COP1_S", &cop1_s_opc_map)},
    {20, D("COP1_W", &cop1_W_L_opc_map)},
});

constexpr std::array<OpcodeRow, 4> cop1_bc1_map = buildMap<4>({
    {0, E(BC1F, pBC1F, "BC1F")},
    {1, E(BC1T, pBC1T, "BC1T")},
    {2, P("BC1FL")},
    {3, E(BC1TL, pBC1TL, "BC1TL")},
});

constexpr std::array<OpcodeRow, 64> cop1_s_map = buildMap<64>({
    {0, E(ADD_S, pADD_S, "ADD_S")},
    {1, E(SUB_S, pSUB_S, "SUB_S")},
    {2, E(MUL_S, pMUL_S, "MUL_S")},
    {3, E(DIV_S, pDIV_S, "DIV_S")},
    {4, P("SQRT_S")},
    {5, P("ABS_S")},
    {6, E(MOV_S, pMOV_S, "MOV_S")},
    {7, E(NEG_S, pNEG_S, "NEG_S")},
    {22, P("RSQRT_S")},
    {24, P("ADDA_S")},
    {25, P("SUBA_S")},
    {26, P("MULA_S")},
    {28, P("MADD_S")},
    {29, P("MSUB_S")},
    {30, P("MADDA_S")},
    {31, P("MSUBA_S")},
    {36, E(CVT_W_S, pCVT_W_S, "CVT_W_S")},
    {40, P("NI")},
    {41, P("NI")},
    {48, P("C_F_S")},
    {50, E(C_EQ_S, pC_EQ_S, "C_EQ_S")},
    {52, E(C_OLT_S, pC_OLT_S, "C_OLT_S")},
    {54, P("C_OLE_S")},
});

constexpr std::array<OpcodeRow, 64> cop1_W_L_map = buildMap<64>({
    {32, E(CVTS_W, pCVTS_W, "CVT_S")},
});

// Nothing dispatches here; kept so the names and stubs exist as the maps list them.
constexpr std::array<OpcodeRow, 2> cop1_movcf_map = buildMap<2>({
    {0, P("MOVF_fmt")},
    {1, P("MOVT_fmt")},
});

constexpr std::array<Executor, 64> normal_opc = execColumn(normal_map);
constexpr std::array<Executor, 64> special_opc = execColumn(special_map);
constexpr std::array<Executor, 32> regimm_opc = execColumn(regimm_map);
constexpr std::array<Executor, 32> cop0_opc = execColumn(cop0_map);
constexpr std::array<Executor, 64> cop0c0_opc = execColumn(cop0c0_map);
constexpr std::array<Executor, 64> special2_opc = execColumn(special2_map);
constexpr std::array<Executor, 32> cop1_opc = execColumn(cop1_map);
constexpr std::array<Executor, 4> cop1_bc1_opc = execColumn(cop1_bc1_map);
constexpr std::array<Executor, 64> cop1_s_opc = execColumn(cop1_s_map);
constexpr std::array<Executor, 64> cop1_W_L_opc = execColumn(cop1_W_L_map);
constexpr std::array<Executor, 2> cop1_movcf_opc = execColumn(cop1_movcf_map);

constexpr std::array<Predecoder, 64> pnormal_opc = preColumn(normal_map);
constexpr std::array<Predecoder, 64> pspecial_opc = preColumn(special_map);
constexpr std::array<Predecoder, 32> pregimm_opc = preColumn(regimm_map);
constexpr std::array<Predecoder, 32> pcop0_opc = preColumn(cop0_map);
constexpr std::array<Predecoder, 64> pcop0c0_opc = preColumn(cop0c0_map);
constexpr std::array<Predecoder, 64> pspecial2_opc = preColumn(special2_map);
constexpr std::array<Predecoder, 32> pcop1_opc = preColumn(cop1_map);
constexpr std::array<Predecoder, 4> pcop1_bc1_opc = preColumn(cop1_bc1_map);
constexpr std::array<Predecoder, 64> pcop1_s_opc = preColumn(cop1_s_map);
constexpr std::array<Predecoder, 64> pcop1_W_L_opc = preColumn(cop1_W_L_map);
constexpr std::array<Predecoder, 2> pcop1_movcf_opc = preColumn(cop1_movcf_map);

constexpr std::array<const char*, 64> debug_normal_opc = nameColumn<64>(normal_map);
constexpr std::array<const char*, 64> debug_special_opc = nameColumn<64>(special_map);
constexpr std::array<const char*, 32> debug_regimm_opc = nameColumn<32>(regimm_map);
constexpr std::array<const char*, 32> debug_cop0_opc = nameColumn<32>(cop0_map);
constexpr std::array<const char*, 64> debug_cop0c0_opc = nameColumn<64>(cop0c0_map);
constexpr std::array<const char*, 64> debug_special2_opc = nameColumn<64>(special2_map);
constexpr std::array<const char*, 32> debug_cop1_opc = nameColumn<32>(cop1_map);
constexpr std::array<const char*, 8> debug_cop1_bc1_opc = nameColumn<8>(cop1_bc1_map);
constexpr std::array<const char*, 64> debug_cop1_s_opc = nameColumn<64>(cop1_s_map);
constexpr std::array<const char*, 64> debug_cop1_W_L_opc = nameColumn<64>(cop1_W_L_map);
constexpr std::array<const char*, 2> debug_cop1_movcf_opc = nameColumn<2>(cop1_movcf_map);

// Selectors: the primary map by bits 26-31, the function maps by bits 0-5,
// REGIMM by bits 16-20, COP0 and COP1 by their format in bits 21-25 and BC1
// by bits 16-17. The MOVF/MOVT map is reached from nowhere.
const OpcodeMap normal_opc_map = {normal_map.data(), 26, 63, "normal_opc", "r5900:dbg_opcode", nullptr, nullptr};
const OpcodeMap special_opc_map = {special_map.data(), 0, 63, "special_opc", "r5900:dbg_opcode_special",
                                   nullptr, nullptr};
const OpcodeMap regimm_opc_map = {regimm_map.data(), 16, 31, "regimm_opc", "r5900:dbg_opcode_regimm",
                                  nullptr, nullptr};
const OpcodeMap cop0_opc_map = {cop0_map.data(), 21, 31, "cop0_opc", "r5900:dbg_opcode_cop0", nullptr,
                                &cop0c0_opc_map};
const OpcodeMap cop0c0_opc_map = {cop0c0_map.data(), 0, 63, "cop0c0_opc", "r5900:dbg_opcode_cop0c0",
                                  &cop0_opc_map, nullptr};
const OpcodeMap special2_opc_map = {special2_map.data(), 0, 63, "special2_opc", "r5900:dbg_opcode_special2",
                                    nullptr, &normal_opc_map};
const OpcodeMap cop1_opc_map = {cop1_map.data(), 21, 31, "cop1_opc", "r5900:dbg_opcode_cop1", nullptr, nullptr};
const OpcodeMap cop1_bc1_opc_map = {cop1_bc1_map.data(), 16, 3, "cop1_bc1_opc", "r5900:debug_cop1_BC1_opc",
                                    nullptr, nullptr};
const OpcodeMap cop1_s_opc_map = {cop1_s_map.data(), 0, 63, "cop1_s_opc", "r5900:debug_cop1_S_opc", nullptr,
                                  nullptr};
const OpcodeMap cop1_W_L_opc_map = {cop1_W_L_map.data(), 0, 63, "cop1_W_L_opc", "r5900:debug_cop1_W_opc",
                                    nullptr, nullptr};
const OpcodeMap cop1_movcf_opc_map = {cop1_movcf_map.data(), 16, 1, "cop1_movcf_opc",
                                      "r5900:debug_cop1_movcf_opc", nullptr, nullptr};

namespace {
// The builder sends the all-zero word to NOP without consulting the maps.
constexpr OpcodeRow nop_row = E(NOP, pNOP, "NOP");
}  // namespace

const OpcodeRow& WalkOpcodeMaps(uint32_t word, const OpcodeMap** map) {
    const OpcodeMap* at = &normal_opc_map;
    const OpcodeRow* row = &RowInMap(*at, word);
    while (row->kind == OpcodeKind::SubDispatch && row->sub) {
        at = row->sub;
        row = &RowInMap(*at, word);
    }
    if (map) *map = at;
    return *row;
}

const OpcodeRow& FinalRowOfWord(uint32_t word, const OpcodeMap** map) {
    if (word != 0) return WalkOpcodeMaps(word, map);
    if (map) *map = &normal_opc_map;
    return nop_row;
}
