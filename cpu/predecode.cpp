// Pre-decoders: pull the operand fields a family needs out of the word once,
// before the program runs, and store the executor that will consume them.
#include "cpu/cpu_internal.h"
#include "cpu/executors.h"
#include "cpu/opcode_tables.h"

namespace {

DecodedInstruction& rec() { return *MipsCpu.decodedTable[MipsCpu.decodeIndex]; }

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

// Sub-dispatch: the word's walk ends on the row whose pre-decoder fills the
// record; used when a caller runs a map's pre-decoder by hand.
void pSubDispatch() { FinalRowOfWord(rec().word).pre(); }

void pStoreExecutor() { rec().handler = FinalRowOfWord(rec().word).exec; }
