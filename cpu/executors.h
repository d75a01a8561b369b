// Every executor the opcode tables name, and the pre-decoder names. An
// executor bears the instruction's name and traces itself with
// traceInstruction(itself), which prints the line its row describes; its
// pre-decoder is the decoder of its row's format, also under the same name
// with a leading p.
//
// Files: exec_integer.cpp (arithmetic, logic, shifts, HI/LO, MULT1),
// exec_branch.cpp (branches, jumps, SYSCALL), exec_trap.cpp (traps, BREAK),
// exec_loadstore.cpp (loads and stores), exec_cop.cpp (COP0, the basic FPU,
// CACHE, PREF, SYNC), exec_fpu.cpp (the rest of the FPU), exec_sa.cpp (the
// shift-amount register, QFSRV), exec_mmi_arith.cpp, exec_mmi_shuffle.cpp,
// exec_mmi_logic.cpp and exec_mmi_hilo.cpp (the multimedia set),
// exec_stubs.cpp (the pause stub, NI, NOP and the sub-dispatchers),
// predecode.cpp (the format decoders).
#pragma once
#include "cpu/opcode_tables.h"

// Executed: integer
void ADD(); void ADDU(); void SUB(); void SUBU(); void ADDI(); void ADDIU(); void DADDIU();
// The signature void() is common to all executors, so a row can hold any of them and SubDispatch
// can call the row's exec without knowing the instruction. Operands and results therefore pass
// through the CPU state, not through arguments.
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
// Each leaves pc in place when its condition holds and adds 4 when it fails. Signedness decides
// the outcome for large values: with rs all ones and rt 1, TGE compares -1 with 1 and moves on,
// while TGEU sees the largest 64-bit value and pauses.
void TGE(); void TGEU(); void TLT(); void TLTU(); void TEQ(); void TNE();
// BREAK has neither a condition nor a pc step, so the same word is met again after the pause. In
// run mode 1 its log line is left out, but the pause call is still made.
void TGEI(); void TGEIU(); void TLTI(); void TLTIU(); void TEQI(); void TNEI(); void BREAK();
// These share MipsCpu.sa: the three MTSA forms write it, MFSA and QFSRV read it. QFSRV takes its
// count from there and not from the instruction's amount field, so a write must run before the
// QFSRV that depends on it.
void MFSA(); void MTSA(); void MTSAB(); void MTSAH(); void QFSRV();
// Executed: COP0 writes, PREF, the rest of the FPU
void MT0(); void PREF();
void CFC1(); void CTC1(); void BC1FL();
void SQRT_S(); void ABS_S(); void RSQRT_S(); void ADDA_S(); void SUBA_S(); void MULA_S(); void MADD_S();
void MSUB_S(); void MADDA_S(); void MSUBA_S(); void MAX_S(); void MIN_S(); void C_F_S(); void C_OLE_S();
// Executed: the multimedia set (SPECIAL2 rows, then MMI0-MMI3, PMFHL, PMTHL)
void MADD(); void MADDU(); void PLZCW(); void MFHI1(); void MTHI1(); void MFLO1(); void MTLO1();
void MULTU1(); void DIV1(); void DIVU1(); void MADD1(); void MADDU1();
// Amounts are masked to the lane width first: a field of 20 shifts PSLLH lanes by 4 but PSLLW
// lanes by 20. The right shifts differ in their fill: halfword 0x8000 shifted by 4 gives 0x0800
// with PSRLH and 0xF800 with PSRAH, which makes the lane signed before shifting.
void PSLLH(); void PSRLH(); void PSRAH(); void PSLLW(); void PSRLW(); void PSRAW();
void PADDW(); void PSUBW(); void PCGTW(); void PMAXW(); void PADDH(); void PSUBH(); void PCGTH(); void PMAXH();
// With words t0-t3 in rt and s0-s3 in rs, lowest first, PEXTLW gives t0, s0, t1, s1 and PPACW
// gives t0, t2, s0, s2. In both, rt supplies the lowest lane, so swapping the operands changes the
// result.
void PADDB(); void PSUBB(); void PCGTB(); void PADDSW(); void PSUBSW(); void PEXTLW(); void PPACW();
// The extend and pack executors take copies of both operands and write rd once at the end. rd may
// thus be the same register as rs or rt, without half-written lanes feeding later ones.
void PADDSH(); void PSUBSH(); void PEXTLH(); void PPACH(); void PADDSB(); void PSUBSB(); void PEXTLB();
void PPACB(); void PEXT5(); void PPAC5();
void PABSW(); void PCEQW(); void PMINW(); void PADSBH(); void PABSH(); void PCEQH(); void PMINH(); void PCEQB();
// The upper extends are the lower ones with a different first lane, half the lane count: 2 for
// words, 4 for halfwords and 8 for bytes. A larger start would make the loop read past the last
// lane.
void PADDUW(); void PSUBUW(); void PEXTUW(); void PADDUH(); void PSUBUH(); void PEXTUH(); void PADDUB();
void PSUBUB(); void PEXTUB();
// PSLLVW and PSRLVW ignore words 1 and 3 of both operands and use the low five bits of each
// amount, so 33 shifts by 1. Even the logical right shift ends in a sign extension: 0x80000000
// shifted by 0 becomes 0xFFFFFFFF80000000.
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

