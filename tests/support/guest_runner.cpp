/*
 * Loads a guest program into the emulator's global state, steps it until it stops or reaches a
 * limit, and looks up symbols in its ELF file. GuestLoad has to succeed before GuestRun, since it
 * allocates the memory, copies the program there and sets up MipsCpu; GuestUnload releases it
 * afterwards. All of that state is process-wide, so there is one guest at a time. GuestSymbol
 * stands apart: it reads the file afresh and needs no loaded guest.
 */
#include "tests/support/guest_runner.h"
#include <cstdio>
#include <cstring>
#include <vector>
#include "cpu/r5900.h"
#include "dma/dma_state.h"
#include "kernel/ps2bios.h"
#include "loader/elf_file.h"
#include "memory/r5900_memory.h"
#include "shell/zolv_config.h"
#include "shell/zolv_devices.h"

namespace {

// The CPU as start-up leaves it just before the first running turn.
void resetCpuLikeStartUp() {
    MipsCpu.pc = MipsCpu.entryPoint;
    MipsCpu.gpr[28].lo = 0x0000000081F80000;
    MipsCpu.gpr[29].lo = 0x0000000081F00000;
    DmaState.dmaTransferCount = 0;
    MipsCpu.cop0[12][0] = 0x10900001;
    MipsCpu.cop0[15][0] = 0x2E20;
    MipsCpu.instructionCount = 0;
    Ps2Bios.semaCount = 0;
    // GuestLoad has just replaced the whole CPU record, so the pointers are aimed at its registers
    // again.
    for (int k = 0; k < 32; k++) MipsCpu.fprPtr[k] = reinterpret_cast<float*>(&MipsCpu.fpr[k].lo);
}

std::vector<uint8_t> readFile(const char* path) {
    std::vector<uint8_t> data;
    FILE* f = fopen(path, "rb");
    if (!f) return data;
    uint8_t chunk[65536];
    size_t n;
    while ((n = fread(chunk, 1, sizeof chunk, f)) > 0) data.insert(data.end(), chunk, chunk + n);
    fclose(f);
    return data;
}

// Little-endian read that gives 0 past the end of the data. The 64-bit offset keeps sums of 32-bit
// file fields from wrapping round to a valid place.
uint32_t rd32(const std::vector<uint8_t>& d, uint64_t at) {
    if (at + 4 > d.size()) return 0;
    return uint32_t(d[at]) | uint32_t(d[at + 1]) << 8 | uint32_t(d[at + 2]) << 16 | uint32_t(d[at + 3]) << 24;
}

}  // namespace

uint8_t GuestLoad(const char* path) {
    GuestUnload();
    // Each program starts from the zero state a fresh process would have.
    MipsCpu = MipsCpuRecord{};
    debug_op = 0;
    ZolvConnectDevices();
    if (!ElfOpenFile(path)) return 0;
    uint8_t ok = MipsMemoryAlloc();
    ok &= MipsSpecialAreaMemoryAlloc();
    ok &= MipsGSAreaMemoryAlloc();
    ok &= MipsBiosMemoryAlloc();
    if (!ok || MipsMemory == nullptr) return 0;
    // A program the loader had to cut or skip is not the program the
    // compiler built: comparing its results would say nothing.
    const int loadErrors = ElfLoadHeader() + CopyProgramToMemory() + CopySectionToMemory();
    if (loadErrors != 0) return 0;
    resetCpuLikeStartUp();
    MipsCpuPrefetchOpcode();
    MipsCpu.runMode = 0;
    return 1;
}

uint64_t GuestRun(uint64_t limit) {
    const uint64_t before = MipsCpu.instructionCount;
    // The limit is checked between batches of 1000 calls, so a run can pass it: a limit of 1 still
    // allows a full batch. The inner test stops at once when the guest leaves mode 0.
    while (MipsCpu.runMode == 0 && MipsCpu.instructionCount - before < limit)
        for (int i = 0; i < 1000 && MipsCpu.runMode == 0; i++) MipsUpdateCpu();
    return MipsCpu.instructionCount - before;
}

void GuestUnload() {
    FreeAllMemory();
    ElfCloseFile();
}

uint8_t GuestSymbol(const char* path, const char* name, uint32_t* address, uint32_t* size) {
    const std::vector<uint8_t> d = readFile(path);
    if (d.size() < 52) return 0;
    const uint32_t shoff = rd32(d, 32);
    const uint32_t shentsize = rd32(d, 46) & 0xFFFF, shnum = rd32(d, 48) & 0xFFFF;
    if (shentsize < 40) return 0;
    for (uint32_t i = 0; i < shnum; i++) {
        const uint64_t sh = shoff + uint64_t(i) * shentsize;
        if (rd32(d, sh + 4) != 2) continue;   // SHT_SYMTAB
        const uint32_t symOff = rd32(d, sh + 16), symSize = rd32(d, sh + 20), link = rd32(d, sh + 24);
        if (link >= shnum) return 0;
        const uint64_t strSh = shoff + uint64_t(link) * shentsize;
        const uint32_t strOff = rd32(d, strSh + 16), strSize = rd32(d, strSh + 20);
        // Added in 64 bits so that the sum cannot wrap; from here on an offset below strSize lies
        // inside the data.
        if (uint64_t(strOff) + strSize > d.size()) return 0;
        for (uint64_t s = symOff; s + 16 <= uint64_t(symOff) + symSize && s + 16 <= d.size(); s += 16) {
            const uint32_t nameOff = rd32(d, s);
            if (nameOff >= strSize) continue;
            const char* n = reinterpret_cast<const char*>(&d[strOff + nameOff]);
            // strnlen reaching the rest of the table means the name has no terminator there, and
            // strcmp would read beyond it.
            if (strnlen(n, strSize - nameOff) == strSize - nameOff || strcmp(n, name) != 0) continue;
            *address = rd32(d, s + 4);
            *size = rd32(d, s + 8);
            return 1;
        }
    }
    return 0;
}
