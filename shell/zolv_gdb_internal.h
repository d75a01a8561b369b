// What the stub's files share: the breakpoint and watchpoint tables, the
// command layer (one payload in, one reply out, and what the run must do),
// the guest's registers and memory as the protocol sees them, and the socket.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// Breakpoints and watchpoints live here, never in guest memory.
constexpr uint32_t GDB_MAX_BREAKPOINTS = 64;
constexpr uint32_t GDB_MAX_WATCHPOINTS = 16;
constexpr uint32_t GDB_MAX_WATCH_BYTES = 256;

struct GdbWatchpoint {
    uint32_t address;   // as the client gave it (reported back in watch:)
    uint32_t length;
    uint32_t offset;    // into main RAM
    uint8_t seen[GDB_MAX_WATCH_BYTES];   // the bytes before the step
};

struct GdbTargetState {
    uint32_t breakpointCount = 0;
    uint32_t breakpoints[GDB_MAX_BREAKPOINTS];
    uint32_t watchCount = 0;
    GdbWatchpoint watches[GDB_MAX_WATCHPOINTS];
    bool noAck = false;            // QStartNoAckMode was accepted
    std::string lastStop = "S05";  // the answer to '?'
};
extern GdbTargetState zolvGdbTarget;

// Forgets breakpoints, watchpoints and the acknowledgement mode (a new client).
void ZolvGdbResetTarget();

// What a command asks of the run.
enum class GdbAction : uint8_t { None, Continue, Step, Detach, Kill };

// Answers one payload: `reply` gets the reply's payload, and `replies` says
// whether one is sent at all (a resume answers later, with its stop; 'k'
// never). Every field is checked: a malformed packet gets an error reply.
GdbAction ZolvGdbCommand(const uint8_t* payload, size_t size, std::string& reply, bool& replies);

// Signal numbers of the protocol (gdb's own, the same as Linux's here).
enum : uint8_t {
    GDB_SIGINT = 2, GDB_SIGILL = 4, GDB_SIGTRAP = 5, GDB_SIGABRT = 6, GDB_SIGFPE = 8,
    GDB_SIGSEGV = 11, GDB_SIGSYS = 12,
};

// "T05...;" with pc and the thread, and "watch:ADDR;" when `watch` is set.
std::string ZolvGdbStopReply(uint8_t signal, bool watch = false, uint32_t watchAddress = 0);

// The signal a pause of the CPU is reported with (see the README).
uint8_t ZolvGdbSignalOfPause();

// Register numbers and sizes of the target description: r0-r31, sr, lo, hi,
// badvaddr, cause, pc at 8 bytes, f0-f31, fcsr, fir at 4.
constexpr uint32_t GDB_REGISTER_COUNT = 72;
constexpr uint32_t GDB_REG_PC = 37;
uint32_t ZolvGdbRegisterSize(uint32_t n);
uint64_t ZolvGdbReadRegister(uint32_t n);
void ZolvGdbWriteRegister(uint32_t n, uint64_t value);
// The target description XML.
const std::string& ZolvGdbTargetXml();

// A client's address (32 bits, or 64 sign-extended ones) as a guest address.
bool ZolvGdbGuestAddress(uint64_t value, uint32_t& address);
// Reads up to `length` bytes; returns how many could be read from the first.
size_t ZolvGdbReadMemory(uint32_t address, uint8_t* out, size_t length);
// Writes all `length` bytes into main RAM or none; false when any is refused.
bool ZolvGdbWriteMemory(uint32_t address, const uint8_t* bytes, size_t length);

// Checked running: breakpoint at pc, and whether a watched range changed in
// the step just made (its index into `watch`), snapshots taken before.
bool ZolvGdbBreakpointAt(uint64_t pc);
void ZolvGdbSnapshotWatches();
bool ZolvGdbWatchChanged(uint32_t& watch);
// Puts every watched range back as the snapshot holds it.
void ZolvGdbRestoreWatches();

// The socket: 127.0.0.1 only, non-blocking, TCP_NODELAY on the client.
int ZolvGdbListen(uint16_t port, std::string& why);
int ZolvGdbAccept(int listenFd);
// >0 bytes read, 0 none waiting, -1 the connection is gone.
long ZolvGdbReceive(int fd, uint8_t* buffer, size_t size);
// Bytes written (possibly 0), -1 the connection is gone.
long ZolvGdbSend(int fd, const char* data, size_t size);
// Waits at most `ms` for either descriptor (-1: none) to become readable.
void ZolvGdbWait(int fdA, int fdB, int ms);
void ZolvGdbClose(int fd);
