// Pause stubs, the no-instruction and all-zero words, and the executors of
// the sub-dispatch rows (reached only when a caller runs a map by hand: the
// decoded records always hold the final executor).
#include "cpu/cpu_internal.h"
#include "cpu/executors.h"
#include "cpu/opcode_tables.h"
#include "cpu/pause.h"

namespace {
// Leaves pc on the instruction: it never completes.
void pauseHere() { MipsCpuPause(PauseKind::PauseStub, FinalRowOfWord(MipsCpu.opcode).name); }
}  // namespace

void NI() {
    PrintDebugOpcode();
    MipsCpuPause(PauseKind::UnassignedInstruction, FinalRowOfWord(MipsCpu.opcode).name);
}

void NOP() { MipsCpu.pc += 4; }

void SPECIAL() { special_opc[MipsCpu.opcode & 63](); }
void REGIMM() { regimm_opc[(MipsCpu.opcode >> 16) & 31](); }
void COP0() { cop0_opc[(MipsCpu.opcode >> 21) & 31](); }
void C0() { cop0c0_opc[MipsCpu.opcode & 63](); }
void COP1() { cop1_opc[(MipsCpu.opcode >> 21) & 31](); }
void BC1() { cop1_bc1_opc[(MipsCpu.opcode >> 16) & 3](); }
void COP1_S() { cop1_s_opc[MipsCpu.opcode & 63](); }
void COP1_W() { cop1_W_L_opc[MipsCpu.opcode & 63](); }
void SPECIAL2() { special2_opc[MipsCpu.opcode & 63](); }
void COP2() { pauseHere(); }
void BGTZL() { pauseHere(); }
void DADDI() { pauseHere(); }
void PREF() { pauseHere(); }
void LQC2() { pauseHere(); }
void SQC2() { pauseHere(); }
void BREAK() { pauseHere(); }
void MTHI() { pauseHere(); }
void MTLO() { pauseHere(); }
void DSLLV() { pauseHere(); }
void DSRAV() { pauseHere(); }
void NOR() { pauseHere(); }
void MFSA() { pauseHere(); }
void MTSA() { pauseHere(); }
void DADD() { pauseHere(); }
void DSUB() { pauseHere(); }
void TGE() { pauseHere(); }
void TGEU() { pauseHere(); }
void TLT() { pauseHere(); }
void TLTU() { pauseHere(); }
void TEQ() { pauseHere(); }
void TNE() { pauseHere(); }
void DSRA() { pauseHere(); }
void TGEI() { pauseHere(); }
void TGEIU() { pauseHere(); }
void TLTI() { pauseHere(); }
void TLTIU() { pauseHere(); }
void TEQI() { pauseHere(); }
void TNEI() { pauseHere(); }
void BLTZAL() { pauseHere(); }
void BGEZAL() { pauseHere(); }
void BLTZALL() { pauseHere(); }
void BGEZALL() { pauseHere(); }
void MTSAB() { pauseHere(); }
void MTSAH() { pauseHere(); }
void MT0() { pauseHere(); }
void BC0() { pauseHere(); }
void TLBR() { pauseHere(); }
void TLBWI() { pauseHere(); }
void TLBWR() { pauseHere(); }
void TLBP() { pauseHere(); }
void ERET() { pauseHere(); }
void MADD() { pauseHere(); }
void MADDU() { pauseHere(); }
void PLZCW() { pauseHere(); }
void MMI0() { pauseHere(); }
void MMI2() { pauseHere(); }
void MFHI1() { pauseHere(); }
void MTHI1() { pauseHere(); }
void MFLO1() { pauseHere(); }
void MTLO1() { pauseHere(); }
void MULTU1() { pauseHere(); }
void DIV1() { pauseHere(); }
void DIVU1() { pauseHere(); }
void MADD1() { pauseHere(); }
void MADDU1() { pauseHere(); }
void MMI1() { pauseHere(); }
void MMI3() { pauseHere(); }
void PMFHL() { pauseHere(); }
void PMTHL() { pauseHere(); }
void PSLLH() { pauseHere(); }
void PSRLH() { pauseHere(); }
void PSRAH() { pauseHere(); }
void PSLLW() { pauseHere(); }
void PSRLW() { pauseHere(); }
void PSRAW() { pauseHere(); }
void CFC1() { pauseHere(); }
void CTC1() { pauseHere(); }
void BC1FL() { pauseHere(); }
void SQRT_S() { pauseHere(); }
void ABS_S() { pauseHere(); }
void RSQRT_S() { pauseHere(); }
void ADDA_S() { pauseHere(); }
void SUBA_S() { pauseHere(); }
void MULA_S() { pauseHere(); }
void MADD_S() { pauseHere(); }
void MSUB_S() { pauseHere(); }
void MADDA_S() { pauseHere(); }
void MSUBA_S() { pauseHere(); }
void MAX_S() { pauseHere(); }
void MIN_S() { pauseHere(); }
void C_F_S() { pauseHere(); }
void C_OLE_S() { pauseHere(); }
void MOVF_fmt() { pauseHere(); }
void MOVT_fmt() { pauseHere(); }
