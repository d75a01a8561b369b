// The opcode maps, one row per position, and the columns derived from them.
#include "cpu/opcode_tables.h"
#include <cstddef>
#include <initializer_list>
#include "cpu/executors.h"

namespace {

constexpr OpcodeRow E(Executor e, Predecoder p, const char* name) {
    return {e, p, name, OpcodeKind::Executed};
}
constexpr OpcodeRow P(Executor e, Predecoder p, const char* name) {
    return {e, p, name, OpcodeKind::PauseStub};
}
constexpr OpcodeRow D(Executor e, Predecoder p, const char* name) {
    return {e, p, name, OpcodeKind::SubDispatch};
}
constexpr OpcodeRow NoInstruction{NI, pNI, "NI", OpcodeKind::NoInstruction};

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
    {0, D(SPECIAL, pSPECIAL, "SPECIAL")},
    {1, D(REGIMM, pREGIMM, "REGIMM")},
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
    {16, D(COP0, pCOP0, "COP0")},
    {17, D(COP1, pCOP1, "COP1")},
    {18, P(COP2, pCOP2, "COP2")},
    {20, E(BEQL, pBEQL, "BEQL")},
    {21, E(BNEL, pBNEL, "BNEL")},
    {22, E(BLEZL, pBLEZL, "BLEZL")},
    {23, P(BGTZL, pBGTZL, "BGTZL")},
    {24, P(DADDI, pDADDI, "DADDI")},
    {25, E(DADDIU, pDADDIU, "DADDIU")},
    {26, E(LDL, pLDL, "LDL")},
    {27, E(LDR, pLDR, "LDR")},
    {28, D(SPECIAL2, pSPECIAL2, "SPECIAL2")},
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
    {51, P(PREF, pPREF, "PREF")},
    {54, P(LQC2, pLQC2, "LQC2")},
    {55, E(LD, pLD, "LD")},
    {57, E(SWC1, pSWC1, "SWC1")},
    {62, P(SQC2, pSQC2, "SQC2")},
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
    {13, P(BREAK, pBREAK, "BREAK")},
    {15, E(SYNC, pSYNC, "SYNC")},
    {16, E(MFHI, pMFHI, "MFHI")},
    {17, P(MTHI, pMTHI, "MTHI")},
    {18, E(MFLO, pMFLO, "MFLO")},
    {19, P(MTLO, pMTLO, "MTLO")},
    {20, P(DSLLV, pDSLLV, "DSLLV")},
    {22, E(DSRLV, pDSRLV, "DSRLV")},
    {23, P(DSRAV, pDSRAV, "DSRAV")},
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
    {39, P(NOR, pNOR, "NOR")},
    {40, P(MFSA, pMFSA, "MFSA")},
    {41, P(MTSA, pMTSA, "MTSA")},
    {42, E(SLT, pSLT, "SLT")},
    {43, E(SLTU, pSLTU, "SLTU")},
    {44, P(DADD, pDADD, "DADD")},
    {45, E(DADDU, pDADDU, "DADDU")},
    {46, P(DSUB, pDSUB, "DSUB")},
    {47, E(DSUBU, pDSUBU, "DSUBU")},
    {48, P(TGE, pTGE, "TGE")},
    {49, P(TGEU, pTGEU, "TGEU")},
    {50, P(TLT, pTLT, "TLT")},
    {51, P(TLTU, pTLTU, "TLTU")},
    {52, P(TEQ, pTEQ, "TEQ")},
    {54, P(TNE, pTNE, "TNE")},
    {56, E(DSLL, pDSLL, "DSLL")},
    {58, E(DSRL, pDSRL, "DSRL")},
    {59, P(DSRA, pDSRA, "DSRA")},
    {60, E(DSLL32, pDSLL32, "DSLL32")},
    {62, E(DSRL32, pDSRL32, "DSRL32")},
    {63, E(DSRA32, pDSRA32, "DSRA32")},
});

