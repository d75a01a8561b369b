// The opcode maps, one row per position, and the columns derived from them.
#include "cpu/opcode_tables.h"
#include <cstddef>
#include <initializer_list>
#include "cpu/executors.h"

namespace {

// Holds the decoding tables of the processor as compile-time data and finds the row that describes
// an instruction word. Each map is written once as a list of positions and rows; buildMap fills
// the gaps, and the executor, pre-decoder and name columns are copied out of the finished map, so
// they agree position by position. A row either ends the search or points at a further map, whose
// OpcodeMap says which bits of the word select in it. WalkOpcodeMaps follows those pointers from
// the primary map down, and FinalRowOfWord puts the all-zero word's special case in front of it.
constexpr OpcodeRow E(Executor e, Predecoder p, const char* name) {
    return {e, p, name, OpcodeKind::Executed, nullptr};
}
// Every pause stub shares one executor, which names the instruction from its
// row, and one pre-decoder, which stores that executor.
constexpr OpcodeRow P(const char* name) {
    return {PauseStub, pStoreExecutor, name, OpcodeKind::PauseStub, nullptr};
}
// All group rows share one executor and one pre-decoder, so the sub pointer is what tells one
// group from another. Only the address is stored here, which is why a row can name a map that is
// defined further down.
constexpr OpcodeRow D(const char* name, const OpcodeMap* sub) {
    return {SubDispatch, pSubDispatch, name, OpcodeKind::SubDispatch, sub};
}
// Fills the gaps with a complete row, so an unlisted position still has an executor and a
// pre-decoder to call and a name to print. A value-initialised row would leave null pointers
// there.
constexpr OpcodeRow NoInstruction{NI, pNI, "NI", OpcodeKind::NoInstruction, nullptr};

// Pairs a row with its position, so the lists below can skip numbers and the index is read off the
// entry, not counted.
struct At {
    std::size_t index;
    OpcodeRow row;
};

// Positions not listed hold the no-instruction row.
template <std::size_t N>
constexpr std::array<OpcodeRow, N> buildMap(std::initializer_list<At> listed) {
    // N cannot be deduced from the list and is given by the caller. Since the maps are constexpr,
    // an index of N or more stops the build instead of writing past the array.
    std::array<OpcodeRow, N> map{};
    for (std::size_t i = 0; i < N; ++i) map[i] = NoInstruction;
    // Runs after the fill, so listed rows replace the filler. If an index is listed twice the
    // later entry wins without a diagnostic, so check that a position is free before adding to a
    // map.
    for (const At& a : listed) map[a.index] = a.row;
    return map;
}

// Copies one member of each row and keeps the index: row 33 of special_map is ADDU, so
// special_opc[33] is the ADDU executor. Change the row, not the column.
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
// Slots comes first so that a caller can state it while N is deduced from the map. The column may
// be longer than the map; the slots past N stay null, unlike a gap within the map, which reads
// "NI".
template <std::size_t Slots, std::size_t N>
constexpr std::array<const char*, Slots> nameColumn(const std::array<OpcodeRow, N>& map) {
    // The loop writes N names, so a column shorter than its map would be overrun.
    static_assert(Slots >= N);
    std::array<const char*, Slots> col{};
    for (std::size_t i = 0; i < N; ++i) col[i] = map[i].name;
    return col;
}

}  // namespace

// Indexed by the top six bits: 0x8FBF0010 has 35 there and lands on LW. Rows 0, 1, 16, 17 and 28
// only lead on to other maps; 19, 29, 48, 50, 52, 53, 56 and 58-61 are not listed and become NI.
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
    {23, E(BGTZL, pBGTZL, "BGTZL")},
    {24, E(DADDI, pDADDI, "DADDI")},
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
    {51, E(PREF, pPREF, "PREF")},
    {54, P("LQC2")},
    {55, E(LD, pLD, "LD")},
    {57, E(SWC1, pSWC1, "SWC1")},
    {62, P("SQC2")},
    {63, E(SD, pSD, "SD")},
});

