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
// Counts the takeBranch calls whose delay slot is still running. Every taken branch or jump shares
// it, including the FPU condition branches, which also go through takeBranch.
int delayNesting = 0;

// Expects pc to still be the branch's own address. When not taken, an ordinary branch at 0x1000
// moves to 0x1004, so its delay slot runs as the next normal step; a likely branch moves to 0x1008
// and the slot is never executed.
void branchIf(bool taken, uint64_t target, bool likely) {
    if (taken)
        takeBranch(target);
    else
        MipsCpu.pc += likely ? 8 : 4;
}

// The format must consume an address, two register names and a target, in that order. It arrives
// as a variable, so the compiler cannot check it against these arguments.
void traceTwoReg(const char* format, const DecodedInstruction& d, uint64_t target) {
    traceLine(format, tracePc(), gprName(d.rs), gprName(d.rt), ull(target));
}
void traceOneReg(const char* format, const DecodedInstruction& d, uint64_t target) {
    traceLine(format, tracePc(), gprName(d.rs), ull(target));
}

}  // namespace

// Past the limit the branch pauses on itself without running its slot.
void takeBranch(uint64_t target) {
    // The caller has already formatted its line into debugTempText. It has to go out before the
    // nested step, because the slot's instruction formats its own line into the same buffer.
    if (tracing()) Services.traceOpcode(debugTempText);
    // Depths 0 to 15 pass, so the seventeenth taken branch in one chain is refused. The test comes
    // before pc moves, so the logged address is that of the refused branch.
    if (delayNesting >= kMaxDelayNesting) {
        char line[112];
        std::snprintf(line, sizeof line, "R5900: branches nested in delay slots at %8.8llx, CPU paused",
                      tracePc());
        Services.log(line);
        MipsCpuPause(PauseKind::Other);
        return;
    }
    // The nested step executes whatever pc points at, so pc must name the slot first.
    MipsCpu.pc += 4;
    ++delayNesting;
    MipsUpdateCpu();
    --delayNesting;
    // Replaces the pc the slot left behind, normally the branch address plus 8.
    MipsCpu.pc = target;
}

void BEQ() {
    const DecodedInstruction& d = cur();
    // The displacement is added to the branch's own address, not to that of the slot. Backward
    // branches rely on unsigned wrap-around: pc 0x1000 with a displacement of -16 gives 0xFF0.
    const uint64_t target = MipsCpu.pc + uint64_t(d.disp);
    if (tracing()) traceTwoReg("%8.8llx: beq %s,%s,%4llx", d, target);
    // Compares all 64 low bits, not just the 32-bit word; the upper half of the 128-bit registers
    // plays no part.
    branchIf(gprLo(d.rs) == gprLo(d.rt), target, false);
}

void BNE() {
    const DecodedInstruction& d = cur();
    const uint64_t target = MipsCpu.pc + uint64_t(d.disp);
    if (tracing()) traceTwoReg("%8.8llx: bne %s,%s,%4llx", d, target);
    branchIf(gprLo(d.rs) != gprLo(d.rt), target, false);
}

void BLEZ() {
    const DecodedInstruction& d = cur();
    const uint64_t target = MipsCpu.pc + uint64_t(d.disp);
    if (tracing()) traceOneReg("%8.8llx: blez %s,%4llx", d, target);
    // gprLo returns an unsigned value, so without the cast only zero would pass this test. As
    // signed, 0xFFFFFFFFFFFFFFFF is -1 and the branch is taken.
    branchIf(int64_t(gprLo(d.rs)) <= 0, target, false);
}

void BGTZ() {
    const DecodedInstruction& d = cur();
    const uint64_t target = MipsCpu.pc + uint64_t(d.disp);
    if (tracing()) traceOneReg("%8.8llx: bgtz %s,%4llx", d, target);
    branchIf(int64_t(gprLo(d.rs)) > 0, target, false);
}

void BEQL() {
    const DecodedInstruction& d = cur();
    const uint64_t target = MipsCpu.pc + uint64_t(d.disp);
    if (tracing()) traceTwoReg("%8.8llx: beql %s,%s,%4llx", d, target);
    branchIf(gprLo(d.rs) == gprLo(d.rt), target, true);
}

void BNEL() {
    const DecodedInstruction& d = cur();
    const uint64_t target = MipsCpu.pc + uint64_t(d.disp);
    if (tracing()) traceTwoReg("%8.8llx: bnel %s,%s,%4llx", d, target);
    branchIf(gprLo(d.rs) != gprLo(d.rt), target, true);
}

void BLEZL() {
    const DecodedInstruction& d = cur();
    const uint64_t target = MipsCpu.pc + uint64_t(d.disp);
    if (tracing()) traceOneReg("%8.8llx: blezl %s,%4llx", d, target);
    branchIf(int64_t(gprLo(d.rs)) <= 0, target, true);
}

void BLTZ() {
    const DecodedInstruction& d = cur();
    const uint64_t target = MipsCpu.pc + uint64_t(d.disp);
    if (tracing()) traceOneReg("%8.8llx: bltz %s,%4llx", d, target);
    branchIf(int64_t(gprLo(d.rs)) < 0, target, false);
}

