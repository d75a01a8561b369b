// The decoded program and the stepper that runs it.
//
// Every word main RAM can run has a record, in one block laid out like the
// first RAM window: record i belongs to the word at physical address
// 0x00100000 + 4 i. The program's code segment is decoded before the run;
// any other word (another segment, the heap, the stack, code the program
// writes) is decoded the first time execution reaches it, and a word whose
// record no longer matches main RAM is decoded again before it runs. The
// block is reserved, not committed: only the pages of records that were
// written take memory.
#include <sys/mman.h>
#include <cstdio>
#include <cstring>
#include "cpu/cpu_internal.h"
#include "cpu/executors.h"
#include "cpu/opcode_tables.h"
#include "cpu/pause.h"
#include "memory/r5900_memory.h"
#include "memory/services.h"

MipsCpuRecord MipsCpu;
uint64_t MipsDecodedTableGeneration = 0;

namespace {

constexpr uint64_t kRecordsStart = GUEST_RAM_WINDOW_FIRST;
constexpr uint64_t kRecordCount = GUEST_RAM_WINDOW_SIZE / 4;
constexpr size_t kRecordBytes = kRecordCount * sizeof(DecodedInstruction);

DecodedInstruction* records = nullptr;   // kRecordCount of them, or none
// The stepper's bound: kRecordCount once the block exists, 0 before, so
// that one compare sends everything to the slow path until then.
uint64_t recordLimit = 0;
// The code segment decoded before the run, which the recompiler translates.
uint64_t segmentStart = 0;
uint64_t segmentCount = 0;

bool reserveRecords() {
    if (records) return true;
    void* block = mmap(nullptr, kRecordBytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE,
                       -1, 0);
    if (block == MAP_FAILED) return false;
    records = static_cast<DecodedInstruction*>(block);
    recordLimit = kRecordCount;
    return true;
}

void releaseTable() {
    ++MipsDecodedTableGeneration;
    if (records) munmap(records, kRecordBytes);
    records = nullptr;
    recordLimit = 0;
    segmentCount = 0;
    MipsCpu.decodedTable = nullptr;
    MipsCpu.currentDecoded = nullptr;
}

// Kept out of line so the stepper needs no stack frame of its own.
__attribute__((noinline, cold)) void reportOutsideRange() {
    // Once per pause: a paused CPU may be stepped again (F5) on the same pc.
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

// A record met for the first time is decoded silently; one decoded from a
// word the program has since overwritten says so once, then runs the new word.
__attribute__((noinline, cold)) void refreshRecord(DecodedInstruction* d, uint32_t word) {
    if (d->handler) MipsCpuReportStaleRecord();
    MipsCpuDecodeRecord(*d, word);
}

// A step that paused on a fault leaves pc on the instruction that faulted, or
// on the branch whose delay slot it is, so that running again repeats it;
// the Exit call keeps its place.
__attribute__((noinline, cold)) void afterPausingStep(uint64_t stepPc, uint64_t stepCount) {
    if (MipsPauseIsFault() && MipsPause.instructionCount == stepCount) MipsCpu.pc = stepPc;
}

inline void runRecord(DecodedInstruction* d, uint32_t ramOffset) {
    MipsCpu.currentDecoded = d;
    uint32_t word;
    std::memcpy(&word, MipsMemory + ramOffset, 4);
    MipsCpu.opcode = word;
    if (__builtin_expect(word != d->word || !d->handler, 0)) refreshRecord(d, word);
    const uint64_t stepPc = MipsCpu.pc, stepCount = MipsCpu.instructionCount;
    d->handler();
    ++MipsCpu.instructionCount;
    if (__builtin_expect(MipsCpu.runMode != 0, 0)) afterPausingStep(stepPc, stepCount);
    if (debug_op == 1) traceStep();
}

// pc outside the first RAM window, or not on a word: the other windows reach
// the same words, anything else is not guest memory.
__attribute__((noinline)) void stepElsewhere() {
    const uint64_t pc = MipsCpu.pc;
    const uint32_t upper = uint32_t(pc >> 32);
    if ((pc & 3) == 0 && (upper == 0 || upper == 0xFFFFFFFFu) && MipsMemory && reserveRecords()) {
        const GuestLocation at = MipsLocate(uint32_t(pc), GuestAccess::Load);
        if (at.area == GuestArea::MainRam && at.offset >= kRecordsStart)
            return runRecord(&records[(at.offset - kRecordsStart) / 4], at.offset);
    }
    reportOutsideRange();
}

}  // namespace

void MipsCpuPrefetchOpcode() {
    releaseTable();
    MipsCpu.decodeIndex = 0;
    const uint32_t code = MipsCpu.codeSegment < MipsCpu.programSectionCount ? MipsCpu.codeSegment : 0;
    const uint32_t start = MipsCpu.programStart[code];
    uint64_t count = uint32_t(MipsCpu.programEnd[code] - start) / 4;
    // Only words main RAM's windows can run have records: a range the ELF
    // places beyond them is cut where they end.
    const uint64_t inRam = (MipsMemory && start >= kRecordsStart && start < MAIN_RAM_SIZE)
                               ? (MAIN_RAM_SIZE - start) / 4
                               : 0;
    if (count > inRam) {
        char line[112];
        std::snprintf(line, sizeof line, "R5900: program %8.8x-%8.8x lies beyond main RAM, decoding %llu words",
                      start, MipsCpu.programEnd[code], (unsigned long long)inRam);
        Services.log(line);
        count = inRam;
    }

    std::printf("Prefetch:Alloc Mem/Copy/Prefetch Opcodes \n");
    if (MipsMemory && !reserveRecords()) {
        Services.log("R5900: not enough memory to decode the program");
        return;
    }
    if (count == 0) return;
    DecodedInstruction* first = &records[(start - kRecordsStart) / 4];
    MipsCpu.decodedTable = first;
    segmentStart = start;
    segmentCount = count;

    // The progress line is written when its figure changes: a terminal shows
    // the same, a captured output gets at most 101 of them.
    long shown = -1;
    for (uint64_t i = 0; i < count; ++i) {
        uint32_t word;
        std::memcpy(&word, MipsMemory + start + 4 * i, 4);
        MipsCpuDecodeRecord(first[i], word);
        ++MipsCpu.decodeIndex;
        const long percent = long(i * 100 / count + 1);
        if (percent != shown) {
            std::printf("\rDone:%3ld %%", percent);
            std::fflush(stdout);
            shown = percent;
        }
    }
}

void MipsUpdateCpu() {
    // Rotating the offset moves a misaligned low part into the top bits, so one
    // unsigned compare rejects both a pc outside the first window and a
    // misaligned pc; every index that passes names a word of main RAM.
    const uint64_t offset = MipsCpu.pc - kRecordsStart;
    const uint64_t index = (offset >> 2) | (offset << 62);
    if (__builtin_expect(index >= recordLimit, 0)) return stepElsewhere();
    runRecord(&records[index], uint32_t(MipsCpu.pc));
}

__attribute__((noinline, cold)) void MipsCpuReportStaleRecord() { std::printf("Error : IndexPrefetch NOT CORRECT\n"); }

void freeMemoryPrefetchOpcode() { releaseTable(); }

MipsDecodedRange MipsCpuDecodedRange() {
    if (segmentCount == 0) return {nullptr, segmentStart, 0, MipsDecodedTableGeneration};
    return {MipsCpu.decodedTable, segmentStart, segmentCount, MipsDecodedTableGeneration};
}