// Reached when the top six bits are zero, and indexed by the low six: 0x03E00008 ends in 8 and is
// JR. Position 0 is SLL, which is also what the all-zero word would select here, hence the
// separate nop_row.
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
    {13, E(BREAK, pBREAK, "BREAK")},
    {15, E(SYNC, pSYNC, "SYNC")},
    {16, E(MFHI, pMFHI, "MFHI")},
    {17, E(MTHI, pMTHI, "MTHI")},
    {18, E(MFLO, pMFLO, "MFLO")},
    {19, E(MTLO, pMTLO, "MTLO")},
    {20, E(DSLLV, pDSLLV, "DSLLV")},
    {22, E(DSRLV, pDSRLV, "DSRLV")},
    {23, E(DSRAV, pDSRAV, "DSRAV")},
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
    {39, E(NOR, pNOR, "NOR")},
    {40, E(MFSA, pMFSA, "MFSA")},
    {41, E(MTSA, pMTSA, "MTSA")},
    {42, E(SLT, pSLT, "SLT")},
    {43, E(SLTU, pSLTU, "SLTU")},
    {44, E(DADD, pDADD, "DADD")},
    {45, E(DADDU, pDADDU, "DADDU")},
    {46, E(DSUB, pDSUB, "DSUB")},
    {47, E(DSUBU, pDSUBU, "DSUBU")},
    {48, E(TGE, pTGE, "TGE")},
    {49, E(TGEU, pTGEU, "TGEU")},
    {50, E(TLT, pTLT, "TLT")},
    {51, E(TLTU, pTLTU, "TLTU")},
    {52, E(TEQ, pTEQ, "TEQ")},
    {54, E(TNE, pTNE, "TNE")},
    {56, E(DSLL, pDSLL, "DSLL")},
    {58, E(DSRL, pDSRL, "DSRL")},
    {59, E(DSRA, pDSRA, "DSRA")},
    {60, E(DSLL32, pDSLL32, "DSLL32")},
    {62, E(DSRL32, pDSRL32, "DSRL32")},
    {63, E(DSRA32, pDSRA32, "DSRA32")},
});

// The selector sits where other instructions keep a register number: 0x04110001 has 1 in its top
// six bits and 17 in bits 16-20, which gives BGEZAL.
constexpr std::array<OpcodeRow, 32> regimm_map = buildMap<32>({
    {0, E(BLTZ, pBLTZ, "BLTZ")},
    {1, E(BGEZ, pBGEZ, "BGEZ")},
    {2, E(BLTZL, pBLTZL, "BLTZL")},
    {3, E(BGEZL, pBGEZL, "BGEZL")},
    {8, E(TGEI, pTGEI, "TGEI")},
    {9, E(TGEIU, pTGEIU, "TGEIU")},
    {10, E(TLTI, pTLTI, "TLTI")},
    {11, E(TLTIU, pTLTIU, "TLTIU")},
    {12, E(TEQI, pTEQI, "TEQI")},
    {14, E(TNEI, pTNEI, "TNEI")},
    {16, E(BLTZAL, pBLTZAL, "BLTZAL")},
    {17, E(BGEZAL, pBGEZAL, "BGEZAL")},
    {18, E(BLTZALL, pBLTZALL, "BLTZALL")},
    {19, E(BGEZALL, pBGEZALL, "BGEZALL")},
    {24, E(MTSAB, pMTSAB, "MTSAB")},
    {25, E(MTSAH, pMTSAH, "MTSAH")},
});

// Rows 16-31 all lead to the C0 map, whatever bits 21-24 hold.
constexpr std::array<OpcodeRow, 32> cop0_map = [] {
    // Built in a lambda because the sixteen equal rows come from a loop; the result is still a
    // constant. Positions 1-3, 5-7 and 9-15 keep the filler from buildMap.
    auto map = buildMap<32>({
        {0, E(MF0, pMF0, "MF0")},
        {4, E(MT0, pMT0, "MT0")},
        {8, P("BC0")},
    });
    // Bit 25 set is enough to get here, and the low six bits then decide. 0x42000038 has 16 in
    // bits 21-25 and 56 in its low bits, so it ends at EI.
    for (std::size_t i = 16; i < 32; ++i) map[i] = D("C0", &cop0c0_opc_map);
    return map;
}();

// Of the seven rows listed, only EI and DI have executors of their own; the others go to the
// shared pause stub.
constexpr std::array<OpcodeRow, 64> cop0c0_map = buildMap<64>({
    {1, P("TLBR")},
    {2, P("TLBWI")},
    {6, P("TLBWR")},
    {8, P("TLBP")},
    {24, P("ERET")},
    {56, E(EI, pEI, "EI")},
    {57, E(DI, pDI, "DI")},
});