void BGEZ() {
    const DecodedInstruction& d = cur();
    const uint64_t target = MipsCpu.pc + uint64_t(d.disp);
    if (tracing()) traceOneReg("%8.8llx: bgez %s,%4llx", d, target);
    // Zero counts as taken, so with r0 as rs this is an unconditional branch.
    branchIf(int64_t(gprLo(d.rs)) >= 0, target, false);
}

void BLTZL() {
    const DecodedInstruction& d = cur();
    const uint64_t target = MipsCpu.pc + uint64_t(d.disp);
    if (tracing()) traceOneReg("%8.8llx: bltzl %s,%4llx", d, target);
    branchIf(int64_t(gprLo(d.rs)) < 0, target, true);
}

void BGEZL() {
    const DecodedInstruction& d = cur();
    const uint64_t target = MipsCpu.pc + uint64_t(d.disp);
    if (tracing()) traceOneReg("%8.8llx: bgezl %s,%4llx", d, target);
    branchIf(int64_t(gprLo(d.rs)) >= 0, target, true);
}

void BGTZL() {
    const DecodedInstruction& d = cur();
    const uint64_t target = MipsCpu.pc + uint64_t(d.disp);
    if (tracing()) traceOneReg("%8.8llx: bgtzl %s,%4llx", d, target);
    branchIf(int64_t(gprLo(d.rs)) > 0, target, true);
}

// The linking forms write r31 whether or not the branch is taken, after the
// condition has read rs (which may be r31 itself).
namespace {
void branchAndLink(bool taken, uint64_t target, bool likely) {
    // The link skips the slot: a branch at 0x1000 stores 0x1008. It must be written before
    // branchIf, which moves pc and may run a slot that reads r31.
    setGprLo(31, MipsCpu.pc + 8);
    branchIf(taken, target, likely);
}
}  // namespace

void BLTZAL() {
    const DecodedInstruction& d = cur();
    const uint64_t target = MipsCpu.pc + uint64_t(d.disp);
    if (tracing()) traceOneReg("%8.8llx: bltzal %s,%4llx", d, target);
    branchAndLink(int64_t(gprLo(d.rs)) < 0, target, false);
}

void BGEZAL() {
    const DecodedInstruction& d = cur();
    const uint64_t target = MipsCpu.pc + uint64_t(d.disp);
    if (tracing()) traceOneReg("%8.8llx: bgezal %s,%4llx", d, target);
    branchAndLink(int64_t(gprLo(d.rs)) >= 0, target, false);
}

void BLTZALL() {
    const DecodedInstruction& d = cur();
    const uint64_t target = MipsCpu.pc + uint64_t(d.disp);
    if (tracing()) traceOneReg("%8.8llx: bltzall %s,%4llx", d, target);
    // When not taken, r31 and pc both end up at the branch address plus 8.
    branchAndLink(int64_t(gprLo(d.rs)) < 0, target, true);
}

void BGEZALL() {
    const DecodedInstruction& d = cur();
    const uint64_t target = MipsCpu.pc + uint64_t(d.disp);
    if (tracing()) traceOneReg("%8.8llx: bgezall %s,%4llx", d, target);
    branchAndLink(int64_t(gprLo(d.rs)) >= 0, target, true);
}

void J() {
    const DecodedInstruction& d = cur();
    // Unlike the branches, the jump takes its destination ready-made from the decoded record, with
    // no pc added.
    const uint64_t target = d.target;
    if (tracing()) traceLine("%8.8llx: j %8llx", tracePc(), ull(target));
    takeBranch(target);
}

void JAL() {
    const DecodedInstruction& d = cur();
    const uint64_t target = d.target;
    // Done while pc is still the jump's address, and early enough for the slot to see the new r31.
    setGprLo(31, MipsCpu.pc + 8);
    if (tracing()) traceLine("%8.8llx: jal %8llx", tracePc(), ull(target));
    takeBranch(target);
}

void JR() {
    const DecodedInstruction& d = cur();
    // Read before the slot runs, so a slot that changes rs does not redirect the jump.
    const uint64_t target = gprLo(d.rs);
    if (tracing())
        traceLine("%8.8llx: jr %s with %s=%8llx", tracePc(), gprName(d.rs), gprName(d.rs), ull(target));
    takeBranch(target);
}

void JALR() {
    const DecodedInstruction& d = cur();
    const uint64_t target = gprLo(d.rs);
    // The line names the target, read before the link may overwrite rs.
    if (tracing())
        traceLine("%8.8llx: jalr %s,%s with %s=%8llx", tracePc(), gprName(d.rd), gprName(d.rs),
                  gprName(d.rs), ull(target));
    // With rd 0 the link is discarded and this behaves as jr.
    setGprLo(d.rd, MipsCpu.pc + 8);
    takeBranch(target);
}

// The kernel-call function moves pc past the syscall or pauses on it.
void SYSCALL() { syscall_fct[gprLo(3) & 0xFF](); }
