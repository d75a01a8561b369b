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
void MMI0() { mmi0_opc[(MipsCpu.opcode >> 6) & 31](); }
void MMI1() { mmi1_opc[(MipsCpu.opcode >> 6) & 31](); }
void MMI2() { mmi2_opc[(MipsCpu.opcode >> 6) & 31](); }
void MMI3() { mmi3_opc[(MipsCpu.opcode >> 6) & 31](); }
void PMFHL() { pmfhl_opc[(MipsCpu.opcode >> 6) & 31](); }
void PMTHL() { pmthl_opc[(MipsCpu.opcode >> 6) & 31](); }
void COP2() { pauseHere(); }
void LQC2() { pauseHere(); }
void SQC2() { pauseHere(); }
void BC0() { pauseHere(); }
void TLBR() { pauseHere(); }
void TLBWI() { pauseHere(); }
void TLBWR() { pauseHere(); }
void TLBP() { pauseHere(); }
void ERET() { pauseHere(); }
void MOVF_fmt() { pauseHere(); }
void MOVT_fmt() { pauseHere(); }