// Mixes final rows with six that lead on. For those six the low bits pick the sub-map and bits
// 6-10 pick within it: 0x70000008 goes from primary row 28 to row 8 here, then to row 0 of
// mmi0_map, PADDW.
constexpr std::array<OpcodeRow, 64> special2_map = buildMap<64>({
    {0, E(MADD, pMADD, "MADD")},
    {1, E(MADDU, pMADDU, "MADDU")},
    {4, E(PLZCW, pPLZCW, "PLZCW")},
    {8, D("MMI0", &mmi0_opc_map)},
    {9, D("MMI2", &mmi2_opc_map)},
    {16, E(MFHI1, pMFHI1, "MFHI1")},
    {17, E(MTHI1, pMTHI1, "MTHI1")},
    {18, E(MFLO1, pMFLO1, "MFLO1")},
    {19, E(MTLO1, pMTLO1, "MTLO1")},
    {24, E(MULT1, pMULT1, "MULT1")},
    {25, E(MULTU1, pMULTU1, "MULTU1")},
    {26, E(DIV1, pDIV1, "DIV1")},
    {27, E(DIVU1, pDIVU1, "DIVU1")},
    {32, E(MADD1, pMADD1, "MADD1")},
    {33, E(MADDU1, pMADDU1, "MADDU1")},
    {40, D("MMI1", &mmi1_opc_map)},
    {41, D("MMI3", &mmi3_opc_map)},
    {48, D("PMFHL", &pmfhl_opc_map)},
    {49, D("PMTHL", &pmthl_opc_map)},
    {52, E(PSLLH, pPSLLH, "PSLLH")},
    {54, E(PSRLH, pPSRLH, "PSRLH")},
    {55, E(PSRAH, pPSRAH, "PSRAH")},
    {60, E(PSLLW, pPSLLW, "PSLLW")},
    {62, E(PSRLW, pPSRLW, "PSRLW")},
    {63, E(PSRAW, pPSRAW, "PSRAW")},
});

// The multimedia sub-maps, indexed by bits 6-10.
constexpr std::array<OpcodeRow, 32> mmi0_map = buildMap<32>({
    {0, E(PADDW, pPADDW, "PADDW")},
    {1, E(PSUBW, pPSUBW, "PSUBW")},
    {2, E(PCGTW, pPCGTW, "PCGTW")},
    {3, E(PMAXW, pPMAXW, "PMAXW")},
    {4, E(PADDH, pPADDH, "PADDH")},
    {5, E(PSUBH, pPSUBH, "PSUBH")},
    {6, E(PCGTH, pPCGTH, "PCGTH")},
    {7, E(PMAXH, pPMAXH, "PMAXH")},
    {8, E(PADDB, pPADDB, "PADDB")},
    {9, E(PSUBB, pPSUBB, "PSUBB")},
    {10, E(PCGTB, pPCGTB, "PCGTB")},
    {16, E(PADDSW, pPADDSW, "PADDSW")},
    {17, E(PSUBSW, pPSUBSW, "PSUBSW")},
    {18, E(PEXTLW, pPEXTLW, "PEXTLW")},
    {19, E(PPACW, pPPACW, "PPACW")},
    {20, E(PADDSH, pPADDSH, "PADDSH")},
    {21, E(PSUBSH, pPSUBSH, "PSUBSH")},
    {22, E(PEXTLH, pPEXTLH, "PEXTLH")},
    {23, E(PPACH, pPPACH, "PPACH")},
    {24, E(PADDSB, pPADDSB, "PADDSB")},
    {25, E(PSUBSB, pPSUBSB, "PSUBSB")},
    {26, E(PEXTLB, pPEXTLB, "PEXTLB")},
    {27, E(PPACB, pPPACB, "PPACB")},
    {30, E(PEXT5, pPEXT5, "PEXT5")},
    {31, E(PPAC5, pPPAC5, "PPAC5")},
});

