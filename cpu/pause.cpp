// The pause record.
#include "cpu/pause.h"
#include "cpu/r5900.h"

MipsPauseRecord MipsPause;

void MipsCpuPause(PauseKind kind, const char* name, uint32_t address) {
    // Set ahead of the early return, so a pause that finds a record already kept still changes
    // runMode.
    MipsCpu.runMode = 1;
    if (MipsPause.kind != PauseKind::None) return;
    MipsPause.kind = kind;
    MipsPause.pc = MipsCpu.pc;
    MipsPause.word = MipsCpu.opcode;
    MipsPause.name = name;
    MipsPause.address = address;
    MipsPause.call = uint32_t(MipsCpu.gpr[3].lo & 0xFF);
    MipsPause.status = MipsCpu.gpr[4].lo;
    MipsPause.instructionCount = MipsCpu.instructionCount;
}

// Value-initialisation puts kind back to None, without which the next MipsCpuPause would keep the
// old cause.
void MipsCpuClearPause() { MipsPause = MipsPauseRecord{}; }
