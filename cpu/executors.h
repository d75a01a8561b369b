// Every executor and pre-decoder the opcode tables name. An executor bears the
// instruction's name, its pre-decoder the same name with a leading p.
//
// Files: exec_integer.cpp (arithmetic, logic, shifts, HI/LO, MULT1),
// exec_branch.cpp (branches, jumps, SYSCALL), exec_loadstore.cpp (loads and
// stores), exec_cop.cpp (COP0, FPU, CACHE, SYNC), exec_stubs.cpp (the pause stub,
// NI, NOP and the sub-dispatchers), predecode.cpp (every pre-decoder).
#pragma once

// Executed: integer
void ADD(); void ADDU(); void SUB(); void SUBU(); void ADDI(); void ADDIU(); void DADDIU();
void DADDU(); void DSUBU(); void SLT(); void SLTU(); void SLTI(); void SLTIU();
void AND(); void OR(); void XOR(); void ANDI(); void ORI(); void XORI(); void LUI();
void SLL(); void SRL(); void SRA(); void SLLV(); void SRLV(); void SRAV();
void DSLL(); void DSRL(); void DSLL32(); void DSRL32(); void DSRA32(); void DSRLV();
void MOVZ(); void MOVN(); void MFHI(); void MFLO(); void MULT(); void MULTU(); void DIV(); void DIVU();
void MULT1();
// Executed: branches and jumps
void J(); void JAL(); void JR(); void JALR(); void BEQ(); void BNE(); void BLEZ(); void BGTZ();
void BEQL(); void BNEL(); void BLEZL(); void BLTZ(); void BGEZ(); void BLTZL(); void BGEZL();
void SYSCALL();
// Executed: loads and stores
void LB(); void LBU(); void LH(); void LHU(); void LW(); void LWU(); void LWL(); void LWR();
void LD(); void LDL(); void LDR(); void LQ(); void SB(); void SH(); void SW(); void SWL(); void SWR();
void SD(); void SDL(); void SDR(); void SQ(); void LWC1(); void SWC1();
// Executed: coprocessors and system
void MF0(); void EI(); void DI(); void CACHE(); void SYNC();
void MFC1(); void MTC1(); void BC1F(); void BC1T(); void BC1TL();
void ADD_S(); void SUB_S(); void MUL_S(); void DIV_S(); void MOV_S(); void NEG_S(); void CVT_W_S();
void C_EQ_S(); void C_OLT_S(); void CVTS_W();
// No instruction, all-zero word
void NI(); void NOP();
// Shared by every sub-dispatch row: continue the word's walk through the maps
// and run the row it ends on (reached only when a caller runs a map by hand:
// the decoded records always hold the final executor).
void SubDispatch();
// Shared by every pause-stub row: pause on the instruction, named from its row.
void PauseStub();

// Pre-decoders of the executed instructions (families share the extraction)
// and of NI; the generic ones below serve the other rows.
void pADD(); void pADDU(); void pSUB(); void pSUBU(); void pADDI(); void pADDIU(); void pDADDIU();
void pDADDU(); void pDSUBU(); void pSLT(); void pSLTU(); void pSLTI(); void pSLTIU();
void pAND(); void pOR(); void pXOR(); void pANDI(); void pORI(); void pXORI(); void pLUI();
void pSLL(); void pSRL(); void pSRA(); void pSLLV(); void pSRLV(); void pSRAV();
void pDSLL(); void pDSRL(); void pDSLL32(); void pDSRL32(); void pDSRA32(); void pDSRLV();
void pMOVZ(); void pMOVN(); void pMFHI(); void pMFLO(); void pMULT(); void pMULTU(); void pDIV(); void pDIVU();
void pMULT1();
void pJ(); void pJAL(); void pJR(); void pJALR(); void pBEQ(); void pBNE(); void pBLEZ(); void pBGTZ();
void pBEQL(); void pBNEL(); void pBLEZL(); void pBLTZ(); void pBGEZ(); void pBLTZL(); void pBGEZL();
void pSYSCALL();
void pLB(); void pLBU(); void pLH(); void pLHU(); void pLW(); void pLWU(); void pLWL(); void pLWR();
void pLD(); void pLDL(); void pLDR(); void pLQ(); void pSB(); void pSH(); void pSW(); void pSWL(); void pSWR();
void pSD(); void pSDL(); void pSDR(); void pSQ(); void pLWC1(); void pSWC1();
void pMF0(); void pEI(); void pDI(); void pCACHE(); void pSYNC();
void pMFC1(); void pMTC1(); void pBC1F(); void pBC1T(); void pBC1TL();
void pADD_S(); void pSUB_S(); void pMUL_S(); void pDIV_S(); void pMOV_S(); void pNEG_S(); void pCVT_W_S();
void pC_EQ_S(); void pC_OLT_S(); void pCVTS_W();
void pNI(); void pNOP();
// A sub-dispatch row's pre-decoder: the walk goes on to the final row, whose
// pre-decoder then runs.
void pSubDispatch();
// Stores the executor of the word's final row and nothing else (the pause stubs).
void pStoreExecutor();
