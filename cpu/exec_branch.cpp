// Branch, jump and syscall executors, and the delay-slot step they share.
#include <cstdio>
#include "cpu/cpu_internal.h"
#include "cpu/executors.h"
#include "cpu/pause.h"
#include "kernel/syscall.h"
#include "memory/services.h"

namespace {
using ull = unsigned long long;

// A taken branch whose delay slot holds another taken branch nests one step
// deeper; a run of such words would otherwise grow the host stack without
// bound. Compilers never emit one, so a small limit is plenty.
constexpr int kMaxDelayNesting = 16;
int delayNesting = 0;

void branchIf(bool taken, uint64_t target, bool likely) {
    if (taken)
        takeBranch(target);
    else
        MipsCpu.pc += likely ? 8 : 4;
}

}  // namespace

// Past the limit the branch pauses on itself without running its slot.
void takeBranch(uint64_t target) {
    if (tracing()) Services.traceOpcode(debugTempText);
    if (delayNesting >= kMaxDelayNesting) {
        char line[112];
        std::snprintf(line, sizeof line, "R5900: branches nested in delay slots at %8.8llx, CPU paused",
                      tracePc());
        Services.log(line);
        MipsCpuPause(PauseKind::Other);
        return;
    }
    MipsCpu.pc += 4;
    ++delayNesting;
    MipsUpdateCpu();
    --delayNesting;
    MipsCpu.pc = target;
}

void BEQ() {
    const DecodedInstruction& d = cur();
    const uint64_t target = MipsCpu.pc + uint64_t(d.disp);
    if (tracing()) traceInstruction(BEQ);
    branchIf(gprLo(d.rs) == gprLo(d.rt), target, false);
}

void BNE() {
    const DecodedInstruction& d = cur();
    const uint64_t target = MipsCpu.pc + uint64_t(d.disp);
    if (tracing()) traceInstruction(BNE);
    branchIf(gprLo(d.rs) != gprLo(d.rt), target, false);
}

void BLEZ() {
    const DecodedInstruction& d = cur();
    const uint64_t target = MipsCpu.pc + uint64_t(d.disp);
    if (tracing()) traceInstruction(BLEZ);
    branchIf(int64_t(gprLo(d.rs)) <= 0, target, false);
}

void BGTZ() {
    const DecodedInstruction& d = cur();
    const uint64_t target = MipsCpu.pc + uint64_t(d.disp);
    if (tracing()) traceInstruction(BGTZ);
    branchIf(int64_t(gprLo(d.rs)) > 0, target, false);
}

void BEQL() {
    const DecodedInstruction& d = cur();
    const uint64_t target = MipsCpu.pc + uint64_t(d.disp);
    if (tracing()) traceInstruction(BEQL);
    branchIf(gprLo(d.rs) == gprLo(d.rt), target, true);
}

void BNEL() {
    const DecodedInstruction& d = cur();
    const uint64_t target = MipsCpu.pc + uint64_t(d.disp);
    if (tracing()) traceInstruction(BNEL);
    branchIf(gprLo(d.rs) != gprLo(d.rt), target, true);
}

void BLEZL() {
    const DecodedInstruction& d = cur();
    const uint64_t target = MipsCpu.pc + uint64_t(d.disp);
    if (tracing()) traceInstruction(BLEZL);
    branchIf(int64_t(gprLo(d.rs)) <= 0, target, true);
}

void BLTZ() {
    const DecodedInstruction& d = cur();
    const uint64_t target = MipsCpu.pc + uint64_t(d.disp);
    if (tracing()) traceInstruction(BLTZ);
    branchIf(int64_t(gprLo(d.rs)) < 0, target, false);
}

void BGEZ() {
    const DecodedInstruction& d = cur();
    const uint64_t target = MipsCpu.pc + uint64_t(d.disp);
    if (tracing()) traceInstruction(BGEZ);
    branchIf(int64_t(gprLo(d.rs)) >= 0, target, false);
}

void BLTZL() {
    const DecodedInstruction& d = cur();
    const uint64_t target = MipsCpu.pc + uint64_t(d.disp);
    if (tracing()) traceInstruction(BLTZL);
    branchIf(int64_t(gprLo(d.rs)) < 0, target, true);
}

void BGEZL() {
    const DecodedInstruction& d = cur();
    const uint64_t target = MipsCpu.pc + uint64_t(d.disp);
    if (tracing()) traceInstruction(BGEZL);
    branchIf(int64_t(gprLo(d.rs)) >= 0, target, true);
}

void BGTZL() {
    const DecodedInstruction& d = cur();
    const uint64_t target = MipsCpu.pc + uint64_t(d.disp);
    if (tracing()) traceInstruction(BGTZL);
    branchIf(int64_t(gprLo(d.rs)) > 0, target, true);
}

// The linking forms write r31 whether or not the branch is taken, after the
// condition has read rs (which may be r31 itself).
namespace {
void branchAndLink(bool taken, uint64_t target, bool likely) {
    setGprLo(31, MipsCpu.pc + 8);
    branchIf(taken, target, likely);
}
}  // namespace

void BLTZAL() {
    const DecodedInstruction& d = cur();
    const uint64_t target = MipsCpu.pc + uint64_t(d.disp);
    if (tracing()) traceInstruction(BLTZAL);
    branchAndLink(int64_t(gprLo(d.rs)) < 0, target, false);
}

void BGEZAL() {
    const DecodedInstruction& d = cur();
    const uint64_t target = MipsCpu.pc + uint64_t(d.disp);
    if (tracing()) traceInstruction(BGEZAL);
    branchAndLink(int64_t(gprLo(d.rs)) >= 0, target, false);
}

void BLTZALL() {
    const DecodedInstruction& d = cur();
    const uint64_t target = MipsCpu.pc + uint64_t(d.disp);
    if (tracing()) traceInstruction(BLTZALL);
    branchAndLink(int64_t(gprLo(d.rs)) < 0, target, true);
}

void BGEZALL() {
    const DecodedInstruction& d = cur();
    const uint64_t target = MipsCpu.pc + uint64_t(d.disp);
    if (tracing()) traceInstruction(BGEZALL);
    branchAndLink(int64_t(gprLo(d.rs)) >= 0, target, true);
}

void J() {
    const DecodedInstruction& d = cur();
    const uint64_t target = d.target;
    if (tracing()) traceInstruction(J);
    takeBranch(target);
}

void JAL() {
    const DecodedInstruction& d = cur();
    const uint64_t target = d.target;
    setGprLo(31, MipsCpu.pc + 8);
    if (tracing()) traceInstruction(JAL);
    takeBranch(target);
}

void JR() {
    const DecodedInstruction& d = cur();
    const uint64_t target = gprLo(d.rs);
    if (tracing()) traceInstruction(JR);
    takeBranch(target);
}

void JALR() {
    const DecodedInstruction& d = cur();
    const uint64_t target = gprLo(d.rs);
    // The line names the target, read before the link may overwrite rs.
    if (tracing()) traceInstruction(JALR);
    setGprLo(d.rd, MipsCpu.pc + 8);
    takeBranch(target);
}

// The kernel-call function moves pc past the syscall or pauses on it.
void SYSCALL() { syscall_fct[gprLo(3) & 0xFF](); }
