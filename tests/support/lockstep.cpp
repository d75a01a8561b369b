/*
 * Runs a loaded guest turn by turn on the interpreter and then on the recompiler, and stops at the
 * first turn whose results differ. Main RAM exists twice, and swapping the MipsMemory pointer
 * chooses the copy a pass works on; the other state is global, so it is saved before the first
 * pass and put back before the second. The recompiler's results stay live afterwards and carry on
 * into the next turn. Both RAM copies must therefore be equal whenever a turn starts.
 */
#include "tests/support/lockstep.h"
#include <cinttypes>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>
#include "cpu/jit/jit.h"
#include "cpu/r5900.h"
#include "dma/dma.h"
#include "dma/dma_state.h"
#include "dma/gs_update.h"
#include "kernel/ps2bios.h"
#include "kernel/syscall.h"
#include "memory/r5900_memory.h"

namespace {

constexpr uint32_t kStepsPerTurn = 1000;
constexpr size_t kChunk = 64 * 1024;

// Everything besides main RAM that a turn may change and the guest can read
// (the GS module's own state aside: both passes feed it).
struct Machine {
    MipsCpuRecord cpu;
    Ps2BiosRecord bios;
    DmaStateRecord dma;
    uint64_t dmaTransfers;
    std::vector<uint8_t> special;
    std::vector<uint8_t> gsArea;
};

void save(Machine& m) {
    // A byte copy carries padding too, so the whole-record memcmp calls later compare like with
    // like.
    std::memcpy(&m.cpu, &MipsCpu, sizeof MipsCpu);
    std::memcpy(&m.bios, &Ps2Bios, sizeof Ps2Bios);
    std::memcpy(&m.dma, &DmaState, sizeof DmaState);
    m.dmaTransfers = nb_dma_transfert;
    m.special.assign(SpecialAreaMemory, SpecialAreaMemory + SPECIAL_AREA_SIZE);
    m.gsArea.assign(GSAreaMemory, GSAreaMemory + GS_AREA_SIZE);
}

// Needs an m that save has filled: the two vectors are read at full size, and a fresh Machine
// holds empty ones.
void restore(const Machine& m) {
    std::memcpy(&MipsCpu, &m.cpu, sizeof MipsCpu);
    std::memcpy(&Ps2Bios, &m.bios, sizeof Ps2Bios);
    std::memcpy(&DmaState, &m.dma, sizeof DmaState);
    nb_dma_transfert = m.dmaTransfers;
    std::memcpy(SpecialAreaMemory, m.special.data(), SPECIAL_AREA_SIZE);
    std::memcpy(GSAreaMemory, m.gsArea.data(), GS_AREA_SIZE);
}

uint64_t handlerSteps = 0;

// One step as the run procedure takes it.
void step() {
    // Asked before the instruction and again after it, because the instruction itself may start or
    // end a handler.
    if (SyscallHandlerRunning()) ++handlerSteps;
    MipsUpdateCpu();
    if (SyscallHandlerRunning()) SyscallHandlerStepCheck();
}

// The run procedure's steps for one turn, on either engine.
void turnSteps(bool recompiler) {
    if (MipsCpu.runMode != 0) return;
    // JitRunSteps gets step as a callback, so whatever it hands back runs through the same code as
    // the interpreter pass.
    if (recompiler) JitRunSteps(kStepsPerTurn, step);
    else
        for (uint32_t i = 0; i < kStepsPerTurn && MipsCpu.runMode == 0; ++i) step();
}

std::string hex(uint64_t v) {
    char b[24];
    std::snprintf(b, sizeof b, "0x%016" PRIx64, v);
    return b;
}

std::string compareCpu(const MipsCpuRecord& i, const MipsCpuRecord& r) {
    auto field = [](const char* name, uint64_t a, uint64_t b) {
        return a == b ? std::string() : std::string(name) + ": interpreter " + hex(a) + ", recompiler " + hex(b);
    };
    std::string d;
    // Named fields go first so that a mismatch is reported by name; only the first one found is
    // returned.
    if (!(d = field("pc", i.pc, r.pc)).empty()) return d;
    if (!(d = field("instructionCount", i.instructionCount, r.instructionCount)).empty()) return d;
    if (!(d = field("runMode", i.runMode, r.runMode)).empty()) return d;
    for (int k = 0; k < 34; ++k) {
        const std::string n = "gpr[" + std::to_string(k) + "]";
        if (!(d = field((n + ".lo").c_str(), i.gpr[k].lo, r.gpr[k].lo)).empty()) return d;
        if (!(d = field((n + ".hi").c_str(), i.gpr[k].hi, r.gpr[k].hi)).empty()) return d;
    }
    for (int k = 0; k < 32; ++k) {
        const std::string n = "fpr[" + std::to_string(k) + "]";
        if (!(d = field((n + ".lo").c_str(), i.fpr[k].lo, r.fpr[k].lo)).empty()) return d;
        if (!(d = field((n + ".hi").c_str(), i.fpr[k].hi, r.fpr[k].hi)).empty()) return d;
    }
    if (!(d = field("fcr31", i.fcr31, r.fcr31)).empty()) return d;
    if (!(d = field("opcode", i.opcode, r.opcode)).empty()) return d;
    // Compared as an address: both engines must end on the very same decoded entry.
    if (!(d = field("currentDecoded", uint64_t(uintptr_t(i.currentDecoded)), uint64_t(uintptr_t(r.currentDecoded))))
             .empty())
        return d;
    // Whatever else the record holds (cop0, the program ranges, fields to come).
    if (std::memcmp(&i, &r, sizeof i) != 0) {
        const uint8_t* a = reinterpret_cast<const uint8_t*>(&i);
        const uint8_t* b = reinterpret_cast<const uint8_t*>(&r);
        size_t k = 0;
        while (a[k] == b[k]) ++k;
        // The scan needs no bound, since memcmp has just shown that some byte differs.
        return "CPU record byte " + std::to_string(k) + ": interpreter " + hex(a[k]) + ", recompiler " + hex(b[k]);
    }
    return "";
}

std::string compareRam(const uint8_t* i, const uint8_t* r) {
    // Whole chunks are compared, so MAIN_RAM_SIZE must be a multiple of kChunk. With a first
    // difference at 0x10005, the chunk at 0 is skipped and the byte scan starts at 0x10000.
    for (size_t at = 0; at < MAIN_RAM_SIZE; at += kChunk) {
        if (std::memcmp(i + at, r + at, kChunk) == 0) continue;
        size_t k = at;
        while (i[k] == r[k]) ++k;
        return "main RAM at " + hex(k) + ": interpreter " + hex(i[k]) + ", recompiler " + hex(r[k]);
    }
    return "";
}

}  // namespace

