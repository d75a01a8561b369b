// Random programs run on both engines: the input chooses the words (from the
// instruction families the emulator executes, with branches that stay inside
// the program, loads and stores into a scratch area and sometimes into the
// program itself), the starting registers and, when the input goes on far
// enough, a routine in RAM beyond the decoded program that the program calls
// and rewrites, and register jumps through a table (switches, calls through
// pointers); the interpreter and the recompiler must agree after every
// turn. A difference aborts, so libFuzzer
// keeps the input.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include "cpu/jit/jit.h"
#include "cpu/pause.h"
#include "cpu/r5900.h"
#include "kernel/ps2bios.h"
#include "memory/r5900_memory.h"
#include "tests/support/lockstep.h"
#include "tests/support/fuzz_quiet_output.h"
#include "tests/support/program_range.h"

namespace {

constexpr uint32_t kCode = 0x00100000;
constexpr uint32_t kScratch = 0x00108000;   // 64 KB the loads and stores reach
constexpr uint32_t kMaxWords = 192;
constexpr uint32_t kRoutine = 0x00110000;   // beyond the decoded words: decoded when first run
constexpr uint32_t kRoutineWords = 16;
constexpr uint64_t kTurns = 4;

// Reads the input a byte at a time; zeros once it runs out.
struct Bytes {
    const uint8_t* p;
    size_t n;
    uint8_t u8() {
        if (n == 0) return 0;
        --n;
        return *p++;
    }
    uint32_t u16() { return uint32_t(u8()) | uint32_t(u8()) << 8; }
    uint64_t u64() {
        uint64_t v = 0;
        for (int i = 0; i < 8; ++i) v |= uint64_t(u8()) << (8 * i);
        return v;
    }
};

uint32_t R(uint32_t funct, uint32_t rs, uint32_t rt, uint32_t rd, uint32_t sa) {
    return (rs << 21) | (rt << 16) | (rd << 11) | (sa << 6) | funct;
}
uint32_t I(uint32_t op, uint32_t rs, uint32_t rt, uint32_t imm) { return (op << 26) | (rs << 21) | (rt << 16) | (imm & 0xFFFF); }

// Registers the generated code computes with; r28, r29 and r30 stay the
// bases of the scratch area, of the program and of the routine.
uint32_t reg(Bytes& b) { return b.u8() % 28; }

constexpr uint8_t kSpecial[] = {0, 2, 3, 4, 6, 7, 10, 11, 16, 18, 24, 25, 26, 27, 32, 33, 34, 35, 36, 37, 38,
                                39, 42, 43, 45, 47, 56, 58, 60, 62, 63, 22, 20, 23, 59, 44, 46, 17, 19};
constexpr uint8_t kImmediate[] = {8, 9, 10, 11, 12, 13, 14, 15, 25, 24};
constexpr uint8_t kLoads[] = {32, 33, 36, 37, 35, 39, 55, 34, 38, 26, 27, 30};
constexpr uint8_t kStores[] = {40, 41, 43, 63, 42, 46, 44, 45, 31};
constexpr uint8_t kBranches[] = {4, 5, 6, 7, 20, 21, 22};

uint32_t word(Bytes& b, uint32_t index, uint32_t count) {
    const uint8_t kind = b.u8() % 16;
    // A branch offset reaching another word of the program.
    auto offsetTo = [&](uint32_t target) { return uint32_t(int32_t(target) - int32_t(index) - 1); };
    switch (kind) {
    case 0: case 1: case 2: case 3:
        return R(kSpecial[b.u8() % sizeof kSpecial], reg(b), reg(b), reg(b), b.u8() % 32);
    case 4: case 5: case 6:
        return I(kImmediate[b.u8() % sizeof kImmediate], reg(b), reg(b), b.u16());
    case 7: case 8:
        return I(kLoads[b.u8() % sizeof kLoads], 28, reg(b), b.u16() % 0x8000);
    case 9:
        return I(kStores[b.u8() % sizeof kStores], 28, reg(b), b.u16() % 0x8000);
    case 10:
        // Into the program itself, often just ahead of the store.
        return I(kStores[b.u8() % 4], 29, reg(b), (index * 4 + 4 * (b.u8() % 8)) % (count * 4));
    case 11: case 12:
        return I(kBranches[b.u8() % sizeof kBranches], reg(b), reg(b), offsetTo(b.u8() % count));
    case 13:
        return I(1, reg(b), b.u8() % 4, offsetTo(b.u8() % count));   // BLTZ, BGEZ and their likely forms
    case 14: {
        const uint8_t j = b.u8() % 4;
        if (j == 0) return (2u << 26) | ((kCode >> 2) + b.u8() % count);   // J
        if (j == 1) return (3u << 26) | ((kCode >> 2) + b.u8() % count);   // JAL
        if (j == 2) return R(8, 31, 0, 0, 0);                             // JR ra
        return R(0x18, reg(b), reg(b), reg(b), 0) | (28u << 26);            // MULT1
    }
    default:
        return uint32_t(b.u16()) | uint32_t(b.u16()) << 16;   // anything at all
    }
}

// A word without branches, for the routine: arithmetic, loads and stores.
uint32_t plainWord(Bytes& b) {
    switch (b.u8() % 4) {
    case 0: return R(kSpecial[b.u8() % sizeof kSpecial], reg(b), reg(b), reg(b), b.u8() % 32);
    case 1: return I(kImmediate[b.u8() % sizeof kImmediate], reg(b), reg(b), b.u16());
    case 2: return I(kLoads[b.u8() % sizeof kLoads], 28, reg(b), b.u16() % 0x8000);
    default: return I(kStores[b.u8() % sizeof kStores], 28, reg(b), b.u16() % 0x8000);
    }
}

// The routine (plain words, then jr ra and its slot) and the program words
// that call it or store into it, which may change it between calls.
void writeRoutine(Bytes& b, uint8_t uses, uint32_t count) {
    for (uint32_t i = 0; i < kRoutineWords - 2; ++i) {
        const uint32_t w = plainWord(b);
        std::memcpy(MipsMemory + kRoutine + 4 * i, &w, 4);
    }
    const uint32_t tail[2] = {R(8, 31, 0, 0, 0), 0};
    std::memcpy(MipsMemory + kRoutine + 4 * (kRoutineWords - 2), tail, sizeof tail);
    for (uint32_t k = 0; k < 1u + uses % 8; ++k) {
        const uint32_t at = b.u8() % count;
        const uint32_t w = b.u8() % 2 ? (3u << 26) | (kRoutine >> 2)                                  // JAL
                                      : I(kStores[b.u8() % 4], 30, reg(b), 4 * (b.u8() % kRoutineWords));
        std::memcpy(MipsMemory + kCode + 4 * at, &w, 4);
    }
}

// Words added after the rest of the input was read (so that older inputs
// keep their meaning): the traps, BGTZL, the FPU moves, the division check a
// compiler puts after DIV, and unaligned accesses near the end of main RAM,
// through the first window and the kernel segment (a LUI of r27 before the
// access; r27 is one of the registers the other words compute with).
void writeLateFamilies(Bytes& b, uint8_t uses, uint32_t count) {
    for (uint32_t k = 0; k < 1u + uses % 16; ++k) {
        const uint32_t at = b.u8() % count;
        uint32_t w[2] = {0, 0};
        uint32_t n = 1;
        switch (b.u8() % 8) {
        case 0: w[0] = R(48 + b.u8() % 7, reg(b), reg(b), 0, b.u8() % 32); break;   // TGE ... TNE (53: NI)
        case 1: w[0] = I(1, reg(b), 8 + b.u8() % 7, b.u16()); break;                  // TGEI ... TNEI (13: NI)
        case 2: {
            const uint32_t target = b.u8() % count;
            w[0] = I(23, reg(b), 0, uint32_t(int32_t(target) - int32_t(at) - 1));   // BGTZL
            break;
        }
        case 3: w[0] = (17u << 26) | (uint32_t(b.u8() % 2 ? 4 : 0) << 21) | (reg(b) << 16) | (uint32_t(b.u8() % 32) << 11); break;
        case 4: w[0] = I(b.u8() % 2 ? 49 : 57, 28, b.u8() % 32, b.u16() % 0x8000); break;   // LWC1, SWC1
        case 5: {
            const uint32_t rt = reg(b);
            w[0] = R(26 + b.u8() % 2, reg(b), rt, 0, 0);   // DIV, DIVU
            w[1] = R(52, rt, 0, 0, 7);                     // TEQ rt, r0, 7
            n = 2;
            break;
        }
        default: {
            static constexpr uint16_t kEnds[] = {0x0200, 0x8200, 0x0201, 0x01FF};
            static constexpr uint8_t kParts[] = {34, 38, 26, 27, 42, 46, 44, 45};
            w[0] = I(15, 0, 27, kEnds[b.u8() % 4]);
            w[1] = I(kParts[b.u8() % 8], 27, reg(b), uint32_t(-int32_t(b.u8() % 24)));
            n = 2;
            break;
        }
        }
        for (uint32_t i = 0; i < n && at + i < count; ++i) std::memcpy(MipsMemory + kCode + 4 * (at + i), &w[i], 4);
    }
}

// Register jumps, read after everything else: a table of targets in the
// scratch area (program words, the routine, now and then a word that is no
// target at all), and program words that jump through it (a switch), call
// through it or through r30 (a call through a pointer, which the routine
// returns from), each with a plain word in its delay slot.
constexpr uint32_t kJumpTable = kRoutine + 0x100;   // beyond what the scratch stores reach
constexpr uint32_t kJumpTableEntries = 8;

void writeRegisterJumps(Bytes& b, uint8_t uses, uint32_t count) {
    for (uint32_t k = 0; k < kJumpTableEntries; ++k) {
        const uint8_t pick = b.u8();
        const uint32_t target = pick < 16 ? kRoutine : pick < 20 ? kCode + 4 * (b.u8() % count) + 2
                                                                 : kCode + 4 * (pick % count);
        std::memcpy(MipsMemory + kJumpTable + 4 * k, &target, 4);
    }
    for (uint32_t k = 0; k < 1u + uses % 8; ++k) {
        const uint32_t at = b.u8() % count;
        const uint32_t entry = kJumpTable + 4 * (b.u8() % kJumpTableEntries);
        const uint32_t through = 24 + b.u8() % 4;   // r24 ... r27
        // LUI of the upper half that the load's signed offset completes.
        uint32_t w[4] = {I(15, 0, through, (entry + 0x8000) >> 16), I(35, through, through, entry & 0xFFFF), 0,
                         plainWord(b)};
        switch (b.u8() % 3) {
        case 0: w[2] = R(8, through, 0, 0, 0); break;                  // JR: the switch
        case 1: w[2] = R(9, through, 0, 31, 0); break;                 // JALR ra: a call through a pointer
        default: w[0] = plainWord(b); w[1] = plainWord(b); w[2] = R(9, 30, 0, 31, 0); break;   // JALR ra, r30
        }
        for (uint32_t i = 0; i < 4 && at + i < count; ++i) std::memcpy(MipsMemory + kCode + 4 * (at + i), &w[i], 4);
    }
}

bool prepared = false;

void prepare() {
    if (prepared) return;
    prepared = MipsMemoryAlloc() && MipsSpecialAreaMemoryAlloc() && MipsGSAreaMemoryAlloc() && MipsBiosMemoryAlloc();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzCloseStandardOutput();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    prepare();
    if (!prepared) return 0;
    Bytes b{data, size};
    const uint32_t count = 8 + b.u8() % (kMaxWords - 8);
    std::memset(MipsMemory + kCode, 0, kMaxWords * 4 + 64);
    std::memset(MipsMemory + kScratch, 0, 0x10000);
    std::memset(MipsMemory + kRoutine, 0, 4 * kRoutineWords);
    std::memset(MipsMemory + kJumpTable, 0, 4 * kJumpTableEntries);
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t w = word(b, i, count);
        std::memcpy(MipsMemory + kCode + 4 * i, &w, 4);
    }
    for (uint32_t i = 0; i < 64; ++i) MipsMemory[kScratch + i] = b.u8();

