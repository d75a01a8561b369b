// Every executor and pre-decoder the opcode tables name. An executor bears the
// instruction's name, its pre-decoder the same name with a leading p.
//
// Files: exec_integer.cpp (arithmetic, logic, shifts, HI/LO, MULT1),
// exec_branch.cpp (branches, jumps, SYSCALL), exec_loadstore.cpp (loads and
// stores), exec_cop.cpp (COP0, FPU, CACHE, SYNC), exec_stubs.cpp (pause stubs,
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
// Sub-dispatchers
void SPECIAL(); void REGIMM(); void COP0(); void C0(); void COP1(); void BC1(); void COP1_S();
void COP1_W(); void SPECIAL2();
// Pause stubs
void COP2(); void BGTZL(); void DADDI(); void PREF(); void LQC2(); void SQC2();
void BREAK(); void MTHI(); void MTLO(); void DSLLV(); void DSRAV(); void NOR(); void MFSA(); void MTSA();
void DADD(); void DSUB(); void TGE(); void TGEU(); void TLT(); void TLTU(); void TEQ(); void TNE(); void DSRA();
void TGEI(); void TGEIU(); void TLTI(); void TLTIU(); void TEQI(); void TNEI();
void BLTZAL(); void BGEZAL(); void BLTZALL(); void BGEZALL(); void MTSAB(); void MTSAH();
void MT0(); void BC0(); void TLBR(); void TLBWI(); void TLBWR(); void TLBP(); void ERET();
void MADD(); void MADDU(); void PLZCW(); void MMI0(); void MMI2(); void MFHI1(); void MTHI1();
void MFLO1(); void MTLO1(); void MULTU1(); void DIV1(); void DIVU1(); void MADD1(); void MADDU1();
void MMI1(); void MMI3(); void PMFHL(); void PMTHL(); void PSLLH(); void PSRLH(); void PSRAH();
void PSLLW(); void PSRLW(); void PSRAW();
void CFC1(); void CTC1(); void BC1FL();
void SQRT_S(); void ABS_S(); void RSQRT_S(); void ADDA_S(); void SUBA_S(); void MULA_S(); void MADD_S();
void MSUB_S(); void MADDA_S(); void MSUBA_S(); void MAX_S(); void MIN_S(); void C_F_S(); void C_OLE_S();
void MOVF_fmt(); void MOVT_fmt();

// Pre-decoders of the executed instructions (families share the extraction),
// of NI, of the sub-dispatchers, and one shared by every pause stub is not
// enough: a stub's pre-decoder stores its own executor, so each stub has one.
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
void pSPECIAL(); void pREGIMM(); void pCOP0(); void pC0(); void pCOP1(); void pBC1(); void pCOP1_S();
void pCOP1_W(); void pSPECIAL2();
void pCOP2(); void pBGTZL(); void pDADDI(); void pPREF(); void pLQC2(); void pSQC2();
void pBREAK(); void pMTHI(); void pMTLO(); void pDSLLV(); void pDSRAV(); void pNOR(); void pMFSA(); void pMTSA();
void pDADD(); void pDSUB(); void pTGE(); void pTGEU(); void pTLT(); void pTLTU(); void pTEQ(); void pTNE(); void pDSRA();
void pTGEI(); void pTGEIU(); void pTLTI(); void pTLTIU(); void pTEQI(); void pTNEI();
void pBLTZAL(); void pBGEZAL(); void pBLTZALL(); void pBGEZALL(); void pMTSAB(); void pMTSAH();
void pMT0(); void pBC0(); void pTLBR(); void pTLBWI(); void pTLBWR(); void pTLBP(); void pERET();
void pMADD(); void pMADDU(); void pPLZCW(); void pMMI0(); void pMMI2(); void pMFHI1(); void pMTHI1();
void pMFLO1(); void pMTLO1(); void pMULTU1(); void pDIV1(); void pDIVU1(); void pMADD1(); void pMADDU1();
void pMMI1(); void pMMI3(); void pPMFHL(); void pPMTHL(); void pPSLLH(); void pPSRLH(); void pPSRAH();
void pPSLLW(); void pPSRLW(); void pPSRAW();
void pCFC1(); void pCTC1(); void pBC1FL();
void pSQRT_S(); void pABS_S(); void pRSQRT_S(); void pADDA_S(); void pSUBA_S(); void pMULA_S(); void pMADD_S();
void pMSUB_S(); void pMADDA_S(); void pMSUBA_S(); void pMAX_S(); void pMIN_S(); void pC_F_S(); void pC_OLE_S();
void pMOVF_fmt(); void pMOVT_fmt();
