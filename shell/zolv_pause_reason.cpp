// Names why a paused CPU stopped, from the pause record its pauser wrote.
#include <cstdio>
#include <string>
#include "cpu/pause.h"
#include "cpu/r5900.h"
#include "shell/zolv_guest_read.h"
#include "shell/zolv_run_end.h"

// Builds a run outcome from the global pause record, choosing the wording by the kind of pause.
// Only an Exit call changes the reason and the exit code; the other kinds stay Paused with code 0.
// ZolvUnattendedTurnEnded hands the result to ZolvEndRun, and the summary line later prints its
// text.
ZolvRunOutcome ZolvDescribePause() {
    const MipsPauseRecord& p = MipsPause;
    ZolvRunOutcome o{ZolvEndReason::Paused, 0, ""};
    char text[160];
    const char* name = p.name ? p.name : "?";
    switch (p.kind) {
    case PauseKind::Exit:
        o.reason = ZolvEndReason::ExitCall;
        // Only the low 8 bits survive, so a status of 256 becomes 0.
        o.exitCode = uint8_t(p.status);
        snprintf(text, sizeof text, "Exit kernel call with status %u", unsigned(o.exitCode));
        break;
    case PauseKind::KernelCall:
        if (p.name && std::string(p.name) == "SYSCALL_NI")
            snprintf(text, sizeof text, "unassigned kernel call %u (0x%x)", unsigned(p.call), unsigned(p.call));
        else
            snprintf(text, sizeof text, "kernel call %s (%u) paused", name, unsigned(p.call));
        break;
    case PauseKind::UnassignedInstruction:
        snprintf(text, sizeof text, "unassigned instruction %s (word 0x%8.8x)", name, unsigned(p.word));
        break;
    case PauseKind::PauseStub:
        snprintf(text, sizeof text, "instruction %s not executed (pause stub, word 0x%8.8x)", name,
                 unsigned(p.word));
        break;
    case PauseKind::Trap:
        snprintf(text, sizeof text, "trap %s (word 0x%8.8x)", name, unsigned(p.word));
        break;
    case PauseKind::Breakpoint:
        // The code is the 20-bit field above the 6 function bits: word 0x0000014D gives 0x14D >> 6
        // = 5.
        snprintf(text, sizeof text, "breakpoint %s code %u (word 0x%8.8x)", name, unsigned((p.word >> 6) & 0xFFFFF),
                 unsigned(p.word));
        break;
    case PauseKind::OutsideProgram: {
        uint8_t byte = 0;
        // The cast drops the upper half of pc, so 0x100100000 would be read as 0x00100000; the
        // second test still reports such a pc as outside memory.
        if (!ZolvReadGuestByte(uint32_t(p.pc), byte) || p.pc > 0xFFFFFFFFull)
            snprintf(text, sizeof text, "paused outside guest memory");
        else
            snprintf(text, sizeof text, "paused outside the decoded program");
        break;
    }
    default:
        // A refused access, a branch nested too deep, or a pause that the
        // record does not know: the log has the line that says why.
        snprintf(text, sizeof text, "paused by the instruction at 0x%8.8llx (the log tells why)",
                 (unsigned long long)p.pc);
        break;
    }
    o.detail = text;
    return o;
}