// Entered from SPECIAL2 row 40. Position 0 is a gap, so 0x70000028, with bits 6-10 clear, is NI,
// although the same field under row 8 gives PADDW.
constexpr std::array<OpcodeRow, 32> mmi1_map = buildMap<32>({
    {1, E(PABSW, pPABSW, "PABSW")},
    {2, E(PCEQW, pPCEQW, "PCEQW")},
    {3, E(PMINW, pPMINW, "PMINW")},
    {4, E(PADSBH, pPADSBH, "PADSBH")},
    {5, E(PABSH, pPABSH, "PABSH")},
    {6, E(PCEQH, pPCEQH, "PCEQH")},
    {7, E(PMINH, pPMINH, "PMINH")},
    {10, E(PCEQB, pPCEQB, "PCEQB")},
    {16, E(PADDUW, pPADDUW, "PADDUW")},
    {17, E(PSUBUW, pPSUBUW, "PSUBUW")},
    {18, E(PEXTUW, pPEXTUW, "PEXTUW")},
    {20, E(PADDUH, pPADDUH, "PADDUH")},
    {21, E(PSUBUH, pPSUBUH, "PSUBUH")},
    {22, E(PEXTUH, pPEXTUH, "PEXTUH")},
    {24, E(PADDUB, pPADDUB, "PADDUB")},
    {25, E(PSUBUB, pPSUBUB, "PSUBUB")},
    {26, E(PEXTUB, pPEXTUB, "PEXTUB")},
    {27, E(QFSRV, pQFSRV, "QFSRV")},
});

// Entered from SPECIAL2 row 9. 0x70000489 has 9 in its low six bits and 18 in bits 6-10, which
// gives PAND.
constexpr std::array<OpcodeRow, 32> mmi2_map = buildMap<32>({
    {0, E(PMADDW, pPMADDW, "PMADDW")},
    {2, E(PSLLVW, pPSLLVW, "PSLLVW")},
    {3, E(PSRLVW, pPSRLVW, "PSRLVW")},
    {4, E(PMSUBW, pPMSUBW, "PMSUBW")},
    {8, E(PMFHI, pPMFHI, "PMFHI")},
    {9, E(PMFLO, pPMFLO, "PMFLO")},
    {10, E(PINTH, pPINTH, "PINTH")},
    {12, E(PMULTW, pPMULTW, "PMULTW")},
    {13, E(PDIVW, pPDIVW, "PDIVW")},
    {14, E(PCPYLD, pPCPYLD, "PCPYLD")},
    {16, E(PMADDH, pPMADDH, "PMADDH")},
    {17, E(PHMADH, pPHMADH, "PHMADH")},
    {18, E(PAND, pPAND, "PAND")},
    {19, E(PXOR, pPXOR, "PXOR")},
    {20, E(PMSUBH, pPMSUBH, "PMSUBH")},
    {21, E(PHMSBH, pPHMSBH, "PHMSBH")},
    {26, E(PEXEH, pPEXEH, "PEXEH")},
    {27, E(PREVH, pPREVH, "PREVH")},
    {28, E(PMULTH, pPMULTH, "PMULTH")},
    {29, E(PDIVBW, pPDIVBW, "PDIVBW")},
    {30, E(PEXEW, pPEXEW, "PEXEW")},
    {31, E(PROT3W, pPROT3W, "PROT3W")},
});

// Entered from SPECIAL2 row 41. The same sub-index means something else than in mmi2_map: 18 is
// POR here and PAND there, so a row put in the wrong map still builds but decodes the wrong word.
constexpr std::array<OpcodeRow, 32> mmi3_map = buildMap<32>({
    {0, E(PMADDUW, pPMADDUW, "PMADDUW")},
    {3, E(PSRAVW, pPSRAVW, "PSRAVW")},
    {8, E(PMTHI, pPMTHI, "PMTHI")},
    {9, E(PMTLO, pPMTLO, "PMTLO")},
    {10, E(PINTEH, pPINTEH, "PINTEH")},
    {12, E(PMULTUW, pPMULTUW, "PMULTUW")},
    {13, E(PDIVUW, pPDIVUW, "PDIVUW")},
    {14, E(PCPYUD, pPCPYUD, "PCPYUD")},
    {18, E(POR, pPOR, "POR")},
    {19, E(PNOR, pPNOR, "PNOR")},
    {26, E(PEXCH, pPEXCH, "PEXCH")},
    {27, E(PCPYH, pPCPYH, "PCPYH")},
    {30, E(PEXCW, pPEXCW, "PEXCW")},
});