constexpr std::array<OpcodeRow, 32> regimm_map = buildMap<32>({
    {0, E(BLTZ, pBLTZ, "BLTZ")},
    {1, E(BGEZ, pBGEZ, "BGEZ")},
    {2, E(BLTZL, pBLTZL, "BLTZL")},
    {3, E(BGEZL, pBGEZL, "BGEZL")},
    {8, P(TGEI, pTGEI, "TGEI")},
    {9, P(TGEIU, pTGEIU, "TGEIU")},
    {10, P(TLTI, pTLTI, "TLTI")},
    {11, P(TLTIU, pTLTIU, "TLTIU")},
    {12, P(TEQI, pTEQI, "TEQI")},
    {14, P(TNEI, pTNEI, "TNEI")},
    {16, P(BLTZAL, pBLTZAL, "BLTZAL")},
    {17, P(BGEZAL, pBGEZAL, "BGEZAL")},
    {18, P(BLTZALL, pBLTZALL, "BLTZALL")},
    {19, P(BGEZALL, pBGEZALL, "BGEZALL")},
    {24, P(MTSAB, pMTSAB, "MTSAB")},
    {25, P(MTSAH, pMTSAH, "MTSAH")},
});

// Rows 16-31 all lead to the C0 map, whatever bits 21-24 hold.
constexpr std::array<OpcodeRow, 32> cop0_map = [] {
    auto map = buildMap<32>({
        {0, E(MF0, pMF0, "MF0")},
        {4, P(MT0, pMT0, "MT0")},
        {8, P(BC0, pBC0, "BC0")},
    });
    for (std::size_t i = 16; i < 32; ++i) map[i] = D(C0, pC0, "C0");
    return map;
}();

constexpr std::array<OpcodeRow, 64> cop0c0_map = buildMap<64>({
    {1, P(TLBR, pTLBR, "TLBR")},
    {2, P(TLBWI, pTLBWI, "TLBWI")},
    {6, P(TLBWR, pTLBWR, "TLBWR")},
    {8, P(TLBP, pTLBP, "TLBP")},
    {24, P(ERET, pERET, "ERET")},
    {56, E(EI, pEI, "EI")},
    {57, E(DI, pDI, "DI")},
});

constexpr std::array<OpcodeRow, 64> special2_map = buildMap<64>({
    {0, P(MADD, pMADD, "MADD")},
    {1, P(MADDU, pMADDU, "MADDU")},
    {4, P(PLZCW, pPLZCW, "PLZCW")},
    {8, P(MMI0, pMMI0, "MMI0")},
    {9, P(MMI2, pMMI2, "MMI2")},
    {16, P(MFHI1, pMFHI1, "MFHI1")},
    {17, P(MTHI1, pMTHI1, "MTHI1")},
    {18, P(MFLO1, pMFLO1, "MFLO1")},
    {19, P(MTLO1, pMTLO1, "MTLO1")},
    {24, E(MULT1, pMULT1, "MULT1")},
    {25, P(MULTU1, pMULTU1, "MULTU1")},
    {26, P(DIV1, pDIV1, "DIV1")},
    {27, P(DIVU1, pDIVU1, "DIVU1")},
    {32, P(MADD1, pMADD1, "MADD1")},
    {33, P(MADDU1, pMADDU1, "MADDU1")},
    {40, P(MMI1, pMMI1, "MMI1")},
    {41, P(MMI3, pMMI3, "MMI3")},
    {48, P(PMFHL, pPMFHL, "PMFHL")},
    {49, P(PMTHL, pPMTHL, "PMTHL")},
    {52, P(PSLLH, pPSLLH, "PSLLH")},
    {54, P(PSRLH, pPSRLH, "PSRLH")},
    {55, P(PSRAH, pPSRAH, "PSRAH")},
    {60, P(PSLLW, pPSLLW, "PSLLW")},
    {62, P(PSRLW, pPSRLW, "PSRLW")},
    {63, P(PSRAW, pPSRAW, "PSRAW")},
});

