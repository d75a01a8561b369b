// The decoded program table and the stepper that runs it.
#include <cstdio>
#include <cstring>
#include <new>
#include "cpu/cpu_internal.h"
#include "cpu/executors.h"
#include "cpu/opcode_tables.h"
#include "cpu/pause.h"
#include "memory/r5900_memory.h"
#include "memory/services.h"

MipsCpuRecord MipsCpu;
uint64_t MipsDecodedTableGeneration = 0;

namespace {

// All records sit in one block, so consecutive program words are neighbours in
// memory; decodedTable is that block for everybody who walks the table.
DecodedInstruction* records = nullptr;
uint64_t rangeStart = 0;
uint64_t recordCount = 0;

void releaseTable() {
    ++MipsDecodedTableGeneration;
    delete[] records;
    records = nullptr;
    MipsCpu.decodedTable = nullptr;
    recordCount = 0;
    MipsCpu.currentDecoded = nullptr;
}

// Kept out of line so the stepper needs no stack frame of its own.
__attribute__((noinline, cold)) void reportOutsideRange() {
    // Once per pause: the run procedure keeps calling until its batch ends.
    if (MipsCpu.runMode == 1) return;
    char line[112];
    std::snprintf(line, sizeof line, "R5900: pc %8.8llx is outside the decoded program, CPU paused",
                  (unsigned long long)MipsCpu.pc);
    Services.log(line);
    MipsCpuPause(PauseKind::OutsideProgram);
}


__attribute__((noinline)) void traceStep() {
    Services.traceOpcode(debugTempText);
    MipsCpuPrintRegtoOutput();
    MipsCpuFPR1PrintRegtoOutput();
}

}  // namespace

void MipsCpuPrefetchOpcode() {
    releaseTable();
    MipsCpu.decodeIndex = 0;
    const uint32_t code = MipsCpu.codeSegment < MipsCpu.programSectionCount ? MipsCpu.codeSegment : 0;
    const uint32_t start = MipsCpu.programStart[code];
    uint64_t count = uint32_t(MipsCpu.programEnd[code] - start) / 4;
    // Words are read straight from main RAM, so a range the ELF places beyond
    // it is cut at its end rather than read past the block.
    const uint64_t inRam = (MipsMemory && start < MAIN_RAM_SIZE) ? (MAIN_RAM_SIZE - start) / 4 : 0;
    if (count > inRam) {
        char line[112];
        std::snprintf(line, sizeof line, "R5900: program %8.8x-%8.8x lies beyond main RAM, decoding %llu words",
                      start, MipsCpu.programEnd[code], (unsigned long long)inRam);
        Services.log(line);
        count = inRam;
    }

    std::printf("Prefetch:Alloc Mem/Copy/Prefetch Opcodes \n");
    rangeStart = start;
    if (count == 0) return;
    records = new (std::nothrow) DecodedInstruction[count]();
    MipsCpu.decodedTable = records;
    if (!records) {
        releaseTable();
        Services.log("R5900: not enough memory to decode the program");
        return;
    }
    recordCount = count;

    for (uint64_t i = 0; i < count; ++i) {
        DecodedInstruction* d = &records[i];
        std::memcpy(&d->word, MipsMemory + start + 4 * i, 4);
        FinalRowOfWord(d->word).pre();
        ++MipsCpu.decodeIndex;
        std::printf("\rDone:%3ld %%", long(i * 100 / count + 1));
        std::fflush(stdout);
    }
}

void MipsUpdateCpu() {
    // Rotating the offset moves a misaligned low part into the top bits, so one
    // unsigned compare rejects both a pc outside the table and a misaligned pc;
    // every index that passes names a word inside main RAM.
    const uint64_t offset = MipsCpu.pc - rangeStart;
    const uint64_t index = (offset >> 2) | (offset << 62);
    if (index >= recordCount) {
        reportOutsideRange();
        return;
    }
    DecodedInstruction* d = &records[index];
    MipsCpu.currentDecoded = d;
    uint32_t word;
    std::memcpy(&word, MipsMemory + MipsCpu.pc, 4);
    MipsCpu.opcode = word;
    if (__builtin_expect(word != d->word, 0)) MipsCpuReportStaleRecord();
    d->handler();
    ++MipsCpu.instructionCount;
    if (debug_op == 1) traceStep();
}

__attribute__((noinline, cold)) void MipsCpuReportStaleRecord() { std::printf("Error : IndexPrefetch NOT CORRECT\n"); }

void freeMemoryPrefetchOpcode() { releaseTable(); }

MipsDecodedRange MipsCpuDecodedRange() { return {records, rangeStart, recordCount, MipsDecodedTableGeneration}; }
