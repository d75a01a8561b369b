// Traps and BREAK. No exception handler is emulated, so a trap whose condition
// holds, and every BREAK, pauses the CPU on the instruction with the reason
// recorded; a trap whose condition fails simply moves on. The comparisons
// use all 64 bits of the registers.
#include <cstdio>
#include "cpu/cpu_internal.h"
#include "cpu/executors.h"
#include "cpu/pause.h"
#include "memory/services.h"

namespace {
using ull = unsigned long long;

// The log line appears once per pause: the run procedure executes the word
// again until its batch ends.
void pauseOn(PauseKind kind, const char* name) {
    if (MipsCpu.runMode != 1) {
        char line[112];
        if (kind == PauseKind::Trap)
            std::snprintf(line, sizeof line, "R5900: trap %s at pc %8.8llx, CPU paused", name, ull(MipsCpu.pc));
        else
            std::snprintf(line, sizeof line, "R5900: breakpoint %s code %u at pc %8.8llx, CPU paused", name,
                          unsigned(cur().imm), ull(MipsCpu.pc));
        Services.log(line);
    }
    MipsCpuPause(kind, name);
}

void trapIf(bool condition, const char* name) {
    if (condition)
        pauseOn(PauseKind::Trap, name);
    else
        MipsCpu.pc += 4;
}

int64_t rsSigned() { return int64_t(gprLo(cur().rs)); }
int64_t rtSigned() { return int64_t(gprLo(cur().rt)); }
uint64_t rs() { return gprLo(cur().rs); }
uint64_t rt() { return gprLo(cur().rt); }
uint64_t imm() { return cur().imm; }

}  // namespace

void TGE() {
    if (tracing()) traceInstruction(TGE);
    trapIf(rsSigned() >= rtSigned(), "TGE");
}
void TGEU() {
    if (tracing()) traceInstruction(TGEU);
    trapIf(rs() >= rt(), "TGEU");
}
void TLT() {
    if (tracing()) traceInstruction(TLT);
    trapIf(rsSigned() < rtSigned(), "TLT");
}
void TLTU() {
    if (tracing()) traceInstruction(TLTU);
    trapIf(rs() < rt(), "TLTU");
}
void TEQ() {
    if (tracing()) traceInstruction(TEQ);
    trapIf(rs() == rt(), "TEQ");
}
void TNE() {
    if (tracing()) traceInstruction(TNE);
    trapIf(rs() != rt(), "TNE");
}

// The immediate forms compare with the sign-extended immediate, also the
// unsigned ones (0xFFFF stands for all ones).
void TGEI() {
    if (tracing()) traceInstruction(TGEI);
    trapIf(rsSigned() >= int64_t(imm()), "TGEI");
}
void TGEIU() {
    if (tracing()) traceInstruction(TGEIU);
    trapIf(rs() >= imm(), "TGEIU");
}
void TLTI() {
    if (tracing()) traceInstruction(TLTI);
    trapIf(rsSigned() < int64_t(imm()), "TLTI");
}
void TLTIU() {
    if (tracing()) traceInstruction(TLTIU);
    trapIf(rs() < imm(), "TLTIU");
}
void TEQI() {
    if (tracing()) traceInstruction(TEQI);
    trapIf(rs() == imm(), "TEQI");
}
void TNEI() {
    if (tracing()) traceInstruction(TNEI);
    trapIf(rs() != imm(), "TNEI");
}

// The code field (bits 6-25) is in the record's immediate.
void BREAK() {
    if (tracing()) traceInstruction(BREAK);
    pauseOn(PauseKind::Breakpoint, "BREAK");
}