constexpr std::array<OpcodeRow, 32> cop1_map = buildMap<32>({
    {0, E(MFC1, pMFC1, "MFC1")},
    {2, P(CFC1, pCFC1, "CFC1")},
    {4, E(MTC1, pMTC1, "MTC1")},
    {6, P(CTC1, pCTC1, "CTC1")},
    {8, D(BC1, pBC1, "BC1")},
    {16, D(COP1_S, pCOP1_S, "COP1_S")},
    {20, D(COP1_W, pCOP1_W, "COP1_W")},
});

constexpr std::array<OpcodeRow, 4> cop1_bc1_map = buildMap<4>({
    {0, E(BC1F, pBC1F, "BC1F")},
    {1, E(BC1T, pBC1T, "BC1T")},
    {2, P(BC1FL, pBC1FL, "BC1FL")},
    {3, E(BC1TL, pBC1TL, "BC1TL")},
});

constexpr std::array<OpcodeRow, 64> cop1_s_map = buildMap<64>({
    {0, E(ADD_S, pADD_S, "ADD_S")},
    {1, E(SUB_S, pSUB_S, "SUB_S")},
    {2, E(MUL_S, pMUL_S, "MUL_S")},
    {3, E(DIV_S, pDIV_S, "DIV_S")},
    {4, P(SQRT_S, pSQRT_S, "SQRT_S")},
    {5, P(ABS_S, pABS_S, "ABS_S")},
    {6, E(MOV_S, pMOV_S, "MOV_S")},
    {7, E(NEG_S, pNEG_S, "NEG_S")},
    {22, P(RSQRT_S, pRSQRT_S, "RSQRT_S")},
    {24, P(ADDA_S, pADDA_S, "ADDA_S")},
    {25, P(SUBA_S, pSUBA_S, "SUBA_S")},
    {26, P(MULA_S, pMULA_S, "MULA_S")},
    {28, P(MADD_S, pMADD_S, "MADD_S")},
    {29, P(MSUB_S, pMSUB_S, "MSUB_S")},
    {30, P(MADDA_S, pMADDA_S, "MADDA_S")},
    {31, P(MSUBA_S, pMSUBA_S, "MSUBA_S")},
    {36, E(CVT_W_S, pCVT_W_S, "CVT_W_S")},
    {40, P(MAX_S, pMAX_S, "NI")},
    {41, P(MIN_S, pMIN_S, "NI")},
    {48, P(C_F_S, pC_F_S, "C_F_S")},
    {50, E(C_EQ_S, pC_EQ_S, "C_EQ_S")},
    {52, E(C_OLT_S, pC_OLT_S, "C_OLT_S")},
    {54, P(C_OLE_S, pC_OLE_S, "C_OLE_S")},
});

constexpr std::array<OpcodeRow, 64> cop1_W_L_map = buildMap<64>({
    {32, E(CVTS_W, pCVTS_W, "CVT_S")},
});

// Nothing dispatches here; kept so the names and stubs exist as the maps list them.
constexpr std::array<OpcodeRow, 2> cop1_movcf_map = buildMap<2>({
    {0, P(MOVF_fmt, pMOVF_fmt, "MOVF_fmt")},
    {1, P(MOVT_fmt, pMOVT_fmt, "MOVT_fmt")},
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

namespace {
// The builder sends the all-zero word to NOP without consulting the maps.
constexpr OpcodeRow nop_row = E(NOP, pNOP, "NOP");
}  // namespace

const OpcodeRow& FinalRowOfWord(uint32_t word) {
    if (word == 0) return nop_row;
    const uint32_t primary = word >> 26;
    switch (primary) {
    case 0: return special_map[word & 63];
    case 1: return regimm_map[(word >> 16) & 31];
    case 16: {
        const OpcodeRow& row = cop0_map[(word >> 21) & 31];
        return row.kind == OpcodeKind::SubDispatch ? cop0c0_map[word & 63] : row;
    }
    case 17: {
        const uint32_t fmt = (word >> 21) & 31;
        switch (fmt) {
        case 8: return cop1_bc1_map[(word >> 16) & 3];
        case 16: return cop1_s_map[word & 63];
        case 20: return cop1_W_L_map[word & 63];
        default: return cop1_map[fmt];
        }
    }
    case 28: return special2_map[word & 63];
    default: return normal_map[primary];
    }
}