    MipsCpu = MipsCpuRecord{};
    Ps2Bios = Ps2BiosRecord{};
    for (int k = 0; k < 32; ++k) MipsCpu.fprPtr[k] = reinterpret_cast<float*>(&MipsCpu.fpr[k].lo);
    for (int r = 1; r < 28; ++r) MipsCpu.gpr[r].lo = b.u64();
    MipsCpu.gpr[GPR_HI].lo = b.u64();
    MipsCpu.gpr[GPR_LO].lo = b.u64();
    MipsCpu.gpr[28].lo = kScratch;
    MipsCpu.gpr[29].lo = kCode;
    MipsCpu.gpr[31].lo = kCode + 4 * (b.u8() % count);
    // Random upper words make nearly every 32-bit form a no-op on both
    // engines: give most registers the shapes programs compute, some with
    // a uniform upper word that does not follow bit 31. An input that ends
    // before these bytes keeps its registers as they were drawn.
    for (int r = 1; r < 28; ++r) {
        const uint64_t v = MipsCpu.gpr[r].lo;
        switch (b.u8() % 4) {
        case 1: MipsCpu.gpr[r].lo = uint64_t(int64_t(int32_t(uint32_t(v)))); break;
        case 2: MipsCpu.gpr[r].lo = uint32_t(v); break;
        case 3: MipsCpu.gpr[r].lo = v | 0xFFFFFFFF00000000ull; break;
        default: break;
        }
    }
    // Read last, so that an input made before the routine existed still
    // makes the program it made.
    if (const uint8_t uses = b.u8()) writeRoutine(b, uses, count);
    if (const uint8_t late = b.u8()) writeLateFamilies(b, late, count);
    if (const uint8_t jumps = b.u8()) writeRegisterJumps(b, jumps, count);
    MipsCpu.gpr[30].lo = kRoutine;
    SetProgramRange(kCode, kCode + 4 * count);
    MipsCpu.pc = kCode;
    MipsCpuPrefetchOpcode();
    MipsCpuClearPause();
    MipsCpu.runMode = 0;

    const LockstepResult r = LockstepRun(kTurns);
    if (!r.same) {
        std::fprintf(stderr, "\nfuzz_engines: the engines differ: %s\n", r.difference.c_str());
        std::abort();
    }
    return 0;
}
