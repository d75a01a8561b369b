// The instruction trace buffer, the register names and views, and the names
// printed for a word that no map executes.
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include "cpu/cpu_internal.h"
#include "cpu/opcode_tables.h"
#include "memory/services.h"

// Turns a decoded instruction into a line of trace text, the CPU record into register lines, and
// the current opcode into printed map names. An executor's line goes through traceInstruction,
// which finds its table row, to MipsCpuFormatTraceLine, where the row's shape picks the operands;
// traceLine serves callers that bring their own format. Both routes overwrite debugTempText, which
// the stepper passes on after the handler has returned, so only the last line written in a step is
// seen. The two register views share debugTempOpcodeText in the same way, refilling it for each
// line.
char debugTempText[112];
char debugTempOpcodeText[112];

// Indexed like MipsCpu.gpr, with hi and lo at 32 and 33. Entries 34 to 39 are null and must not
// reach a %s; the sa line, number 34, is formatted without this table.
const char* const debug_r5900_reg[40] = {
    "r0", "at", "v0", "v1", "a0", "a1", "a2", "a3", "t0", "t1", "t2", "t3", "t4", "t5",
    "t6", "t7", "s0", "s1", "s2", "s3", "s4", "s5", "s6", "s7", "t8", "t9", "k0", "k1",
    "gp", "sp", "s8", "ra", "hi", "lo", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};

const char* const debug_r5900_cop1_reg[32] = {
    "fp0",  "fp1",  "fp2",  "fp3",  "fp4",  "fp5",  "fp6",  "fp7",  "fp8",  "fp9",  "fp10",
    "fp11", "fp12", "fp13", "fp14", "fp15", "fp16", "fp17", "fp18", "fp19", "fp20", "fp21",
    "fp22", "fp23", "fp24", "fp25", "fp26", "fp27", "fp28", "fp29", "fp30", "fp31"};

// Numbers without a name hold a space, so a trace line can print any entry.
const char* const debug_r5900_cop0_reg[32] = {
    "Index",    "Random",   "EntryLo0", "EntryLo1",       "Context",  "PageMask",
    "Wired",    " ",        "BadWAddr", "Count",          "EntryHi",  "Compare",
    "Status",   "Cause",    "EPC",      "PRiD",           "Config/Config1", " ",
    "WatchLo",  "WatchHi",  "XContext", " ",              " ",        "Debug",
    "DEPC",     "PerfCnt",  "ErrCtl",   "CacheErr",       "TagLo/DataLo", "TagHi/DataHi",
    "ErrorEPC", "DESAVE"};

// Text beyond 111 characters is cut and the terminator kept, so a long line cannot run past the
// buffer.
void traceLine(const char* format, ...) {
    va_list args;
    va_start(args, format);
    std::vsnprintf(debugTempText, sizeof debugTempText, format, args);
    va_end(args);
}

