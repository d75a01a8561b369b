// Pre-decoders: pull the operand fields a family needs out of the word once,
// before the program runs, and store the executor that will consume them.
#include "cpu/cpu_internal.h"
#include "cpu/executors.h"
#include "cpu/opcode_tables.h"

namespace {

// The record being decoded, named by MipsCpuDecodeRecord for the pre-decoder
// it calls.
DecodedInstruction* decoding = nullptr;

DecodedInstruction& rec() { return *decoding; }

constexpr uint32_t fieldRs(uint32_t w) { return (w >> 21) & 31; }
constexpr uint32_t fieldRt(uint32_t w) { return (w >> 16) & 31; }
constexpr uint32_t fieldRd(uint32_t w) { return (w >> 11) & 31; }
constexpr uint32_t fieldSa(uint32_t w) { return (w >> 6) & 31; }
constexpr uint64_t zext16(uint32_t w) { return w & 0xFFFF; }
constexpr int64_t sext16(uint32_t w) { return int16_t(uint16_t(w)); }
// Offset counted in words from the delay slot, so target = own address + distance.
constexpr int64_t branchDistance(uint32_t w) { return sext16(w) * 4 + 4; }

template <Executor X>
void executorOnly() {
    rec().handler = X;
}

template <Executor X>
void threeReg() {
    DecodedInstruction& d = rec();
    d.handler = X;
    d.rt = fieldRt(d.word);
    d.rs = fieldRs(d.word);
    d.rd = fieldRd(d.word);
}

template <Executor X>
void divide() {
    DecodedInstruction& d = rec();
    d.handler = X;
    d.rt = fieldRt(d.word);
    d.rs = fieldRs(d.word);
}

template <Executor X>
void hiLoRead() {
    DecodedInstruction& d = rec();
    d.handler = X;
    d.rd = fieldRd(d.word);
}

template <Executor X>
void immShift() {
    DecodedInstruction& d = rec();
    d.handler = X;
    d.rt = fieldRt(d.word);
    d.rd = fieldRd(d.word);
    d.sa = fieldSa(d.word);
}

template <Executor X>
void immZext() {
    DecodedInstruction& d = rec();
    d.handler = X;
    d.rt = fieldRt(d.word);
    d.rs = fieldRs(d.word);
    d.imm = zext16(d.word);
}

template <Executor X>
void immSext() {
    DecodedInstruction& d = rec();
    d.handler = X;
    d.rt = fieldRt(d.word);
    d.rs = fieldRs(d.word);
    d.imm = uint64_t(sext16(d.word));
}

template <Executor X>
void loadStore() {
    DecodedInstruction& d = rec();
    d.handler = X;
    d.rt = fieldRt(d.word);
    d.base = fieldRs(d.word);
    d.disp = sext16(d.word);
}

template <Executor X>
void fpuLoadStore() {
    DecodedInstruction& d = rec();
    d.handler = X;
    d.ft = fieldRt(d.word);
    d.base = fieldRs(d.word);
    d.disp = sext16(d.word);
}

template <Executor X>
void twoRegBranch() {
    DecodedInstruction& d = rec();
    d.handler = X;
    d.rs = fieldRs(d.word);
    d.rt = fieldRt(d.word);
    d.disp = branchDistance(d.word);
}

template <Executor X>
void oneRegBranch() {
    DecodedInstruction& d = rec();
    d.handler = X;
    d.rs = fieldRs(d.word);
    d.disp = branchDistance(d.word);
}

template <Executor X>
void fpuBranch() {
    DecodedInstruction& d = rec();
    d.handler = X;
    d.disp = branchDistance(d.word);
}

template <Executor X>
void jump() {
    DecodedInstruction& d = rec();
    d.handler = X;
    d.target = uint64_t(d.word & 0x03FFFFFF) << 2;
}

template <Executor X>
void fpuTransfer() {
    DecodedInstruction& d = rec();
    d.handler = X;
    d.rt = fieldRt(d.word);
    d.fs = fieldRd(d.word);
}

template <Executor X>
void fpuThreeReg() {
    DecodedInstruction& d = rec();
    d.handler = X;
    d.fd = fieldSa(d.word);
    d.fs = fieldRd(d.word);
    d.ft = fieldRt(d.word);
}

template <Executor X>
void fpuTwoReg() {
    DecodedInstruction& d = rec();
    d.handler = X;
    d.fd = fieldSa(d.word);
    d.fs = fieldRd(d.word);
}

template <Executor X>
void fpuCompare() {
    DecodedInstruction& d = rec();
    d.handler = X;
    d.fs = fieldRd(d.word);
    d.ft = fieldRt(d.word);
}

}  // namespace

