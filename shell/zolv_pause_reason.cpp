// Names why a paused CPU stopped, from the word at pc and, for a kernel call,
// the call number in v1 and the Exit call's a0.
#include <cstdio>
#include <cstring>
#include "cpu/opcode_tables.h"
#include "cpu/r5900.h"
#include "kernel/syscall.h"
#include "shell/zolv_guest_read.h"
#include "shell/zolv_run_end.h"

static bool readGuestWord(uint64_t address, uint32_t& word) {
    word = 0;
    for (uint32_t i = 0; i < 4; ++i) {
        uint8_t b = 0;
        if (!ZolvReadGuestByte(uint32_t(address + i), b)) return false;
        word |= uint32_t(b) << (8 * i);
    }
    return true;
}

static bool isSyscallWord(uint32_t word) { return (word & 0xFC00003Fu) == 0x0000000Cu; }

ZolvRunOutcome ZolvDescribePause() { return ZolvDescribePauseAt(MipsCpu.pc); }

ZolvRunOutcome ZolvDescribePauseAt(uint64_t pc) {
    ZolvRunOutcome o{ZolvEndReason::Paused, 0, ""};
    char text[160];
    uint32_t word = 0;
    if (!readGuestWord(pc, word)) {
        o.detail = "paused outside guest memory";
        return o;
    }
    if (isSyscallWord(word)) {
        const uint32_t call = uint32_t(MipsCpu.gpr[3].lo & 0xFF);
        if (call == ZOLV_EXIT_CALL) {
            o.reason = ZolvEndReason::ExitCall;
            o.exitCode = uint8_t(MipsCpu.gpr[4].lo);
            snprintf(text, sizeof text, "Exit kernel call with status %u", unsigned(o.exitCode));
        } else if (strcmp(debug_syscall[call], "SYSCALL_NI") == 0) {
            snprintf(text, sizeof text, "unassigned kernel call %u (0x%x)", unsigned(call), unsigned(call));
        } else {
            snprintf(text, sizeof text, "kernel call %s (%u) paused", debug_syscall[call], unsigned(call));
        }
        o.detail = text;
        return o;
    }
    const OpcodeRow& row = FinalRowOfWord(word);
    const char* name = row.name ? row.name : "?";
    switch (row.kind) {
    case OpcodeKind::NoInstruction:
        snprintf(text, sizeof text, "unassigned instruction %s (word 0x%8.8x)", name, unsigned(word));
        break;
    case OpcodeKind::PauseStub:
        snprintf(text, sizeof text, "instruction %s not executed (pause stub, word 0x%8.8x)", name,
                 unsigned(word));
        break;
    default:
        // The CPU pauses after a refused access or a pc outside the decoded
        // program and goes on to the end of its batch; the log names the cause.
        snprintf(text, sizeof text, "paused by the instruction at 0x%8.8llx (the log tells why)",
                 (unsigned long long)pc);
        break;
    }
    o.detail = text;
    return o;
}