namespace {

using ull = unsigned long long;
using ul = unsigned long;

// One printf of the row's text with the arguments its shape names. The
// texts are the table's own constants, so the conversions always match.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
#pragma GCC diagnostic ignored "-Wformat-security"
void formatOperands(char* out, size_t size, const OpcodeRow& row, const DecodedInstruction& d, uint64_t pc) {
    const char* t = row.trace;
    // Computed for every shape but used by the branch shapes alone, because disp shares its
    // storage with imm and target. A negative displacement wraps correctly in the unsigned sum: pc
    // 0x00100010 with disp -8 gives 0x00100008.
    const uint64_t target = pc + uint64_t(d.disp);
    switch (row.shape) {
    // Nothing is written, so a caller that already put the address in the line keeps just that
    // prefix.
    case TraceShape::NoLine: break;
    case TraceShape::Bare: std::snprintf(out, size, "%s", t); break;
    case TraceShape::RdRtRs: std::snprintf(out, size, t, gprName(d.rd), gprName(d.rt), gprName(d.rs)); break;
    case TraceShape::RdRsRt: std::snprintf(out, size, t, gprName(d.rd), gprName(d.rs), gprName(d.rt)); break;
    case TraceShape::RdRt: std::snprintf(out, size, t, gprName(d.rd), gprName(d.rt)); break;
    case TraceShape::RdRs: std::snprintf(out, size, t, gprName(d.rd), gprName(d.rs)); break;
    case TraceShape::RsRt: std::snprintf(out, size, t, gprName(d.rs), gprName(d.rt)); break;
    case TraceShape::Rd: std::snprintf(out, size, t, gprName(d.rd)); break;
    case TraceShape::Rs: std::snprintf(out, size, t, gprName(d.rs)); break;
    case TraceShape::RtRsImm: std::snprintf(out, size, t, gprName(d.rt), gprName(d.rs), ull(d.imm)); break;
    case TraceShape::RtImm: std::snprintf(out, size, t, gprName(d.rt), ull(d.imm)); break;
    case TraceShape::RsImm: std::snprintf(out, size, t, gprName(d.rs), ull(d.imm)); break;
    case TraceShape::RdRtSa: std::snprintf(out, size, t, gprName(d.rd), gprName(d.rt), long(d.sa)); break;
    case TraceShape::RdRtSaHex: std::snprintf(out, size, t, gprName(d.rd), gprName(d.rt), ul(d.sa)); break;
    // The displacement is passed as 64 unsigned bits, so -4 arrives as 0xFFFFFFFFFFFFFFFC.
    case TraceShape::LoadStore: std::snprintf(out, size, t, gprName(d.rt), ull(d.disp), gprName(d.base)); break;
    case TraceShape::FpuStore: std::snprintf(out, size, t, int(d.ft), ull(d.disp), gprName(d.base)); break;
    // Shows the low 64 bits of the register as they are when the line is built, so the executor's
    // order of loading and tracing decides which value appears.
    case TraceShape::FpuLoad: std::snprintf(out, size, t, fprName(d.ft), ull(MipsCpu.fpr[d.ft].lo)); break;
    case TraceShape::Branch2: std::snprintf(out, size, t, gprName(d.rs), gprName(d.rt), ull(target)); break;
    case TraceShape::Branch1: std::snprintf(out, size, t, gprName(d.rs), ull(target)); break;
    case TraceShape::BranchFpu: std::snprintf(out, size, t, ul(d.branchCc), ull(target)); break;
    case TraceShape::Jump: std::snprintf(out, size, t, ull(d.target)); break;
    case TraceShape::JumpReg:
        std::snprintf(out, size, t, gprName(d.rs), gprName(d.rs), ull(gprLo(d.rs)));
        break;
    case TraceShape::JumpLinkReg:
        // The jump address is read from rs at this moment. When rd and rs are the same register,
        // the line has to be built before the link address is stored.
        std::snprintf(out, size, t, gprName(d.rd), gprName(d.rs), gprName(d.rs), ull(gprLo(d.rs)));
        break;
    case TraceShape::Cop0:
        std::snprintf(out, size, t, gprName(d.rt), debug_r5900_cop0_reg[d.rd & 31], long(d.sel));
        break;
    case TraceShape::RtFs: std::snprintf(out, size, t, gprName(d.rt), fprName(d.fs)); break;
    case TraceShape::RtFsNumber: std::snprintf(out, size, t, gprName(d.rt), long(d.fs)); break;
    case TraceShape::FdFsFt: std::snprintf(out, size, t, fprName(d.fd), fprName(d.fs), fprName(d.ft)); break;
    case TraceShape::FdFs: std::snprintf(out, size, t, fprName(d.fd), fprName(d.fs)); break;
    case TraceShape::FsFd: std::snprintf(out, size, t, fprName(d.fs), fprName(d.fd)); break;
    case TraceShape::FdFt: std::snprintf(out, size, t, fprName(d.fd), fprName(d.ft)); break;
    case TraceShape::FsFt: std::snprintf(out, size, t, fprName(d.fs), fprName(d.ft)); break;
    case TraceShape::Compare: std::snprintf(out, size, t, ul(d.compareCc), fprName(d.fs), fprName(d.ft)); break;
    case TraceShape::Code: std::snprintf(out, size, t, ul(d.imm)); break;
    }
}
#pragma GCC diagnostic pop

}  // namespace