LockstepResult LockstepRun(uint64_t maxTurns) {
    LockstepResult result{true, 0, "", 0};
    uint8_t* const ramJ = MipsMemory;
    // Kept from one call to the next: the fuzz target calls this per input.
    static uint8_t* const ramI = static_cast<uint8_t*>(std::malloc(MAIN_RAM_SIZE + MEMORY_SPARE_BYTES));
    if (!ramI) return {false, 0, "no memory for the interpreter's copy of main RAM", 0};
    std::memcpy(ramI, ramJ, MAIN_RAM_SIZE + MEMORY_SPARE_BYTES);
    Machine start, interpreted;
    while (result.turns < maxTurns && MipsCpu.runMode == 0) {
        save(start);
        MipsMemory = ramI;
        turnSteps(false);
        save(interpreted);
        restore(start);
        MipsMemory = ramJ;
        // Read after the interpreter pass, as step counts for both engines: if that pass moved the
        // counter from 0 to 40 and this one moves it to 80, 40 is added.
        const uint64_t handlerBefore = handlerSteps;
        turnSteps(true);
        result.handlerSteps += handlerSteps - handlerBefore;
        // Counted before the comparison, so the first turn is reported as turn 1 and a differing
        // turn is included.
        ++result.turns;
        std::string d = compareCpu(interpreted.cpu, MipsCpu);
        if (d.empty()) d = compareRam(ramI, ramJ);
        if (d.empty() && std::memcmp(&interpreted.bios, &Ps2Bios, sizeof Ps2Bios) != 0) d = "the kernel record";
        if (d.empty() && std::memcmp(&interpreted.dma, &DmaState, sizeof DmaState) != 0) d = "the DMA state";
        if (d.empty() && std::memcmp(interpreted.special.data(), SpecialAreaMemory, SPECIAL_AREA_SIZE) != 0)
            d = "the special area";
        if (!d.empty()) {
            result.same = false;
            result.difference = "turn " + std::to_string(result.turns) + ", " + d;
            // Leaves before the turn's end work, so the globals and ramJ stay as the recompiler's
            // pass left them.
            break;
        }
        // MipsMemory still points to ramJ here; what these calls change becomes part of the next
        // turn's saved start.
        DmaUpdate();
        GSUpdate();
        SyscallHandlerReturnCheck();
        // The turn's end may have written main RAM; the copy follows it.
        for (size_t at = 0; at < MAIN_RAM_SIZE; at += kChunk)
            if (std::memcmp(ramI + at, ramJ + at, kChunk) != 0) std::memcpy(ramI + at, ramJ + at, kChunk);
    }
    return result;
}