// Three-register
void pADD() { threeReg<ADD>(); }
void pADDU() { threeReg<ADDU>(); }
void pSUB() { threeReg<SUB>(); }
void pSUBU() { threeReg<SUBU>(); }
void pAND() { threeReg<AND>(); }
void pOR() { threeReg<OR>(); }
void pXOR() { threeReg<XOR>(); }
void pSLT() { threeReg<SLT>(); }
void pSLTU() { threeReg<SLTU>(); }
void pDADDU() { threeReg<DADDU>(); }
void pDSUBU() { threeReg<DSUBU>(); }
void pMOVZ() { threeReg<MOVZ>(); }
void pMOVN() { threeReg<MOVN>(); }
void pSLLV() { threeReg<SLLV>(); }
void pSRLV() { threeReg<SRLV>(); }
void pSRAV() { threeReg<SRAV>(); }
void pDSRLV() { threeReg<DSRLV>(); }
void pMULT() { threeReg<MULT>(); }
void pMULTU() { threeReg<MULTU>(); }
void pMULT1() { threeReg<MULT1>(); }
// Divide, HI/LO read
void pDIV() { divide<DIV>(); }
void pDIVU() { divide<DIVU>(); }
void pMFHI() { hiLoRead<MFHI>(); }
void pMFLO() { hiLoRead<MFLO>(); }
// Immediate shift
void pSLL() { immShift<SLL>(); }
void pSRL() { immShift<SRL>(); }
void pSRA() { immShift<SRA>(); }
void pDSLL() { immShift<DSLL>(); }
void pDSRL() { immShift<DSRL>(); }
void pDSLL32() { immShift<DSLL32>(); }
void pDSRL32() { immShift<DSRL32>(); }
void pDSRA32() { immShift<DSRA32>(); }
// Immediate ALU; ADDI keeps its immediate zero-extended until it first runs
void pADDI() { immZext<ADDI>(); }
void pANDI() { immZext<ANDI>(); }
void pORI() { immZext<ORI>(); }
void pXORI() { immZext<XORI>(); }
void pADDIU() { immSext<ADDIU>(); }
void pSLTI() { immSext<SLTI>(); }
void pSLTIU() { immSext<SLTIU>(); }
void pDADDIU() { immSext<DADDIU>(); }
void pLUI() {
    DecodedInstruction& d = rec();
    d.handler = LUI;
    d.rt = fieldRt(d.word);
    d.imm = zext16(d.word) << 16;
}
// Loads and stores
void pLB() { loadStore<LB>(); }
void pLBU() { loadStore<LBU>(); }
void pLH() { loadStore<LH>(); }
void pLHU() { loadStore<LHU>(); }
void pLW() { loadStore<LW>(); }
void pLWU() { loadStore<LWU>(); }
void pLWL() { loadStore<LWL>(); }
void pLWR() { loadStore<LWR>(); }
void pLD() { loadStore<LD>(); }
void pLDL() { loadStore<LDL>(); }
void pLDR() { loadStore<LDR>(); }
void pLQ() { loadStore<LQ>(); }
void pSB() { loadStore<SB>(); }
void pSH() { loadStore<SH>(); }
void pSW() { loadStore<SW>(); }
void pSWL() { loadStore<SWL>(); }
void pSWR() { loadStore<SWR>(); }
void pSD() { loadStore<SD>(); }
void pSDL() { loadStore<SDL>(); }
void pSDR() { loadStore<SDR>(); }
void pSQ() { loadStore<SQ>(); }
void pLWC1() { fpuLoadStore<LWC1>(); }
void pSWC1() { fpuLoadStore<SWC1>(); }
// Branches and jumps
void pBEQ() { twoRegBranch<BEQ>(); }
void pBNE() { twoRegBranch<BNE>(); }
void pBEQL() { twoRegBranch<BEQL>(); }
void pBNEL() { twoRegBranch<BNEL>(); }
void pBLEZ() { oneRegBranch<BLEZ>(); }
void pBGTZ() { oneRegBranch<BGTZ>(); }
void pBLEZL() { oneRegBranch<BLEZL>(); }
void pBLTZ() { oneRegBranch<BLTZ>(); }
void pBGEZ() { oneRegBranch<BGEZ>(); }
void pBLTZL() { oneRegBranch<BLTZL>(); }
void pBGEZL() { oneRegBranch<BGEZL>(); }
void pBC1F() { fpuBranch<BC1F>(); }
void pBC1T() { fpuBranch<BC1T>(); }
void pBC1TL() { fpuBranch<BC1TL>(); }
void pJ() { jump<J>(); }
void pJAL() { jump<JAL>(); }
void pJR() {
    DecodedInstruction& d = rec();
    d.handler = JR;
    d.rs = fieldRs(d.word);
}
void pJALR() {
    DecodedInstruction& d = rec();
    d.handler = JALR;
    d.rs = fieldRs(d.word);
    d.rd = fieldRd(d.word);
}
// Coprocessors
void pMF0() {
    DecodedInstruction& d = rec();
    d.handler = MF0;
    d.rt = fieldRt(d.word);
    d.rd = fieldRd(d.word);
    d.sel = d.word & 7;
}
void pMFC1() { fpuTransfer<MFC1>(); }
void pMTC1() { fpuTransfer<MTC1>(); }
void pADD_S() { fpuThreeReg<ADD_S>(); }
void pSUB_S() { fpuThreeReg<SUB_S>(); }
void pMUL_S() { fpuThreeReg<MUL_S>(); }
void pDIV_S() { fpuThreeReg<DIV_S>(); }
void pMOV_S() { fpuTwoReg<MOV_S>(); }
void pNEG_S() { fpuTwoReg<NEG_S>(); }
void pCVT_W_S() { fpuTwoReg<CVT_W_S>(); }
void pCVTS_W() { fpuTwoReg<CVTS_W>(); }
void pC_EQ_S() { fpuCompare<C_EQ_S>(); }
void pC_OLT_S() { fpuCompare<C_OLT_S>(); }
// Executor only
void pSYSCALL() { executorOnly<SYSCALL>(); }
void pSYNC() { executorOnly<SYNC>(); }
void pCACHE() { executorOnly<CACHE>(); }
void pEI() { executorOnly<EI>(); }
void pDI() { executorOnly<DI>(); }
void pNI() { executorOnly<NI>(); }
void pNOP() { executorOnly<NOP>(); }