void MipsCpuFormatTraceLine(const OpcodeRow& row, const DecodedInstruction& d, uint64_t pc, char* line,
                            size_t size) {
    const int n = std::snprintf(line, size, "%8.8llx: ", ull(pc));
    // snprintf returns the length it wanted, not what fitted. With a size of 8, the ten characters
    // of a short address would make size - n wrap to a huge number and put the operands past the
    // end.
    if (n < 0 || size_t(n) >= size) return;
    formatOperands(line + n, size - size_t(n), row, d, pc);
}

// Must run while pc and the current record still belong to the traced instruction, so before a
// jump changes pc. Without a row or a line shape it leaves debugTempText as it was.
void traceInstruction(Executor self) {
    const OpcodeRow* row = RowOfExecutor(self);
    if (!row || row->shape == TraceShape::NoLine) return;
    MipsCpuFormatTraceLine(*row, cur(), MipsCpu.pc, debugTempText, sizeof debugTempText);
}

// Expects i from 0 to 34. Of a 128-bit register, only the low 64 bits are shown.
void MipsCpuFormatRegLine(int i, char* line, size_t size) {
    if (i == MIPS_VIEW_SA_LINE) {
        // The shift-amount register holds a bit count, shown as MFSA reads it.
        std::snprintf(line, size, "sa : %16.16llx", (unsigned long long)MipsCpu.sa);
        return;
    }
    // r0 is the constant zero whatever a caller may have left in the record.
    const unsigned long long v = i == 0 ? 0 : (unsigned long long)MipsCpu.gpr[i].lo;
    std::snprintf(line, size, "%s : %16.16llx", debug_r5900_reg[i], v);
}

void MipsCpuFormatFPRLine(int i, char* line, size_t size) {
    if (i == MIPS_VIEW_FCR31_LINE) {
        // A control word, not a number: its bits, as CFC1 reads them.
        std::snprintf(line, size, "fcr31 : %8.8x", unsigned(uint32_t(MipsCpu.fcr31)));
        return;
    }
    // The accumulator is a single like the registers. Of a register, bits
    // 0-31 of the entry are what fprPtr points at; read them directly so the
    // view works before the pointer table is set up.
    const bool acc = i == MIPS_VIEW_ACC_LINE;
    const uint32_t bits = acc ? MipsCpu.fpuAcc : uint32_t(MipsCpu.fpr[i].lo);
    float f;
    // Copies the bit pattern instead of converting the integer: 0x3F800000 prints as 1.000000, not
    // 1065353216.000000.
    std::memcpy(&f, &bits, sizeof f);
    const char* name = acc ? "acc" : debug_r5900_cop1_reg[i];
    std::snprintf(line, size, "%4s : %12.6f", name, double(f));
}

void MipsCpuPrintRegtoOutput() {
    for (int i = 0; i < MIPS_REG_VIEW_LINES; ++i) {
        MipsCpuFormatRegLine(i, debugTempOpcodeText, sizeof debugTempOpcodeText);
        // The next turn overwrites this buffer, so a receiver that keeps the text needs its own
        // copy.
        Services.registerLine(i, debugTempOpcodeText);
    }
}

void MipsCpuFPR1PrintRegtoOutput() {
    for (int i = 0; i < MIPS_FPU_VIEW_LINES; ++i) {
        MipsCpuFormatFPRLine(i, debugTempOpcodeText, sizeof debugTempOpcodeText);
        Services.fpuRegisterLine(i, debugTempOpcodeText);
    }
}

namespace {
// Looks the word up in the map it is given, so for a neighbour map the name is that of the row the
// same bits select there.
void printNameLine(const OpcodeMap& map, uint32_t word) {
    std::printf("%s: %s \n", map.traceLabel, RowInMap(map, word).name);
}
}  // namespace

// One line for the map where the word's walk ends, with the neighbour lines
// that map asks for.
void PrintDebugOpcode() {
    const uint32_t w = MipsCpu.opcode;
    const OpcodeMap* map = nullptr;
    // The walk hands back its last map through the pointer, which is used unchecked below, so it
    // has to set one for every word.
    WalkOpcodeMaps(w, &map);
    if (map->namedBefore) printNameLine(*map->namedBefore, w);
    printNameLine(*map, w);
    if (map->namedAfter) printNameLine(*map->namedAfter, w);
}