// The pre-decoders under the instructions' names: each is the decoder of its
// row's format (the row is what decodes; these names only keep the
// design's). A new instruction needs none of its own.
inline constexpr Predecoder pADD = decodeAs<Format::RsRtRd>;
// inline gives all files that include this header one shared variable, and constexpr fixes its
// value at compile time, so a static table may use the name without depending on initialisation
// order.
inline constexpr Predecoder pADDU = decodeAs<Format::RsRtRd>;
inline constexpr Predecoder pSUB = decodeAs<Format::RsRtRd>;
inline constexpr Predecoder pSUBU = decodeAs<Format::RsRtRd>;
inline constexpr Predecoder pADDI = decodeAs<Format::ImmZext>;
// The immediate is signed although the name says unsigned: in MIPS the U of ADDIU means no
// overflow trap, so 0xFFFF adds -1.
inline constexpr Predecoder pADDIU = decodeAs<Format::ImmSext>;
inline constexpr Predecoder pDADDIU = decodeAs<Format::ImmSext>;
inline constexpr Predecoder pDADDU = decodeAs<Format::RsRtRd>;
inline constexpr Predecoder pDSUBU = decodeAs<Format::RsRtRd>;
inline constexpr Predecoder pSLT = decodeAs<Format::RsRtRd>;
inline constexpr Predecoder pSLTU = decodeAs<Format::RsRtRd>;
inline constexpr Predecoder pSLTI = decodeAs<Format::ImmSext>;
// Only the comparison is unsigned; the immediate is still sign-extended first, so 0xFFFF stands
// for the largest 64-bit value.
inline constexpr Predecoder pSLTIU = decodeAs<Format::ImmSext>;
inline constexpr Predecoder pAND = decodeAs<Format::RsRtRd>;
inline constexpr Predecoder pOR = decodeAs<Format::RsRtRd>;
inline constexpr Predecoder pXOR = decodeAs<Format::RsRtRd>;
// The logical immediates are zero-extended. With sign extension, a mask of 0x8000 would let the
// upper 48 bits of the register through instead of clearing them.
inline constexpr Predecoder pANDI = decodeAs<Format::ImmZext>;
inline constexpr Predecoder pORI = decodeAs<Format::ImmZext>;
inline constexpr Predecoder pXORI = decodeAs<Format::ImmZext>;
inline constexpr Predecoder pLUI = decodeAs<Format::Upper>;
inline constexpr Predecoder pSLL = decodeAs<Format::RtRdSa>;
inline constexpr Predecoder pSRL = decodeAs<Format::RtRdSa>;
inline constexpr Predecoder pSRA = decodeAs<Format::RtRdSa>;
// The variable shifts need rs as a third register because the amount comes from it; the RtRdSa
// forms carry the amount in the instruction word.
inline constexpr Predecoder pSLLV = decodeAs<Format::RsRtRd>;
inline constexpr Predecoder pSRLV = decodeAs<Format::RsRtRd>;
inline constexpr Predecoder pSRAV = decodeAs<Format::RsRtRd>;
inline constexpr Predecoder pDSLL = decodeAs<Format::RtRdSa>;
inline constexpr Predecoder pDSRL = decodeAs<Format::RtRdSa>;
// A five-bit amount cannot express 32 to 63, which is what the 32 forms are for: a left shift by
// 40 is encoded as DSLL32 with an amount of 8. The format is the same as DSLL's and does not
// itself tell the two apart.
inline constexpr Predecoder pDSLL32 = decodeAs<Format::RtRdSa>;
inline constexpr Predecoder pDSRL32 = decodeAs<Format::RtRdSa>;
inline constexpr Predecoder pDSRA32 = decodeAs<Format::RtRdSa>;
inline constexpr Predecoder pDSRLV = decodeAs<Format::RsRtRd>;
inline constexpr Predecoder pMOVZ = decodeAs<Format::RsRtRd>;
inline constexpr Predecoder pMOVN = decodeAs<Format::RsRtRd>;
inline constexpr Predecoder pMFHI = decodeAs<Format::Rd>;
inline constexpr Predecoder pMFLO = decodeAs<Format::Rd>;
inline constexpr Predecoder pMULT = decodeAs<Format::RsRtRd>;
inline constexpr Predecoder pMULTU = decodeAs<Format::RsRtRd>;
// MIPS division leaves its quotient and remainder in LO and HI, so there is no rd to decode. The
// R5900's MULT does have one, for its copy of LO.
inline constexpr Predecoder pDIV = decodeAs<Format::RsRt>;
inline constexpr Predecoder pDIVU = decodeAs<Format::RsRt>;
inline constexpr Predecoder pMULT1 = decodeAs<Format::RsRtRd>;
inline constexpr Predecoder pJ = decodeAs<Format::Jump>;
inline constexpr Predecoder pJAL = decodeAs<Format::Jump>;
inline constexpr Predecoder pJR = decodeAs<Format::Rs>;
inline constexpr Predecoder pJALR = decodeAs<Format::RsRd>;
// Branch2 is for branches that compare two registers, Branch1 for those that test one register
// against zero.
inline constexpr Predecoder pBEQ = decodeAs<Format::Branch2>;
inline constexpr Predecoder pBNE = decodeAs<Format::Branch2>;
inline constexpr Predecoder pBLEZ = decodeAs<Format::Branch1>;
inline constexpr Predecoder pBGTZ = decodeAs<Format::Branch1>;
// The likely forms decode like the plain ones. They differ when executed: in MIPS, a likely branch
// that is not taken skips its delay slot.
inline constexpr Predecoder pBEQL = decodeAs<Format::Branch2>;
inline constexpr Predecoder pBNEL = decodeAs<Format::Branch2>;
inline constexpr Predecoder pBLEZL = decodeAs<Format::Branch1>;
inline constexpr Predecoder pBLTZ = decodeAs<Format::Branch1>;
inline constexpr Predecoder pBGEZ = decodeAs<Format::Branch1>;
inline constexpr Predecoder pBLTZL = decodeAs<Format::Branch1>;
inline constexpr Predecoder pBGEZL = decodeAs<Format::Branch1>;
inline constexpr Predecoder pSYSCALL = decodeAs<Format::None>;
inline constexpr Predecoder pLB = decodeAs<Format::LoadStore>;
inline constexpr Predecoder pLBU = decodeAs<Format::LoadStore>;
inline constexpr Predecoder pLH = decodeAs<Format::LoadStore>;
inline constexpr Predecoder pLHU = decodeAs<Format::LoadStore>;
inline constexpr Predecoder pLW = decodeAs<Format::LoadStore>;
inline constexpr Predecoder pLWU = decodeAs<Format::LoadStore>;
// Each of LWL and LWR loads only part of an unaligned word and merges it into rt, so in MIPS rt is
// a source here as well as the destination.
inline constexpr Predecoder pLWL = decodeAs<Format::LoadStore>;
inline constexpr Predecoder pLWR = decodeAs<Format::LoadStore>;
inline constexpr Predecoder pLD = decodeAs<Format::LoadStore>;
inline constexpr Predecoder pLDL = decodeAs<Format::LoadStore>;
inline constexpr Predecoder pLDR = decodeAs<Format::LoadStore>;
inline constexpr Predecoder pLQ = decodeAs<Format::LoadStore>;
inline constexpr Predecoder pSB = decodeAs<Format::LoadStore>;
inline constexpr Predecoder pSH = decodeAs<Format::LoadStore>;
inline constexpr Predecoder pSW = decodeAs<Format::LoadStore>;
inline constexpr Predecoder pSWL = decodeAs<Format::LoadStore>;
inline constexpr Predecoder pSWR = decodeAs<Format::LoadStore>;
inline constexpr Predecoder pSD = decodeAs<Format::LoadStore>;
inline constexpr Predecoder pSDL = decodeAs<Format::LoadStore>;
inline constexpr Predecoder pSDR = decodeAs<Format::LoadStore>;
inline constexpr Predecoder pSQ = decodeAs<Format::LoadStore>;
// A separate format from LoadStore: the base is a general register, but the data register belongs
// to the FPU.
inline constexpr Predecoder pLWC1 = decodeAs<Format::FpuLoadStore>;
inline constexpr Predecoder pSWC1 = decodeAs<Format::FpuLoadStore>;
inline constexpr Predecoder pMF0 = decodeAs<Format::Cop0>;
inline constexpr Predecoder pEI = decodeAs<Format::None>;
inline constexpr Predecoder pDI = decodeAs<Format::None>;
inline constexpr Predecoder pCACHE = decodeAs<Format::None>;
inline constexpr Predecoder pSYNC = decodeAs<Format::None>;
inline constexpr Predecoder pMFC1 = decodeAs<Format::FpuTransfer>;
inline constexpr Predecoder pMTC1 = decodeAs<Format::FpuTransfer>;
// The FPU branches test the condition flag set by an earlier compare, so the word names no
// register to read.
inline constexpr Predecoder pBC1F = decodeAs<Format::BranchFpu>;
inline constexpr Predecoder pBC1T = decodeAs<Format::BranchFpu>;
inline constexpr Predecoder pBC1TL = decodeAs<Format::BranchFpu>;
inline constexpr Predecoder pADD_S = decodeAs<Format::Fpu3>;
inline constexpr Predecoder pSUB_S = decodeAs<Format::Fpu3>;
inline constexpr Predecoder pMUL_S = decodeAs<Format::Fpu3>;
inline constexpr Predecoder pDIV_S = decodeAs<Format::Fpu3>;
inline constexpr Predecoder pMOV_S = decodeAs<Format::Fpu2>;
inline constexpr Predecoder pNEG_S = decodeAs<Format::Fpu2>;
inline constexpr Predecoder pCVT_W_S = decodeAs<Format::Fpu2>;
// A compare has two sources and no destination register, since its result goes to the condition
// flag.
inline constexpr Predecoder pC_EQ_S = decodeAs<Format::FpuCompare>;
inline constexpr Predecoder pC_OLT_S = decodeAs<Format::FpuCompare>;
inline constexpr Predecoder pCVTS_W = decodeAs<Format::Fpu2>;
// NI reads no operand from the record. It finds its row again from MipsCpu.opcode to name the
// instruction in the pause, and it does not advance pc itself.
inline constexpr Predecoder pNI = decodeAs<Format::None>;
inline constexpr Predecoder pNOP = decodeAs<Format::None>;
inline constexpr Predecoder pNOR = decodeAs<Format::RsRtRd>;
inline constexpr Predecoder pDADD = decodeAs<Format::RsRtRd>;
inline constexpr Predecoder pDSUB = decodeAs<Format::RsRtRd>;
inline constexpr Predecoder pDADDI = decodeAs<Format::ImmSext>;
inline constexpr Predecoder pDSRA = decodeAs<Format::RtRdSa>;
inline constexpr Predecoder pDSLLV = decodeAs<Format::RsRtRd>;
inline constexpr Predecoder pDSRAV = decodeAs<Format::RsRtRd>;
inline constexpr Predecoder pMTHI = decodeAs<Format::RsRtRd>;
inline constexpr Predecoder pMTLO = decodeAs<Format::RsRtRd>;
inline constexpr Predecoder pBGTZL = decodeAs<Format::Branch1>;
inline constexpr Predecoder pBLTZAL = decodeAs<Format::Branch1>;
inline constexpr Predecoder pBGEZAL = decodeAs<Format::Branch1>;
inline constexpr Predecoder pBLTZALL = decodeAs<Format::Branch1>;
inline constexpr Predecoder pBGEZALL = decodeAs<Format::Branch1>;
// The register traps write no register, so rs and rt are all they need from the record.
inline constexpr Predecoder pTGE = decodeAs<Format::RsRt>;
inline constexpr Predecoder pTGEU = decodeAs<Format::RsRt>;
inline constexpr Predecoder pTLT = decodeAs<Format::RsRt>;
inline constexpr Predecoder pTLTU = decodeAs<Format::RsRt>;
inline constexpr Predecoder pTEQ = decodeAs<Format::RsRt>;
inline constexpr Predecoder pTNE = decodeAs<Format::RsRt>;
inline constexpr Predecoder pTGEI = decodeAs<Format::ImmSext>;
// TGEIU compares all 64 bits of the decoded immediate, so the extension has to happen here.
// Zero-extended, 0xFFFF would be 65535 and the trap would hold for far more values of rs than it
// does against all ones.
inline constexpr Predecoder pTGEIU = decodeAs<Format::ImmSext>;
inline constexpr Predecoder pTLTI = decodeAs<Format::ImmSext>;
inline constexpr Predecoder pTLTIU = decodeAs<Format::ImmSext>;
inline constexpr Predecoder pTEQI = decodeAs<Format::ImmSext>;
inline constexpr Predecoder pTNEI = decodeAs<Format::ImmSext>;
// BREAK uses the code only for its log line; it has no effect on whether the CPU pauses.
inline constexpr Predecoder pBREAK = decodeAs<Format::Code>;
inline constexpr Predecoder pMFSA = decodeAs<Format::Rd>;
// Of the three registers only rs is used. Its low seven bits become the count, so 200 is stored as
// 72.
inline constexpr Predecoder pMTSA = decodeAs<Format::RsRtRd>;
// The register and the immediate are combined by XOR, not added, and four bits are kept: rs 5 with
// immediate 3 gives 6 bytes, stored as 48 bits. Those four bits are the same under either kind of
// extension.
inline constexpr Predecoder pMTSAB = decodeAs<Format::ImmZext>;
// Three bits are kept and scaled by 16: rs 5 with immediate 1 gives 4 halfwords, stored as 64
// bits. The largest result is 112, within the seven bits that QFSRV uses.
inline constexpr Predecoder pMTSAH = decodeAs<Format::ImmZext>;
// A count of 0 copies rt. At 64 the result is rt's upper doubleword below rs's lower one. At 72
// each half joins the top 56 bits of one doubleword with the low 8 of the next. For whole
// multiples of 64 that join is left out, because a C++ shift by 64 is undefined.
inline constexpr Predecoder pQFSRV = decodeAs<Format::RsRtRd>;
inline constexpr Predecoder pMT0 = decodeAs<Format::Cop0>;
inline constexpr Predecoder pPREF = decodeAs<Format::None>;
inline constexpr Predecoder pCFC1 = decodeAs<Format::FpuTransfer>;
inline constexpr Predecoder pCTC1 = decodeAs<Format::FpuTransfer>;
inline constexpr Predecoder pBC1FL = decodeAs<Format::BranchFpu>;
// SQRT_S has one source but uses the three-register format, because the R5900 encodes that source
// in the ft field; ABS_S has its source in fs.
inline constexpr Predecoder pSQRT_S = decodeAs<Format::Fpu3>;
inline constexpr Predecoder pABS_S = decodeAs<Format::Fpu2>;
inline constexpr Predecoder pRSQRT_S = decodeAs<Format::Fpu3>;
// The forms ending in A put their result in the FPU accumulator, so like the compares they have
// two sources and no destination field.
inline constexpr Predecoder pADDA_S = decodeAs<Format::FpuCompare>;
inline constexpr Predecoder pSUBA_S = decodeAs<Format::FpuCompare>;
inline constexpr Predecoder pMULA_S = decodeAs<Format::FpuCompare>;
inline constexpr Predecoder pMADD_S = decodeAs<Format::Fpu3>;
inline constexpr Predecoder pMSUB_S = decodeAs<Format::Fpu3>;
inline constexpr Predecoder pMADDA_S = decodeAs<Format::FpuCompare>;
inline constexpr Predecoder pMSUBA_S = decodeAs<Format::FpuCompare>;
inline constexpr Predecoder pMAX_S = decodeAs<Format::Fpu3>;
inline constexpr Predecoder pMIN_S = decodeAs<Format::Fpu3>;
inline constexpr Predecoder pC_F_S = decodeAs<Format::FpuCompare>;
inline constexpr Predecoder pC_OLE_S = decodeAs<Format::FpuCompare>;
inline constexpr Predecoder pMADD = decodeAs<Format::RsRtRd>;
inline constexpr Predecoder pMADDU = decodeAs<Format::RsRtRd>;
// Words with the sign bit set are inverted first, so leading ones count like leading zeros. 0 and
// 0xFFFFFFFF both give 31, 1 gives 30 and 0x80000000 gives 0. The zero test is needed because
// __builtin_clz is undefined for 0.
inline constexpr Predecoder pPLZCW = decodeAs<Format::RsRtRd>;
inline constexpr Predecoder pMFHI1 = decodeAs<Format::RsRtRd>;
inline constexpr Predecoder pMTHI1 = decodeAs<Format::RsRtRd>;
inline constexpr Predecoder pMFLO1 = decodeAs<Format::RsRtRd>;
inline constexpr Predecoder pMTLO1 = decodeAs<Format::RsRtRd>;
inline constexpr Predecoder pMULTU1 = decodeAs<Format::RsRtRd>;
inline constexpr Predecoder pDIV1 = decodeAs<Format::RsRtRd>;
inline constexpr Predecoder pDIVU1 = decodeAs<Format::RsRtRd>;
inline constexpr Predecoder pMADD1 = decodeAs<Format::RsRtRd>;
inline constexpr Predecoder pMADDU1 = decodeAs<Format::RsRtRd>;
inline constexpr Predecoder pPSLLH = decodeAs<Format::RtRdSa>;
inline constexpr Predecoder pPSRLH = decodeAs<Format::RtRdSa>;
inline constexpr Predecoder pPSRAH = decodeAs<Format::RtRdSa>;
inline constexpr Predecoder pPSLLW = decodeAs<Format::RtRdSa>;
inline constexpr Predecoder pPSRLW = decodeAs<Format::RtRdSa>;
inline constexpr Predecoder pPSRAW = decodeAs<Format::RtRdSa>;
inline constexpr Predecoder pPADDW = decodeAs<Format::RsRtRd>;
inline constexpr Predecoder pPSUBW = decodeAs<Format::RsRtRd>;
inline constexpr Predecoder pPCGTW = decodeAs<Format::RsRtRd>;
inline constexpr Predecoder pPMAXW = decodeAs<Format::RsRtRd>;
inline constexpr Predecoder pPADDH = decodeAs<Format::RsRtRd>;
inline constexpr Predecoder pPSUBH = decodeAs<Format::RsRtRd>;
inline constexpr Predecoder pPCGTH = decodeAs<Format::RsRtRd>;
inline constexpr Predecoder pPMAXH = decodeAs<Format::RsRtRd>;
inline constexpr Predecoder pPADDB = decodeAs<Format::RsRtRd>;
inline constexpr Predecoder pPSUBB = decodeAs<Format::RsRtRd>;
inline constexpr Predecoder pPCGTB = decodeAs<Format::RsRtRd>;
inline constexpr Predecoder pPADDSW = decodeAs<Format::RsRtRd>;
inline constexpr Predecoder pPSUBSW = decodeAs<Format::RsRtRd>;
inline constexpr Predecoder pPEXTLW = decodeAs<Format::RsRtRd>;
inline constexpr Predecoder pPPACW = decodeAs<Format::RsRtRd>;
inline constexpr Predecoder pPADDSH = decodeAs<Format::RsRtRd>;
inline constexpr Predecoder pPSUBSH = decodeAs<Format::RsRtRd>;
inline constexpr Predecoder pPEXTLH = decodeAs<Format::RsRtRd>;
inline constexpr Predecoder pPPACH = decodeAs<Format::RsRtRd>;
inline constexpr Predecoder pPADDSB = decodeAs<Format::RsRtRd>;
inline constexpr Predecoder pPSUBSB = decodeAs<Format::RsRtRd>;
inline constexpr Predecoder pPEXTLB = decodeAs<Format::RsRtRd>;
inline constexpr Predecoder pPPACB = decodeAs<Format::RsRtRd>;
// Channels are only moved, not scaled to the full range: 0x8421 becomes 0x80080808, and a full
// channel of 31 becomes 0xF8, not 0xFF. The upper halfword of each source word is ignored.
inline constexpr Predecoder pPEXT5 = decodeAs<Format::RsRtRd>;
// The low three bits of each channel are dropped without rounding, and so are bits 24-30:
// 0x80080808 gives 0x8421, but 0x00070707 gives 0. Packing after PEXT5 restores the low halfword;
// extending after PPAC5 does not bring back the dropped bits.
inline constexpr Predecoder pPPAC5 = decodeAs<Format::RsRtRd>;
inline constexpr Predecoder pPABSW = decodeAs<Format::RsRtRd>;
inline constexpr Predecoder pPCEQW = decodeAs<Format::RsRtRd>;
inline constexpr Predecoder pPMINW = decodeAs<Format::RsRtRd>;
inline constexpr Predecoder pPADSBH = decodeAs<Format::RsRtRd>;
inline constexpr Predecoder pPABSH = decodeAs<Format::RsRtRd>;
inline constexpr Predecoder pPCEQH = decodeAs<Format::RsRtRd>;
inline constexpr Predecoder pPMINH = decodeAs<Format::RsRtRd>;
inline constexpr Predecoder pPCEQB = decodeAs<Format::RsRtRd>;
inline constexpr Predecoder pPADDUW = decodeAs<Format::RsRtRd>;
inline constexpr Predecoder pPSUBUW = decodeAs<Format::RsRtRd>;
inline constexpr Predecoder pPEXTUW = decodeAs<Format::RsRtRd>;
inline constexpr Predecoder pPADDUH = decodeAs<Format::RsRtRd>;
inline constexpr Predecoder pPSUBUH = decodeAs<Format::RsRtRd>;
inline constexpr Predecoder pPEXTUH = decodeAs<Format::RsRtRd>;
inline constexpr Predecoder pPADDUB = decodeAs<Format::RsRtRd>;
inline constexpr Predecoder pPSUBUB = decodeAs<Format::RsRtRd>;
inline constexpr Predecoder pPEXTUB = decodeAs<Format::RsRtRd>;
inline constexpr Predecoder pPMADDW = decodeAs<Format::RsRtRd>;
inline constexpr Predecoder pPSLLVW = decodeAs<Format::RsRtRd>;
inline constexpr Predecoder pPSRLVW = decodeAs<Format::RsRtRd>;
inline constexpr Predecoder pPMSUBW = decodeAs<Format::RsRtRd>;
inline constexpr Predecoder pPMFHI = decodeAs<Format::RsRtRd>;
inline constexpr Predecoder pPMFLO = decodeAs<Format::RsRtRd>;
// The two operands contribute different halves: the result is t0, s4, t1, s5, t2, s6, t3, s7.
// PEXTLH takes the lower half of both.
inline constexpr Predecoder pPINTH = decodeAs<Format::RsRtRd>;
inline constexpr Predecoder pPMULTW = decodeAs<Format::RsRtRd>;
inline constexpr Predecoder pPDIVW = decodeAs<Format::RsRtRd>;
// rt's lower doubleword goes to the lower half of rd and rs's lower one to the upper half. PCPYUD
// has the operands the other way round.
inline constexpr Predecoder pPCPYLD = decodeAs<Format::RsRtRd>;
inline constexpr Predecoder pPMADDH = decodeAs<Format::RsRtRd>;
inline constexpr Predecoder pPHMADH = decodeAs<Format::RsRtRd>;
inline constexpr Predecoder pPAND = decodeAs<Format::RsRtRd>;
inline constexpr Predecoder pPXOR = decodeAs<Format::RsRtRd>;
inline constexpr Predecoder pPMSUBH = decodeAs<Format::RsRtRd>;
inline constexpr Predecoder pPHMSBH = decodeAs<Format::RsRtRd>;
// Swaps halfwords 0 and 2 within each doubleword and leaves 1 and 3 in place. The order tables
// list sources by result lane, so a new permutation must be written as where each lane comes from.
inline constexpr Predecoder pPEXEH = decodeAs<Format::RsRtRd>;
inline constexpr Predecoder pPREVH = decodeAs<Format::RsRtRd>;
inline constexpr Predecoder pPMULTH = decodeAs<Format::RsRtRd>;
inline constexpr Predecoder pPDIVBW = decodeAs<Format::RsRtRd>;
inline constexpr Predecoder pPEXEW = decodeAs<Format::RsRtRd>;
// Words w0, w1, w2, w3 become w1, w2, w0, w3. The top word stays, and three applications restore
// the register.
inline constexpr Predecoder pPROT3W = decodeAs<Format::RsRtRd>;
inline constexpr Predecoder pPMADDUW = decodeAs<Format::RsRtRd>;
// The word is made signed for the shift and then widened: 0x80000000 shifted by 4 gives
// 0xFFFFFFFFF8000000.
inline constexpr Predecoder pPSRAVW = decodeAs<Format::RsRtRd>;
inline constexpr Predecoder pPMTHI = decodeAs<Format::RsRtRd>;
inline constexpr Predecoder pPMTLO = decodeAs<Format::RsRtRd>;
// The result is t0, s0, t2, s2, t4, s4, t6, s6; the odd halfwords of both operands are lost.
inline constexpr Predecoder pPINTEH = decodeAs<Format::RsRtRd>;
inline constexpr Predecoder pPMULTUW = decodeAs<Format::RsRtRd>;
inline constexpr Predecoder pPDIVUW = decodeAs<Format::RsRtRd>;
// Here rs supplies the lower half of rd and rt the upper, the reverse of PCPYLD.
inline constexpr Predecoder pPCPYUD = decodeAs<Format::RsRtRd>;
inline constexpr Predecoder pPOR = decodeAs<Format::RsRtRd>;
// With the same register as rs and rt this inverts all 128 bits, as the OR then changes nothing.
inline constexpr Predecoder pPNOR = decodeAs<Format::RsRtRd>;
inline constexpr Predecoder pPEXCH = decodeAs<Format::RsRtRd>;
// Halfword 0 fills the lower doubleword and halfword 4 the upper, so the two halves stay
// independent.
inline constexpr Predecoder pPCPYH = decodeAs<Format::RsRtRd>;
inline constexpr Predecoder pPEXCW = decodeAs<Format::RsRtRd>;
inline constexpr Predecoder pPMFHL_LW = decodeAs<Format::RsRtRd>;
inline constexpr Predecoder pPMFHL_UW = decodeAs<Format::RsRtRd>;
inline constexpr Predecoder pPMFHL_SLW = decodeAs<Format::RsRtRd>;
inline constexpr Predecoder pPMFHL_LH = decodeAs<Format::RsRtRd>;
inline constexpr Predecoder pPMFHL_SH = decodeAs<Format::RsRtRd>;
inline constexpr Predecoder pPMTHL_LW = decodeAs<Format::RsRtRd>;
// A sub-dispatch row's pre-decoder: the walk goes on to the final row, whose
// pre-decoder then runs.
void pSubDispatch();
// The pause stubs' decoder: the executor alone, which MipsCpuDecodeRecord stores.
inline constexpr Predecoder pStoreExecutor = decodeAs<Format::None>;