// The formats of PMFHL and PMTHL.
constexpr std::array<OpcodeRow, 32> pmfhl_map = buildMap<32>({
    {0, E(PMFHL_LW, pPMFHL_LW, "PMFHL_LW")},
    {1, E(PMFHL_UW, pPMFHL_UW, "PMFHL_UW")},
    {2, E(PMFHL_SLW, pPMFHL_SLW, "PMFHL_SLW")},
    {3, E(PMFHL_LH, pPMFHL_LH, "PMFHL_LH")},
    {4, E(PMFHL_SH, pPMFHL_SH, "PMFHL_SH")},
});

// Only format 0 is listed; the other 31 values of the field give NI.
constexpr std::array<OpcodeRow, 32> pmthl_map = buildMap<32>({
    {0, E(PMTHL_LW, pPMTHL_LW, "PMTHL_LW")},
});

// The format in bits 21-25 either ends the search (the register moves) or picks a map that reads
// yet another field: bits 16-17 for BC1, the low six bits for formats 16 and 20.
constexpr std::array<OpcodeRow, 32> cop1_map = buildMap<32>({
    {0, E(MFC1, pMFC1, "MFC1")},
    {2, E(CFC1, pCFC1, "CFC1")},
    {4, E(MTC1, pMTC1, "MTC1")},
    {6, E(CTC1, pCTC1, "CTC1")},
    {8, D("BC1", &cop1_bc1_opc_map)},
    {16, D("COP1_S", &cop1_s_opc_map)},
    {20, D("COP1_W", &cop1_W_L_opc_map)},
});

// Two selector bits and four rows leave no gap. Bit 16 chooses between the F and T conditions and
// bit 17 adds the L form, so 0x45030000, with both set, is BC1TL.
constexpr std::array<OpcodeRow, 4> cop1_bc1_map = buildMap<4>({
    {0, E(BC1F, pBC1F, "BC1F")},
    {1, E(BC1T, pBC1T, "BC1T")},
    {2, E(BC1FL, pBC1FL, "BC1FL")},
    {3, E(BC1TL, pBC1TL, "BC1TL")},
});

// Entered for format 16 and indexed by the low six bits: 0x46000018 has 24 there and is ADDA_S.
constexpr std::array<OpcodeRow, 64> cop1_s_map = buildMap<64>({
    {0, E(ADD_S, pADD_S, "ADD_S")},
    {1, E(SUB_S, pSUB_S, "SUB_S")},
    {2, E(MUL_S, pMUL_S, "MUL_S")},
    {3, E(DIV_S, pDIV_S, "DIV_S")},
    {4, E(SQRT_S, pSQRT_S, "SQRT_S")},
    {5, E(ABS_S, pABS_S, "ABS_S")},
    {6, E(MOV_S, pMOV_S, "MOV_S")},
    {7, E(NEG_S, pNEG_S, "NEG_S")},
    {22, E(RSQRT_S, pRSQRT_S, "RSQRT_S")},
    {24, E(ADDA_S, pADDA_S, "ADDA_S")},
    {25, E(SUBA_S, pSUBA_S, "SUBA_S")},
    {26, E(MULA_S, pMULA_S, "MULA_S")},
    {28, E(MADD_S, pMADD_S, "MADD_S")},
    {29, E(MSUB_S, pMSUB_S, "MSUB_S")},
    {30, E(MADDA_S, pMADDA_S, "MADDA_S")},
    {31, E(MSUBA_S, pMSUBA_S, "MSUBA_S")},
    {36, E(CVT_W_S, pCVT_W_S, "CVT_W_S")},
    {40, E(MAX_S, pMAX_S, "NI")},
    {41, E(MIN_S, pMIN_S, "NI")},
    {48, E(C_F_S, pC_F_S, "C_F_S")},
    {50, E(C_EQ_S, pC_EQ_S, "C_EQ_S")},
    {52, E(C_OLT_S, pC_OLT_S, "C_OLT_S")},
    {54, E(C_OLE_S, pC_OLE_S, "C_OLE_S")},
});

// Entered for format 20, where one function is listed: 0x46800020 has 32 in its low six bits and
// reaches it. Any other function of this format is NI.
constexpr std::array<OpcodeRow, 64> cop1_W_L_map = buildMap<64>({
    {32, E(CVTS_W, pCVTS_W, "CVT_S")},
});

