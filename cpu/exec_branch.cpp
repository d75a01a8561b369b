// Branch, jump and syscall executors, and the delay-slot step they share.
#include <cstdio>
#include "cpu/cpu_internal.h"
#include "cpu/executors.h"
#include "cpu/pause.h"
#include "kernel/syscall.h"
#include "memory/services.h"

namespace {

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

// The conditional branches, one shape: the condition on rs (and rt), whether
// the slot runs only when taken (likely) and whether r31 takes the return
// address. The linking forms write r31 whether or not the branch is taken,
// after the condition has read rs (which may be r31 itself).
namespace {

enum class Cond : uint8_t { Eq, Ne, Lez, Gtz, Ltz, Gez };

template <Cond C>
bool holds(const DecodedInstruction& d) {
    const int64_t rs = int64_t(gprLo(d.rs));
    switch (C) {
    case Cond::Eq: return gprLo(d.rs) == gprLo(d.rt);
    case Cond::Ne: return gprLo(d.rs) != gprLo(d.rt);
    case Cond::Lez: return rs <= 0;
    case Cond::Gtz: return rs > 0;
    case Cond::Ltz: return rs < 0;
    case Cond::Gez: return rs >= 0;
    }
    return false;
}

template <Executor Self, Cond C, bool Likely, bool Link = false>
void branch() {
    const DecodedInstruction& d = cur();
    const uint64_t target = MipsCpu.pc + uint64_t(d.disp);
    if (tracing()) traceInstruction(Self);
    const bool taken = holds<C>(d);
    if (Link) setGprLo(31, MipsCpu.pc + 8);
    branchIf(taken, target, Likely);
}

}  // namespace

void BEQ() { branch<BEQ, Cond::Eq, false>(); }
void BNE() { branch<BNE, Cond::Ne, false>(); }
void BLEZ() { branch<BLEZ, Cond::Lez, false>(); }
void BGTZ() { branch<BGTZ, Cond::Gtz, false>(); }
void BLTZ() { branch<BLTZ, Cond::Ltz, false>(); }
void BGEZ() { branch<BGEZ, Cond::Gez, false>(); }
void BEQL() { branch<BEQL, Cond::Eq, true>(); }
void BNEL() { branch<BNEL, Cond::Ne, true>(); }
void BLEZL() { branch<BLEZL, Cond::Lez, true>(); }
void BGTZL() { branch<BGTZL, Cond::Gtz, true>(); }
void BLTZL() { branch<BLTZL, Cond::Ltz, true>(); }
void BGEZL() { branch<BGEZL, Cond::Gez, true>(); }
void BLTZAL() { branch<BLTZAL, Cond::Ltz, false, true>(); }
void BGEZAL() { branch<BGEZAL, Cond::Gez, false, true>(); }
void BLTZALL() { branch<BLTZALL, Cond::Ltz, true, true>(); }
void BGEZALL() { branch<BGEZALL, Cond::Gez, true, true>(); }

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
