// The guest as the debugger sees it: the register layout of the target
// description, memory through the address map, the breakpoint and
// watchpoint tables, and the stop replies.
#include <cstdio>
#include <cstring>
#include "cpu/fpu_access.h"
#include "cpu/pause.h"
#include "cpu/r5900.h"
#include "memory/code_watch.h"
#include "memory/r5900_memory.h"
#include "shell/zolv_gdb_internal.h"
#include "shell/zolv_gdb_packet.h"
#include "shell/zolv_guest_read.h"

// Gives the protocol its view of the guest: registers are mapped from gdb's numbers onto MipsCpu,
// and memory is reached through the address map. The breakpoint and watchpoint tables in this
// object are shared by the functions below. For watchpoints the order matters: snapshot the
// ranges, make the step, ask whether one changed, and restore only while that snapshot is still
// current. Stop replies are built from the live pc, so they must be made after the pc has settled.
GdbTargetState zolvGdbTarget;

// Assigning a fresh object also puts lastStop back to "S05", so a new client asking '?' does not
// get the previous client's stop.
void ZolvGdbResetTarget() { zolvGdbTarget = GdbTargetState{}; }

namespace {

// gdb's numbering for MIPS, which a described target must keep.
enum : uint32_t { kStatus = 32, kLo = 33, kHi = 34, kBadVAddr = 35, kCause = 36, kF0 = 38, kFcsr = 70, kFir = 71 };

// What CFC1 reads from FCR0.
constexpr uint64_t kFirValue = 0x2E30;

// MIPS keeps 32-bit values sign-extended in 64-bit registers: 0x80001000 becomes
// 0xFFFFFFFF80001000, while 0x00100000 stays as it is.
uint64_t signExtend32(uint64_t v) { return uint64_t(int64_t(int32_t(uint32_t(v)))); }

std::string buildTargetXml() {
    // The integer registers at 64 bits (the doubleword instructions use them
    // so), the single-precision FPU at 32.
    std::string x =
        "<?xml version=\"1.0\"?>\n<!DOCTYPE target SYSTEM \"gdb-target.dtd\">\n<target version=\"1.0\">\n"
        "<architecture>mips:5900</architecture>\n<feature name=\"org.gnu.gdb.mips.cpu\">\n";
    for (int r = 0; r < 32; ++r)
        x += "<reg name=\"r" + std::to_string(r) + "\" bitsize=\"64\" regnum=\"" + std::to_string(r) + "\"/>\n";
    // Registers are grouped by feature, not by number (status, 32, comes after pc, 37), so each
    // one carries an explicit regnum. These numbers must agree with the enum above and with
    // GDB_REG_PC.
    x += "<reg name=\"lo\" bitsize=\"64\" regnum=\"33\"/>\n<reg name=\"hi\" bitsize=\"64\" regnum=\"34\"/>\n"
         "<reg name=\"pc\" bitsize=\"64\" regnum=\"37\"/>\n</feature>\n"
         "<feature name=\"org.gnu.gdb.mips.cp0\">\n<reg name=\"status\" bitsize=\"64\" regnum=\"32\"/>\n"
         "<reg name=\"badvaddr\" bitsize=\"64\" regnum=\"35\"/>\n<reg name=\"cause\" bitsize=\"64\" regnum=\"36\"/>\n"
         "</feature>\n<feature name=\"org.gnu.gdb.mips.fpu\">\n";
    // f0 to f31 take numbers 38 to 69, the same range kF0 opens in the read and write functions.
    for (int f = 0; f < 32; ++f)
        x += "<reg name=\"f" + std::to_string(f) + "\" bitsize=\"32\" type=\"ieee_single\" regnum=\"" +
             std::to_string(38 + f) + "\"/>\n";
    x += "<reg name=\"fcsr\" bitsize=\"32\" group=\"float\" regnum=\"70\"/>\n"
         "<reg name=\"fir\" bitsize=\"32\" group=\"float\" regnum=\"71\"/>\n</feature>\n</target>\n";
    return x;
}

}  // namespace

// Built on the first call and kept, so the returned reference stays valid between requests for
// pieces of the text.
const std::string& ZolvGdbTargetXml() {
    static const std::string xml = buildTargetXml();
    return xml;
}

