// The kernel calls that answer instead of pausing: semaphores, fixed or
// derived query results, and calls acknowledged without doing anything.
#include <cstdio>
#include "cpu/r5900.h"
#include "kernel/ps2bios.h"
#include "kernel/syscall_internal.h"
#include "memory/r5900_memory.h"
#include "memory/emulator_flags.h"

uint64_t NbFlushCache = 0;

// The guest chooses the offset, so words reaching past the end of main RAM
// (or read before it exists) come back as 0 rather than from beyond the block.
uint32_t MainRamWord(uint64_t offset) {
    if (MipsMemory == nullptr || offset > MAIN_RAM_SIZE - 4) return 0;
    const uint8_t* p = MipsMemory + offset;
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

namespace {

using ull = unsigned long long;

ull reg(int r) { return ull(MipsCpu.gpr[r].lo); }

void traceUnknownArguments() {
    if (TraceSyscall()) printf("|???\n");
}

void traceSemaId() {
    if (TraceSyscall()) printf("|SemaID : %llx (NI)\n", reg(4));
}

}  // namespace

void SYSCALL_SetGsCrt() {
    if (TraceSyscall()) printf("|a0: %8.8llx, a1: 0x%8.8llx, a2:%8.8llx\n", reg(4), reg(5), reg(6));
    SyscallAdvance();
}

void SYSCALL_RFU060() {
    TraceSyscall();
    SetSyscallResult(MipsCpu.gpr[29].lo);
    SyscallAdvance();
}

void SYSCALL_RFU061() {
    TraceSyscall();
    SyscallAdvance();
    SetSyscallResult(MipsCpu.gpr[4].lo + MipsCpu.gpr[5].lo);
}

void SYSCALL_CreateSema() {
    const uint64_t a0 = MipsCpu.gpr[4].lo;
    const uint64_t block = a0 & 0x1FFFFFF;
    uint32_t word[6];
    for (int i = 0; i < 6; i++) word[i] = MainRamWord(block + 4 * i);
    if (TraceSyscall()) {
        printf("|Address : %llx \n", ull(a0));
        printf("|Sema current: %x\n", word[0]);
        printf("|Sema MaxCoun: %x\n", word[1]);
        printf("|Sema Initial: %x\n", word[2]);
        printf("|Nb thrds wtg: %x\n", word[3]);
        printf("|Sema attribu: %x\n", word[4]);
        printf("|Option: %x\n", word[5]);
    }
    if (Ps2Bios.semaCount < 32) {
        SemaRecord& s = Ps2Bios.sema[Ps2Bios.semaCount];
        s.address = a0;
        s.count = uint16_t(word[0]);
        s.maxCount = uint16_t(word[1]);
        s.initCount = uint16_t(word[2]);
        Ps2Bios.semaCount++;
    }
    SetSyscallResult(Ps2Bios.semaCount);
    SyscallAdvance();
}

// Semaphores are only recorded: deleting one changes nothing and waiting
// never blocks.
void SYSCALL_DeleteSema() {
    traceSemaId();
    SetSyscallResult(MipsCpu.gpr[4].lo);
    SyscallAdvance();
}

void SYSCALL_WaitSema() {
    traceSemaId();
    SetSyscallResult(MipsCpu.gpr[4].lo);
    SyscallAdvance();
}

void SYSCALL_FlushCache() {
    // "\xB0" is the degree sign in Latin-1, as the log has always shown it.
    if (debug_print_syscall == 1) printf("FlushCache : n\xB0 %5.5lld \n", (long long)NbFlushCache);
    NbFlushCache++;
    SyscallAdvance();
}

void SYSCALL_GsGetIMR() {
    traceUnknownArguments();
    SyscallAdvance();
}

void SYSCALL_sceSifSetDChain() {
    TraceSyscall();
    SyscallAdvance();
}

void SYSCALL_sceSifGetReg() {
    if (TraceSyscall()) printf("|a0=%llx\n", reg(4));
    SetSyscallResult(0x60000);
    SyscallAdvance();
}

// Unlike GsPutIMR, the interrupt-context variant writes nothing to the GS.
void SYSCALL_iGsPutIMR() {
    TraceSyscall();
    SyscallAdvance();
}

void SYSCALL_iGsGetIMR() {
    TraceSyscall();
    SyscallAdvance();
}

void SYSCALL_UKN_1() {
    traceUnknownArguments();
    SyscallAdvance();
}