// The rest of the integer and branch set, traps and the SA register
void pNOR() { threeReg<NOR>(); }
void pDADD() { threeReg<DADD>(); }
void pDSUB() { threeReg<DSUB>(); }
void pDSLLV() { threeReg<DSLLV>(); }
void pDSRAV() { threeReg<DSRAV>(); }
void pDADDI() { immSext<DADDI>(); }
void pDSRA() { immShift<DSRA>(); }
void pMTHI() { threeReg<MTHI>(); }
void pMTLO() { threeReg<MTLO>(); }
void pBGTZL() { oneRegBranch<BGTZL>(); }
void pBLTZAL() { oneRegBranch<BLTZAL>(); }
void pBGEZAL() { oneRegBranch<BGEZAL>(); }
void pBLTZALL() { oneRegBranch<BLTZALL>(); }
void pBGEZALL() { oneRegBranch<BGEZALL>(); }
void pTGE() { divide<TGE>(); }
void pTGEU() { divide<TGEU>(); }
void pTLT() { divide<TLT>(); }
void pTLTU() { divide<TLTU>(); }
void pTEQ() { divide<TEQ>(); }
void pTNE() { divide<TNE>(); }
void pTGEI() { immSext<TGEI>(); }
void pTGEIU() { immSext<TGEIU>(); }
void pTLTI() { immSext<TLTI>(); }
void pTLTIU() { immSext<TLTIU>(); }
void pTEQI() { immSext<TEQI>(); }
void pTNEI() { immSext<TNEI>(); }
// The code field, bits 6-25, for the trace and the pause message.
void pBREAK() {
    DecodedInstruction& d = rec();
    d.handler = BREAK;
    d.imm = (d.word >> 6) & 0xFFFFF;
}
void pMFSA() { hiLoRead<MFSA>(); }
void pMTSA() { threeReg<MTSA>(); }
void pMTSAB() { immZext<MTSAB>(); }
void pMTSAH() { immZext<MTSAH>(); }
// COP0 writes, PREF, the rest of the FPU
void pMT0() {
    DecodedInstruction& d = rec();
    d.handler = MT0;
    d.rt = fieldRt(d.word);
    d.rd = fieldRd(d.word);
    d.sel = d.word & 7;
}
void pPREF() { executorOnly<PREF>(); }
void pCFC1() { fpuTransfer<CFC1>(); }
void pCTC1() { fpuTransfer<CTC1>(); }
void pBC1FL() { fpuBranch<BC1FL>(); }
void pSQRT_S() { fpuThreeReg<SQRT_S>(); }
void pABS_S() { fpuTwoReg<ABS_S>(); }
void pRSQRT_S() { fpuThreeReg<RSQRT_S>(); }
void pADDA_S() { fpuCompare<ADDA_S>(); }
void pSUBA_S() { fpuCompare<SUBA_S>(); }
void pMULA_S() { fpuCompare<MULA_S>(); }
void pMADDA_S() { fpuCompare<MADDA_S>(); }
void pMSUBA_S() { fpuCompare<MSUBA_S>(); }
void pMADD_S() { fpuThreeReg<MADD_S>(); }
void pMSUB_S() { fpuThreeReg<MSUB_S>(); }
void pMAX_S() { fpuThreeReg<MAX_S>(); }
void pMIN_S() { fpuThreeReg<MIN_S>(); }
void pC_F_S() { fpuCompare<C_F_S>(); }
void pC_OLE_S() { fpuCompare<C_OLE_S>(); }
// The multimedia set. Every form takes rs, rt and rd from the three-register
// family (the two-operand forms ignore what they do not use); the shifts by
// an amount take the immediate-shift family.
void pMADD() { threeReg<MADD>(); }
void pMADDU() { threeReg<MADDU>(); }
void pMADD1() { threeReg<MADD1>(); }
void pMADDU1() { threeReg<MADDU1>(); }
void pPLZCW() { threeReg<PLZCW>(); }
void pMFHI1() { threeReg<MFHI1>(); }
void pMTHI1() { threeReg<MTHI1>(); }
void pMFLO1() { threeReg<MFLO1>(); }
void pMTLO1() { threeReg<MTLO1>(); }
void pMULTU1() { threeReg<MULTU1>(); }
void pDIV1() { threeReg<DIV1>(); }
void pDIVU1() { threeReg<DIVU1>(); }
void pPSLLH() { immShift<PSLLH>(); }
void pPSRLH() { immShift<PSRLH>(); }
void pPSRAH() { immShift<PSRAH>(); }
void pPSLLW() { immShift<PSLLW>(); }
void pPSRLW() { immShift<PSRLW>(); }
void pPSRAW() { immShift<PSRAW>(); }
void pPADDW() { threeReg<PADDW>(); }
void pPSUBW() { threeReg<PSUBW>(); }
void pPCGTW() { threeReg<PCGTW>(); }
void pPMAXW() { threeReg<PMAXW>(); }
void pPADDH() { threeReg<PADDH>(); }
void pPSUBH() { threeReg<PSUBH>(); }
void pPCGTH() { threeReg<PCGTH>(); }
void pPMAXH() { threeReg<PMAXH>(); }
void pPADDB() { threeReg<PADDB>(); }
void pPSUBB() { threeReg<PSUBB>(); }
void pPCGTB() { threeReg<PCGTB>(); }
void pPADDSW() { threeReg<PADDSW>(); }
void pPSUBSW() { threeReg<PSUBSW>(); }
void pPEXTLW() { threeReg<PEXTLW>(); }
void pPPACW() { threeReg<PPACW>(); }
void pPADDSH() { threeReg<PADDSH>(); }
void pPSUBSH() { threeReg<PSUBSH>(); }
void pPEXTLH() { threeReg<PEXTLH>(); }
void pPPACH() { threeReg<PPACH>(); }
void pPADDSB() { threeReg<PADDSB>(); }
void pPSUBSB() { threeReg<PSUBSB>(); }
void pPEXTLB() { threeReg<PEXTLB>(); }
void pPPACB() { threeReg<PPACB>(); }
void pPEXT5() { threeReg<PEXT5>(); }
void pPPAC5() { threeReg<PPAC5>(); }
void pPABSW() { threeReg<PABSW>(); }
void pPCEQW() { threeReg<PCEQW>(); }
void pPMINW() { threeReg<PMINW>(); }
void pPADSBH() { threeReg<PADSBH>(); }
void pPABSH() { threeReg<PABSH>(); }
void pPCEQH() { threeReg<PCEQH>(); }
void pPMINH() { threeReg<PMINH>(); }
void pPCEQB() { threeReg<PCEQB>(); }
void pPADDUW() { threeReg<PADDUW>(); }
void pPSUBUW() { threeReg<PSUBUW>(); }
void pPEXTUW() { threeReg<PEXTUW>(); }
void pPADDUH() { threeReg<PADDUH>(); }
void pPSUBUH() { threeReg<PSUBUH>(); }
void pPEXTUH() { threeReg<PEXTUH>(); }
void pPADDUB() { threeReg<PADDUB>(); }
void pPSUBUB() { threeReg<PSUBUB>(); }
void pPEXTUB() { threeReg<PEXTUB>(); }
void pQFSRV() { threeReg<QFSRV>(); }
void pPMADDW() { threeReg<PMADDW>(); }
void pPSLLVW() { threeReg<PSLLVW>(); }
void pPSRLVW() { threeReg<PSRLVW>(); }
void pPMSUBW() { threeReg<PMSUBW>(); }
void pPMFHI() { threeReg<PMFHI>(); }
void pPMFLO() { threeReg<PMFLO>(); }
void pPINTH() { threeReg<PINTH>(); }
void pPMULTW() { threeReg<PMULTW>(); }
void pPDIVW() { threeReg<PDIVW>(); }
void pPCPYLD() { threeReg<PCPYLD>(); }
void pPMADDH() { threeReg<PMADDH>(); }
void pPHMADH() { threeReg<PHMADH>(); }
void pPAND() { threeReg<PAND>(); }
void pPXOR() { threeReg<PXOR>(); }
void pPMSUBH() { threeReg<PMSUBH>(); }
void pPHMSBH() { threeReg<PHMSBH>(); }
void pPEXEH() { threeReg<PEXEH>(); }
void pPREVH() { threeReg<PREVH>(); }
void pPMULTH() { threeReg<PMULTH>(); }
void pPDIVBW() { threeReg<PDIVBW>(); }
void pPEXEW() { threeReg<PEXEW>(); }
void pPROT3W() { threeReg<PROT3W>(); }
void pPMADDUW() { threeReg<PMADDUW>(); }
void pPSRAVW() { threeReg<PSRAVW>(); }
void pPMTHI() { threeReg<PMTHI>(); }
void pPMTLO() { threeReg<PMTLO>(); }
void pPINTEH() { threeReg<PINTEH>(); }
void pPMULTUW() { threeReg<PMULTUW>(); }
void pPDIVUW() { threeReg<PDIVUW>(); }
void pPCPYUD() { threeReg<PCPYUD>(); }
void pPOR() { threeReg<POR>(); }
void pPNOR() { threeReg<PNOR>(); }
void pPEXCH() { threeReg<PEXCH>(); }
void pPCPYH() { threeReg<PCPYH>(); }
void pPEXCW() { threeReg<PEXCW>(); }
void pPMFHL_LW() { threeReg<PMFHL_LW>(); }
void pPMFHL_UW() { threeReg<PMFHL_UW>(); }
void pPMFHL_SLW() { threeReg<PMFHL_SLW>(); }
void pPMFHL_LH() { threeReg<PMFHL_LH>(); }
void pPMFHL_SH() { threeReg<PMFHL_SH>(); }
void pPMTHL_LW() { threeReg<PMTHL_LW>(); }

// Sub-dispatch: the word's walk ends on the row whose pre-decoder fills the
// record; used when a caller runs a map's pre-decoder by hand.
void pSubDispatch() { FinalRowOfWord(rec().word).pre(); }

void pStoreExecutor() { rec().handler = FinalRowOfWord(rec().word).exec; }

void MipsCpuDecodeRecord(DecodedInstruction& d, uint32_t word) {
    d = DecodedInstruction{};
    d.word = word;
    decoding = &d;
    FinalRowOfWord(word).pre();
}