// Everything below f0 is 8 bytes, the rest 4, and 0 means no such register: 37 gives 8, 38 gives
// 4, 72 gives 0.
uint32_t ZolvGdbRegisterSize(uint32_t n) { return n < kF0 ? 8 : n < GDB_REGISTER_COUNT ? 4 : 0; }

// The result fits the size ZolvGdbRegisterSize gives: 32-bit control registers and pc are
// sign-extended to 8 bytes, FPU values are cut to 4. Unknown numbers read as 0.
uint64_t ZolvGdbReadRegister(uint32_t n) {
    if (n < 32) return MipsCpu.gpr[n].lo;
    if (n >= kF0 && n < kF0 + 32) return uint32_t(MipsCpu.fpr[n - kF0].lo);
    switch (n) {
    case kStatus: return signExtend32(MipsCpu.cop0[12][0]);
    case kLo: return MipsCpu.gpr[GPR_LO].lo;
    case kHi: return MipsCpu.gpr[GPR_HI].lo;
    case kBadVAddr: return signExtend32(MipsCpu.cop0[8][0]);
    case kCause: return signExtend32(MipsCpu.cop0[13][0]);
    case GDB_REG_PC: return signExtend32(MipsCpu.pc);
    case kFcsr: return uint32_t(MipsCpu.fcr31);
    case kFir: return kFirValue;
    default: return 0;
    }
}

void ZolvGdbWriteRegister(uint32_t n, uint64_t value) {
    // r0 is hardwired to zero on MIPS, so a write to it is accepted and dropped.
    if (n == 0) return;
    if (n < 32) {
        MipsCpu.gpr[n].lo = value;
        return;
    }
    if (n >= kF0 && n < kF0 + 32) {
        Quad& f = MipsCpu.fpr[n - kF0];
        // Replaces the low 32 bits, the single-precision value, and keeps the upper half of `lo`.
        f.lo = (f.lo & ~0xFFFFFFFFull) | uint32_t(value);
        return;
    }
    switch (n) {
    case kStatus: MipsCpu.cop0[12][0] = uint32_t(value); break;
    case kLo: MipsCpu.gpr[GPR_LO].lo = value; break;
    case kHi: MipsCpu.gpr[GPR_HI].lo = value; break;
    case kBadVAddr: MipsCpu.cop0[8][0] = uint32_t(value); break;
    case kCause: MipsCpu.cop0[13][0] = uint32_t(value); break;
    case GDB_REG_PC:
        // gdb writes every register back sign-extended; a pc it did not
        // change keeps the window the program runs in.
        if (uint32_t(value) != uint32_t(MipsCpu.pc)) MipsCpu.pc = uint32_t(value);
        break;
    // Bits outside the mask are cleared, whatever the client sent.
    case kFcsr: MipsCpu.fcr31 = value & FCR31_WRITABLE; break;
    default: break;   // fir reads as the hardware's
    }
}

bool ZolvGdbGuestAddress(uint64_t value, uint32_t& address) {
    const uint32_t upper = uint32_t(value >> 32);
    // The upper half must be zero or a true sign extension. 0xFFFFFFFF80001000 passes as
    // 0x80001000; 0xFFFFFFFF00001000 is refused because bit 31 is clear, and `address` stays
    // untouched.
    if (upper != 0 && !(upper == 0xFFFFFFFFu && (value & 0x80000000u))) return false;
    address = uint32_t(value);
    return true;
}

// Each byte is located on its own, so a range may cross areas, wraps at 4 GB, and ends short at
// the first unreadable byte.
size_t ZolvGdbReadMemory(uint32_t address, uint8_t* out, size_t length) {
    size_t n = 0;
    for (; n < length; ++n)
        if (!ZolvReadGuestByte(uint32_t(address + n), out[n])) break;
    return n;
}

