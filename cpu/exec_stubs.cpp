// The pause stub, the no-instruction and all-zero words, and the executor of
// the sub-dispatch rows.
#include "cpu/cpu_internal.h"
#include "cpu/executors.h"
#include "cpu/opcode_tables.h"
#include "cpu/pause.h"

void NI() {
    PrintDebugOpcode();
    MipsCpuPause(PauseKind::UnassignedInstruction, FinalRowOfWord(MipsCpu.opcode).name);
}

void NOP() { MipsCpu.pc += 4; }

void SubDispatch() { FinalRowOfWord(MipsCpu.opcode).exec(); }

// Leaves pc on the instruction: it never completes.
void PauseStub() { MipsCpuPause(PauseKind::PauseStub, FinalRowOfWord(MipsCpu.opcode).name); }