// Nothing dispatches here; kept so the names and stubs exist as the maps list them.
constexpr std::array<OpcodeRow, 2> cop1_movcf_map = buildMap<2>({
    {0, P("MOVF_fmt")},
    {1, P("MOVT_fmt")},
});

// Plain arrays of function pointers, worked out at compile time from the maps above. A group's
// position holds SubDispatch and a gap holds NI, so no entry is null.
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

// Lines up with the executor columns: pnormal_opc[i] belongs to the same row as normal_opc[i].
// Pause-stub positions hold pStoreExecutor, which those rows share.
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

// A group's position gives the name of the group, such as "SPECIAL" at 0 of the primary column,
// and not that of an instruction.
constexpr std::array<const char*, 64> debug_normal_opc = nameColumn<64>(normal_map);
constexpr std::array<const char*, 64> debug_special_opc = nameColumn<64>(special_map);
constexpr std::array<const char*, 32> debug_regimm_opc = nameColumn<32>(regimm_map);
constexpr std::array<const char*, 32> debug_cop0_opc = nameColumn<32>(cop0_map);
constexpr std::array<const char*, 64> debug_cop0c0_opc = nameColumn<64>(cop0c0_map);
constexpr std::array<const char*, 64> debug_special2_opc = nameColumn<64>(special2_map);
constexpr std::array<const char*, 32> debug_cop1_opc = nameColumn<32>(cop1_map);
// Eight slots over a map of four rows: entries 4-7 are null, so a reader that indexes by more than
// two bits has to allow for that before printing.
constexpr std::array<const char*, 8> debug_cop1_bc1_opc = nameColumn<8>(cop1_bc1_map);
constexpr std::array<const char*, 64> debug_cop1_s_opc = nameColumn<64>(cop1_s_map);
constexpr std::array<const char*, 64> debug_cop1_W_L_opc = nameColumn<64>(cop1_W_L_map);
constexpr std::array<const char*, 2> debug_cop1_movcf_opc = nameColumn<2>(cop1_movcf_map);

// Selectors: the primary map by bits 26-31, the function maps by bits 0-5,
// REGIMM by bits 16-20, COP0 and COP1 by their format in bits 21-25 and BC1
// by bits 16-17. The MOVF/MOVT map is reached from nowhere.
const OpcodeMap normal_opc_map = {normal_map.data(), 26, 63, "normal_opc", "r5900:dbg_opcode", nullptr, nullptr};
// The second and third values are the selector's lowest bit and the mask for its width. The mask
// has to stay one below the number of rows, here 63 for 64, or a word could select past the end of
// the map.
const OpcodeMap special_opc_map = {special_map.data(), 0, 63, "special_opc", "r5900:dbg_opcode_special",
                                   nullptr, nullptr};
const OpcodeMap regimm_opc_map = {regimm_map.data(), 16, 31, "regimm_opc", "r5900:dbg_opcode_regimm",
                                  nullptr, nullptr};
// The last two pointers name the maps whose rows an NI line adds before and after this map's own.
// Here the C0 row follows, read from the same word's low six bits.
const OpcodeMap cop0_opc_map = {cop0_map.data(), 21, 31, "cop0_opc", "r5900:dbg_opcode_cop0", nullptr,
                                &cop0c0_opc_map};
// Points back at the COP0 map that leads here. The cycle is harmless to the walk, which follows
// only the sub pointers in the rows and not these neighbours.
const OpcodeMap cop0c0_opc_map = {cop0c0_map.data(), 0, 63, "cop0c0_opc", "r5900:dbg_opcode_cop0c0",
                                  &cop0_opc_map, nullptr};
// Its NI line is followed by the primary row, the one that led here.
const OpcodeMap special2_opc_map = {special2_map.data(), 0, 63, "special2_opc", "r5900:dbg_opcode_special2",
                                    nullptr, &normal_opc_map};
const OpcodeMap cop1_opc_map = {cop1_map.data(), 21, 31, "cop1_opc", "r5900:dbg_opcode_cop1", nullptr, nullptr};
// The mask keeps bits 16-17 only, so bits 18-20 have no say: 0x45040000 selects row 0, BC1F, just
// as 0x45000000 does.
const OpcodeMap cop1_bc1_opc_map = {cop1_bc1_map.data(), 16, 3, "cop1_bc1_opc", "r5900:debug_cop1_BC1_opc",
                                    nullptr, nullptr};