bool ZolvGdbWriteMemory(uint32_t address, const uint8_t* bytes, size_t length) {
    if (!MipsMemory) return false;
    // The whole range is checked before anything is stored; checking while writing could leave a
    // refused request half done.
    for (size_t i = 0; i < length; ++i)
        if (MipsLocate(uint32_t(address + i), GuestAccess::Store).area != GuestArea::MainRam) return false;
    for (size_t i = 0; i < length; ++i) {
        const uint32_t offset = MipsLocate(uint32_t(address + i), GuestAccess::Store).offset;
        MipsMemory[offset] = bytes[i];
        // Through the same watch as the guest's own stores, so that a
        // translation of a word written here is dropped.
        MipsNoteRamStore(offset, 1);
    }
    return true;
}

bool ZolvGdbBreakpointAt(uint64_t pc) {
    const GdbTargetState& t = zolvGdbTarget;
    // Only the low 32 bits of pc are compared, so a sign-extended pc still matches its table
    // entry.
    for (uint32_t i = 0; i < t.breakpointCount; ++i)
        if (t.breakpoints[i] == uint32_t(pc)) return true;
    return false;
}

// Call before the step. Each entry must already lie inside main RAM and be at most
// GDB_MAX_WATCH_BYTES long, since the copy relies on both.
void ZolvGdbSnapshotWatches() {
    GdbTargetState& t = zolvGdbTarget;
    if (!MipsMemory) return;
    for (uint32_t i = 0; i < t.watchCount; ++i)
        std::memcpy(t.watches[i].seen, MipsMemory + t.watches[i].offset, t.watches[i].length);
}

// Compares contents, so a store of the value already there does not count as a change. When
// several ranges changed, the lowest index is reported; `watch` is set only on true.
bool ZolvGdbWatchChanged(uint32_t& watch) {
    const GdbTargetState& t = zolvGdbTarget;
    if (!MipsMemory) return false;
    for (uint32_t i = 0; i < t.watchCount; ++i) {
        if (std::memcmp(t.watches[i].seen, MipsMemory + t.watches[i].offset, t.watches[i].length) != 0) {
            watch = i;
            return true;
        }
    }
    return false;
}

// Afterwards ZolvGdbWatchChanged finds no difference until RAM changes again.
void ZolvGdbRestoreWatches() {
    const GdbTargetState& t = zolvGdbTarget;
    if (!MipsMemory) return;
    for (uint32_t i = 0; i < t.watchCount; ++i)
        std::memcpy(MipsMemory + t.watches[i].offset, t.watches[i].seen, t.watches[i].length);
}

// Signal 5 with a watch at 0x1000 and pc 0x00100000 gives
// "T05watch:1000;25:0000100000000000;thread:1;". The 25 is register 37 in hexadecimal, and its
// value goes least significant byte first.
std::string ZolvGdbStopReply(uint8_t signal, bool watch, uint32_t watchAddress) {
    std::string r = "T";
    const uint8_t s = signal;
    GdbAppendHex(r, &s, 1);
    if (watch) {
        char text[24];
        snprintf(text, sizeof text, "watch:%x;", unsigned(watchAddress));
        r += text;
    }
    r += "25:";
    GdbAppendHexLE(r, ZolvGdbReadRegister(GDB_REG_PC), 8);
    r += ";thread:1;";
    return r;
}

uint8_t ZolvGdbSignalOfPause() {
    const MipsPauseRecord& p = MipsPause;
    // A trap's code is the ten bits from bit 6 of the instruction word, so code 7 appears there as
    // 0x1C0.
    switch (p.kind) {
    case PauseKind::None: return GDB_SIGINT;   // paused by hand (F1)
    case PauseKind::PauseStub:
    case PauseKind::UnassignedInstruction: return GDB_SIGILL;
    // The compiler's division check traps with code 7, as Linux reports it.
    case PauseKind::Trap: return ((p.word >> 6) & 0x3FF) == 7 ? GDB_SIGFPE : GDB_SIGTRAP;
    case PauseKind::Breakpoint: return GDB_SIGTRAP;
    case PauseKind::RefusedAccess:
    case PauseKind::OutsideProgram: return GDB_SIGSEGV;
    case PauseKind::KernelCall: return GDB_SIGSYS;
    // Pause kinds without a case of their own are reported as an abort.
    default: return GDB_SIGABRT;
    }
}
