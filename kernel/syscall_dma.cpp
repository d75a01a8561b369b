// The DMA-side kernel calls: completion handlers and their interrupt mask,
// the GS interrupt mask, and SIF DMA requests, which finish at once and run
// the channel-5 handler if one is enabled.
#include <cstdio>
#include "cpu/jit/jit.h"
#include "cpu/r5900.h"
#include "dma/dma.h"
#include "dma/dma_state.h"
#include "kernel/ps2bios.h"
#include "kernel/syscall_internal.h"
#include "memory/r5900_memory.h"
#include "memory/services.h"

namespace {

using ull = unsigned long long;

constexpr uint32_t JR_RA = 0x03E00008;
constexpr uint64_t D_STAT_ADDRESS = 0x1000E010;
constexpr uint64_t GS_IMR_ADDRESS = 0x12001010;
constexpr uint64_t GUEST_RAM_START = 0x00100000;   // below it lives the console's own kernel
constexpr int SIF0 = 5;

ull reg(int r) { return ull(MipsCpu.gpr[r].lo); }

// A handler the call cannot take: nothing is registered, and the program
// gets -1 as the kernel's error result.
void refuseHandler(const char* why) {
    Services.log(why);
    SetSyscallResult(~uint64_t(0));
    SyscallAdvance();
}

// The address of the first jr ra at or after `start`, or 0 when main RAM ends
// before one.
uint64_t firstJrRa(uint64_t start) {
    for (uint64_t at = start; at + 4 <= MAIN_RAM_SIZE; at += 4)
        if (MainRamWord(at) == JR_RA) return at;
    return 0;
}

}  // namespace

void SYSCALL_AddDmacHandler() {
    const uint64_t channel = MipsCpu.gpr[4].lo, start = MipsCpu.gpr[5].lo;
    if (TraceSyscall())
        printf("|channel: %2lld, Address: 0x%8.8llx, handler nb:%lld\n", (long long)channel, ull(start),
               (long long)reg(6));
    char line[128];
    if (channel >= DMA_CHANNELS) {
        snprintf(line, sizeof line, "AddDmacHandler: channel %lld is not 0-9, nothing added",
                 (long long)channel);
        return refuseHandler(line);
    }
    // The handler runs where it lies in main RAM, at its physical address.
    if (start < GUEST_RAM_START || start >= MAIN_RAM_SIZE || start % 4 != 0) {
        snprintf(line, sizeof line,
                 "AddDmacHandler: %8.8llx is not a word of main RAM, nothing added",
                 ull(start));
        return refuseHandler(line);
    }
    const uint64_t jrRa = firstJrRa(start);
    if (jrRa == 0) {
        snprintf(line, sizeof line,
                 "AddDmacHandler: no jr ra after %8.8llx in main RAM, nothing added",
                 ull(start));
        return refuseHandler(line);
    }
    DmacHandler& h = DmaState.dmacHandler[channel];
    h.start = start;
    h.end = uint32_t(jrRa + 4);   // the delay slot is outside the handler
    SetSyscallResult(0);
    SyscallAdvance();
}

void SYSCALL__EnableDmac() {
    const uint64_t channel = MipsCpu.gpr[4].lo;
    if (TraceSyscall()) printf("|Channel: %lld\n", (long long)channel);
    Quad status{0, 0};
    MipsMemoryRead(&status, DT_W, D_STAT_ADDRESS, 0);
    DmaUpdate();
    const uint32_t mask = uint32_t(0x10000) << (channel & 31);
    uint32_t value = uint32_t(status.lo);
    if ((value & mask) == mask) {
        SetSyscallResult(0);
    } else {
        value |= mask;
        MipsMemoryWrite(Quad{value, 0}, DT_W, D_STAT_ADDRESS, 0);
        DmaUpdate();
        SetSyscallResult(1);
    }
    SyscallAdvance();
}

void SYSCALL_GsPutIMR() {
    if (TraceSyscall()) printf("|A0\t= %llx\n", reg(4));
    SetSyscallResult(MipsCpu.gpr[4].lo);
    MipsMemoryWrite(MipsCpu.gpr[4], DT_DW, GS_IMR_ADDRESS, 0);
    SyscallAdvance();
}

void SYSCALL_sceSifSetDma() {
    if (TraceSyscall()) {
        printf("|addr=%16.16llx, nb=%llx \n", reg(4), reg(5));
        const uint64_t descriptor = MipsCpu.gpr[4].lo & 0x1FFFFFF;
        printf("|data:%8.8lx\n", (unsigned long)MainRamWord(descriptor));
        printf("|addr:%8.8lx\n", (unsigned long)MainRamWord(descriptor + 4));
        printf("|size:%8.8lx\n", (unsigned long)MainRamWord(descriptor + 8));
        printf("|mode:%8.8lx\n", (unsigned long)MainRamWord(descriptor + 12));
    }
    DmacHandler& h5 = DmaState.dmacHandler[SIF0];
    if (h5.enabled == 1 && h5.end == 0) {
        Services.log("sceSifSetDma: channel 5's interrupt is on, but no handler was added");
    } else if (h5.enabled == 1) {
        SetSyscallResult(1);   // before the copy: the resumed program sees v0 = 1
        for (int r = 0; r < 34; r++) Ps2Bios.savedRegs[r] = MipsCpu.gpr[r];
        h5.returnPc = MipsCpu.pc + 4;
        Ps2Bios.runningHandler = SIF0;
        MipsCpu.pc = h5.start - 4;   // the step below lands on the handler's first word
        JitLeaveBatch();   // translated code would not see the handler return
        printf("Exec Handler at %8.8llx", ull(h5.start));
        printf("--->  %8.8lx \n", (unsigned long)h5.end);
    }
    SetSyscallResult(1);
    SyscallAdvance();
}
