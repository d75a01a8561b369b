// Every executor and pre-decoder the opcode tables name. An executor bears the
// instruction's name, its pre-decoder the same name with a leading p.
//
// Files: exec_integer.cpp (arithmetic, logic, shifts, HI/LO, MULT1),
// exec_branch.cpp (branches, jumps, SYSCALL), exec_trap.cpp (traps, BREAK),
// exec_loadstore.cpp (loads and stores), exec_cop.cpp (COP0, the basic FPU,
// CACHE, PREF, SYNC), exec_fpu.cpp (the rest of the FPU), exec_sa.cpp (the
// shift-amount register, QFSRV), exec_mmi_arith.cpp, exec_mmi_shuffle.cpp,
// exec_mmi_logic.cpp and exec_mmi_hilo.cpp (the multimedia set),
// exec_stubs.cpp (the pause stub, NI, NOP and the sub-dispatchers),
// predecode.cpp (every pre-decoder).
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
// Executed: the rest of the integer and branch set, traps, the SA register
void NOR(); void DADD(); void DSUB(); void DADDI(); void DSRA(); void DSLLV(); void DSRAV();
void MTHI(); void MTLO();
void BGTZL(); void BLTZAL(); void BGEZAL(); void BLTZALL(); void BGEZALL();
void TGE(); void TGEU(); void TLT(); void TLTU(); void TEQ(); void TNE();
void TGEI(); void TGEIU(); void TLTI(); void TLTIU(); void TEQI(); void TNEI(); void BREAK();
void MFSA(); void MTSA(); void MTSAB(); void MTSAH(); void QFSRV();
// Executed: COP0 writes, PREF, the rest of the FPU
void MT0(); void PREF();
void CFC1(); void CTC1(); void BC1FL();
void SQRT_S(); void ABS_S(); void RSQRT_S(); void ADDA_S(); void SUBA_S(); void MULA_S(); void MADD_S();
void MSUB_S(); void MADDA_S(); void MSUBA_S(); void MAX_S(); void MIN_S(); void C_F_S(); void C_OLE_S();
// Executed: the multimedia set (SPECIAL2 rows, then MMI0-MMI3, PMFHL, PMTHL)
void MADD(); void MADDU(); void PLZCW(); void MFHI1(); void MTHI1(); void MFLO1(); void MTLO1();
void MULTU1(); void DIV1(); void DIVU1(); void MADD1(); void MADDU1();
void PSLLH(); void PSRLH(); void PSRAH(); void PSLLW(); void PSRLW(); void PSRAW();
void PADDW(); void PSUBW(); void PCGTW(); void PMAXW(); void PADDH(); void PSUBH(); void PCGTH(); void PMAXH();
void PADDB(); void PSUBB(); void PCGTB(); void PADDSW(); void PSUBSW(); void PEXTLW(); void PPACW();
void PADDSH(); void PSUBSH(); void PEXTLH(); void PPACH(); void PADDSB(); void PSUBSB(); void PEXTLB();
void PPACB(); void PEXT5(); void PPAC5();
void PABSW(); void PCEQW(); void PMINW(); void PADSBH(); void PABSH(); void PCEQH(); void PMINH(); void PCEQB();
void PADDUW(); void PSUBUW(); void PEXTUW(); void PADDUH(); void PSUBUH(); void PEXTUH(); void PADDUB();
void PSUBUB(); void PEXTUB();
void PMADDW(); void PSLLVW(); void PSRLVW(); void PMSUBW(); void PMFHI(); void PMFLO(); void PINTH();
void PMULTW(); void PDIVW(); void PCPYLD(); void PMADDH(); void PHMADH(); void PAND(); void PXOR();
void PMSUBH(); void PHMSBH(); void PEXEH(); void PREVH(); void PMULTH(); void PDIVBW(); void PEXEW(); void PROT3W();
void PMADDUW(); void PSRAVW(); void PMTHI(); void PMTLO(); void PINTEH(); void PMULTUW(); void PDIVUW();
void PCPYUD(); void POR(); void PNOR(); void PEXCH(); void PCPYH(); void PEXCW();
void PMFHL_LW(); void PMFHL_UW(); void PMFHL_SLW(); void PMFHL_LH(); void PMFHL_SH(); void PMTHL_LW();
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
void pNOR(); void pDADD(); void pDSUB(); void pDADDI(); void pDSRA(); void pDSLLV(); void pDSRAV();
void pMTHI(); void pMTLO();
void pBGTZL(); void pBLTZAL(); void pBGEZAL(); void pBLTZALL(); void pBGEZALL();
void pTGE(); void pTGEU(); void pTLT(); void pTLTU(); void pTEQ(); void pTNE();
void pTGEI(); void pTGEIU(); void pTLTI(); void pTLTIU(); void pTEQI(); void pTNEI(); void pBREAK();
void pMFSA(); void pMTSA(); void pMTSAB(); void pMTSAH(); void pQFSRV();
void pMT0(); void pPREF();
void pCFC1(); void pCTC1(); void pBC1FL();
void pSQRT_S(); void pABS_S(); void pRSQRT_S(); void pADDA_S(); void pSUBA_S(); void pMULA_S(); void pMADD_S();
void pMSUB_S(); void pMADDA_S(); void pMSUBA_S(); void pMAX_S(); void pMIN_S(); void pC_F_S(); void pC_OLE_S();
void pMADD(); void pMADDU(); void pPLZCW(); void pMFHI1(); void pMTHI1(); void pMFLO1(); void pMTLO1();
void pMULTU1(); void pDIV1(); void pDIVU1(); void pMADD1(); void pMADDU1();
void pPSLLH(); void pPSRLH(); void pPSRAH(); void pPSLLW(); void pPSRLW(); void pPSRAW();
void pPADDW(); void pPSUBW(); void pPCGTW(); void pPMAXW(); void pPADDH(); void pPSUBH(); void pPCGTH(); void pPMAXH();
void pPADDB(); void pPSUBB(); void pPCGTB(); void pPADDSW(); void pPSUBSW(); void pPEXTLW(); void pPPACW();
void pPADDSH(); void pPSUBSH(); void pPEXTLH(); void pPPACH(); void pPADDSB(); void pPSUBSB(); void pPEXTLB();
void pPPACB(); void pPEXT5(); void pPPAC5();
void pPABSW(); void pPCEQW(); void pPMINW(); void pPADSBH(); void pPABSH(); void pPCEQH(); void pPMINH(); void pPCEQB();
void pPADDUW(); void pPSUBUW(); void pPEXTUW(); void pPADDUH(); void pPSUBUH(); void pPEXTUH(); void pPADDUB();
void pPSUBUB(); void pPEXTUB();
void pPMADDW(); void pPSLLVW(); void pPSRLVW(); void pPMSUBW(); void pPMFHI(); void pPMFLO(); void pPINTH();
void pPMULTW(); void pPDIVW(); void pPCPYLD(); void pPMADDH(); void pPHMADH(); void pPAND(); void pPXOR();
void pPMSUBH(); void pPHMSBH(); void pPEXEH(); void pPREVH(); void pPMULTH(); void pPDIVBW(); void pPEXEW(); void pPROT3W();
void pPMADDUW(); void pPSRAVW(); void pPMTHI(); void pPMTLO(); void pPINTEH(); void pPMULTUW(); void pPDIVUW();
void pPCPYUD(); void pPOR(); void pPNOR(); void pPEXCH(); void pPCPYH(); void pPEXCW();
void pPMFHL_LW(); void pPMFHL_UW(); void pPMFHL_SLW(); void pPMFHL_LH(); void pPMFHL_SH(); void pPMTHL_LW();
// A sub-dispatch row's pre-decoder: the walk goes on to the final row, whose
// pre-decoder then runs.
void pSubDispatch();
// Stores the executor of the word's final row and nothing else (the pause stubs).
void pStoreExecutor();