const OpcodeMap cop1_s_opc_map = {cop1_s_map.data(), 0, 63, "cop1_s_opc", "r5900:debug_cop1_S_opc", nullptr,
                                  nullptr};
// Selects by the same bits as the format 16 map but must stay separate from it: function 32 is a
// conversion here and NI there.
const OpcodeMap cop1_W_L_opc_map = {cop1_W_L_map.data(), 0, 63, "cop1_W_L_opc", "r5900:debug_cop1_W_opc",
                                    nullptr, nullptr};
// The multimedia sub-maps select by bits 6-10; their NI lines name the
// SPECIAL2 row before their own and the primary row after it.
const OpcodeMap mmi0_opc_map = {mmi0_map.data(), 6, 31, "mmi0_opc", "r5900:dbg_opcode_mmi0", &special2_opc_map,
                                &normal_opc_map};
const OpcodeMap mmi1_opc_map = {mmi1_map.data(), 6, 31, "mmi1_opc", "r5900:dbg_opcode_mmi1", &special2_opc_map,
                                &normal_opc_map};
const OpcodeMap mmi2_opc_map = {mmi2_map.data(), 6, 31, "mmi2_opc", "r5900:dbg_opcode_mmi2", &special2_opc_map,
                                &normal_opc_map};
const OpcodeMap mmi3_opc_map = {mmi3_map.data(), 6, 31, "mmi3_opc", "r5900:dbg_opcode_mmi3", &special2_opc_map,
                                &normal_opc_map};
// Bits 6-10 are the format here: 0x700000F0 has 48 in its low six bits and 3 in this field, which
// gives PMFHL_LH.
const OpcodeMap pmfhl_opc_map = {pmfhl_map.data(), 6, 31, "pmfhl_opc", "r5900:dbg_opcode_pmfhl",
                                 &special2_opc_map, &normal_opc_map};
const OpcodeMap pmthl_opc_map = {pmthl_map.data(), 6, 31, "pmthl_opc", "r5900:dbg_opcode_pmthl",
                                 &special2_opc_map, &normal_opc_map};
const OpcodeMap cop1_movcf_opc_map = {cop1_movcf_map.data(), 16, 1, "cop1_movcf_opc",
                                      "r5900:debug_cop1_movcf_opc", nullptr, nullptr};

namespace {
// The builder sends the all-zero word to NOP without consulting the maps.
constexpr OpcodeRow nop_row = E(NOP, pNOP, "NOP");
}  // namespace

// Finds the row where decoding of a word ends, by looking the same word up in one map after
// another. The returned reference points into the static maps, so it stays valid and may be
// compared by address. A zero word is not special here and comes out as SLL; callers that want NOP
// use FinalRowOfWord.
const OpcodeRow& WalkOpcodeMaps(uint32_t word, const OpcodeMap** map) {
    const OpcodeMap* at = &normal_opc_map;
    const OpcodeRow* row = &RowInMap(*at, word);
    // Ends after three lookups at most, for instance primary, SPECIAL2, MMI0, because no group row
    // points back up. One that did could send the same word round for ever. A group row without a
    // map would be returned as it stands.
    while (row->kind == OpcodeKind::SubDispatch && row->sub) {
        // The map moves on before the row is read, so the two always belong together and the map
        // handed back is the one that holds the returned row.
        at = row->sub;
        row = &RowInMap(*at, word);
    }
    // The caller may pass null when only the row matters.
    if (map) *map = at;
    return *row;
}

// Gives the row the builder would act on: NOP for zero, the walk's result for anything else. Only
// the word with all bits clear is caught; 0x00000040, a shift with register 0 as its target, is
// still SLL.
const OpcodeRow& FinalRowOfWord(uint32_t word, const OpcodeMap** map) {
    if (word != 0) return WalkOpcodeMaps(word, map);
    // The primary map is reported so that the caller has a map in this case too, but nop_row is
    // not one of its rows. Do not work out a position by subtracting the map's first row from the
    // returned address.
    if (map) *map = &normal_opc_map;
    return nop_row;
}
