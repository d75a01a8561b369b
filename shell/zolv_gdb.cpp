// The stub's life: the listening socket and its one client, the bytes read
// every few turns, the commands they carry, and the guest's runs between
// stops. The guest is held (runMode 1) while the debugger looks at it; it
// runs its usual batches while no breakpoint or watchpoint is set, and
// otherwise one checked interpreter step at a time.
#include "shell/zolv_gdb.h"
#include <cstdio>
#include "cpu/pause.h"
#include "cpu/r5900.h"
#include "memory/emulator_flags.h"
#include "memory/services.h"
#include "shell/zolv_gdb_internal.h"
#include "shell/zolv_gdb_packet.h"
#include "shell/zolv_guest_read.h"
#include "shell/zolv_run_end.h"
#include "shell/zolv_unattended.h"

bool zolvGdbEnabled = false;

namespace {

enum class Run : uint8_t {
    Held,       // stopped for the debugger, or waiting for one
    Running,    // continued
    Stepping,   // one step, then a stop
    Free,       // detached, or the run has ended: the debugger has no say
};

// A running batch of the recompiler takes about a microsecond, one of the
// interpreter a few: both read the socket every few hundred microseconds at
// most, well within what a Ctrl-C may take. Checked steps cost more each.
constexpr uint32_t kPollTurns = 256;
constexpr uint32_t kCheckedPollTurns = 16;
constexpr uint32_t kCheckedSteps = 1000;
// While held, each turn waits this long for the socket: the window still
// turns, without spinning a core.
constexpr int kHeldWaitMs = 2;
// Reads per turn, and what a client may leave unread before it is dropped.
constexpr int kReadsPerTurn = 16;
constexpr size_t kReadChunk = 4096;
constexpr size_t kOutLimit = 1u << 20;
// Damaged packets in a row before the session is given up.
constexpr uint32_t kMaxBadPackets = 16;
constexpr uint32_t kSyscallWord = 0x0000000C;

struct Stub {
    int listenFd = -1;
    int clientFd = -1;
    Run run = Run::Held;
    bool everStopped = false;     // the first stop reply names the entry point
    bool skipBreakpoint = false;  // the first step of a resume runs the word it stopped on
    uint32_t turnsSincePoll = 0;
    uint32_t badPackets = 0;
    std::string out;              // framed bytes the socket has not taken yet
    std::string lastPacket;       // the last packet sent, for a '-'
    GdbPacketReader reader;
};

Stub stub;

void log(const char* text) { Services.log(text); }

void send(const std::string& payload) {
    std::string framed;
    GdbFramePacket(payload, framed);
    stub.out += framed;
    stub.lastPacket.swap(framed);
}

void hold() {
    stub.run = Run::Held;
    MipsCpu.runMode = 1;
}

void dropClient(const char* why) {
    ZolvGdbClose(stub.clientFd);
    stub.clientFd = -1;
    stub.out.clear();
    stub.reader = GdbPacketReader{};
    char line[128];
    snprintf(line, sizeof line, "gdb: the debugger %s; the guest stays stopped at pc %8.8llx", why,
             (unsigned long long)MipsCpu.pc);
    if (stub.run == Run::Free) return;
    if (stub.run != Run::Held) hold();
    log(line);
}

void flush() {
    while (!stub.out.empty() && stub.clientFd >= 0) {
        const long n = ZolvGdbSend(stub.clientFd, stub.out.data(), stub.out.size());
        if (n < 0) return dropClient("went away");
        if (n == 0) break;
        stub.out.erase(0, size_t(n));
    }
    if (stub.out.size() > kOutLimit) dropClient("stopped reading");
}

void showRegisters() {
    MipsCpuPrintRegtoOutput();
    MipsCpuFPR1PrintRegtoOutput();
}

void reportStop(const std::string& reply) {
    zolvGdbTarget.lastStop = reply;
    stub.everStopped = true;
    hold();
    showRegisters();
    if (stub.clientFd >= 0) send(reply);
}

// The debugger's say ends with the run.
void endRun(const ZolvRunOutcome& outcome) {
    flush();
    ZolvGdbClose(stub.clientFd);
    stub.clientFd = -1;
    stub.run = Run::Free;
    ZolvEndRun(outcome);
}

// The CPU paused by itself: the Exit call ends the inferior and Zolv with
// its status, anything else is a signal stop on the faulting word.
void reportPause() {
    if (MipsPause.kind == PauseKind::Exit) {
        char text[8];
        snprintf(text, sizeof text, "W%02x", unsigned(MipsPause.status & 0xFF));
        zolvGdbTarget.lastStop = text;
        if (stub.clientFd >= 0) send(text);
        return endRun(ZolvDescribePause());
    }
    reportStop(ZolvGdbStopReply(ZolvGdbSignalOfPause()));
}

void resume(Run how) {
    MipsCpuClearPause();
    MipsCpu.runMode = 0;
    stub.run = how;
    stub.skipBreakpoint = true;
    stub.turnsSincePoll = 0;
}

void detach() {
    flush();
    ZolvGdbClose(stub.clientFd);
    stub.clientFd = -1;
    ZolvGdbResetTarget();
    log("gdb: the debugger detached; the run goes on");
    resume(Run::Free);
}

void handlePacket(const uint8_t* payload, size_t size) {
    if (!zolvGdbTarget.noAck) stub.out += '+';
    std::string reply;
    bool replies = false;
    const GdbAction action = ZolvGdbCommand(payload, size, reply, replies);
    if (replies) send(reply);
    switch (action) {
    case GdbAction::Continue: resume(Run::Running); break;
    case GdbAction::Step: resume(Run::Stepping); break;
    case GdbAction::Detach: detach(); break;
    case GdbAction::Kill: endRun({ZolvEndReason::Signal, 9, "killed by the debugger"}); break;
    case GdbAction::None: break;
    }
}

// False once the client is gone or the run ended.
bool handleInput(const GdbInput& in) {
    switch (in.kind) {
    case GdbInputKind::Packet:
        stub.badPackets = 0;
        handlePacket(in.payload, in.length);
        break;
    case GdbInputKind::BadPacket:
        stub.out += '-';
        if (++stub.badPackets >= kMaxBadPackets) {
            dropClient("sent only damaged packets and was dropped");
            return false;
        }
        break;
    case GdbInputKind::Overflow:
        dropClient("sent a packet longer than it was offered and was dropped");
        return false;
    case GdbInputKind::Interrupt:
        if (stub.run == Run::Running || stub.run == Run::Stepping) reportStop(ZolvGdbStopReply(GDB_SIGINT));
        break;
    case GdbInputKind::Nak:
        if (!zolvGdbTarget.noAck) stub.out += stub.lastPacket;
        break;
    case GdbInputKind::Ack:
    case GdbInputKind::None: break;
    }
    return stub.clientFd >= 0 && !zolvUnattended.runEnded;
}

void acceptClients() {
    for (;;) {
        const int fd = ZolvGdbAccept(stub.listenFd);
        if (fd < 0) return;
        if (stub.clientFd >= 0 || zolvUnattended.runEnded) {
            ZolvGdbClose(fd);
            log("gdb: refused a second debugger while one is connected");
            continue;
        }
        stub.clientFd = fd;
        stub.out.clear();
        stub.badPackets = 0;
        stub.reader = GdbPacketReader{};
        // A new session keeps nothing of the last one but the stop it left.
        std::string lastStop = zolvGdbTarget.lastStop;
        ZolvGdbResetTarget();
        // A guest running on its own (after a detach) stops for the
        // newcomer, who asks why with '?'.
        if (!stub.everStopped || stub.run != Run::Held) {
            hold();
            lastStop = ZolvGdbStopReply(GDB_SIGTRAP);
            stub.everStopped = true;
            showRegisters();
        }
        zolvGdbTarget.lastStop = lastStop;
        char line[96];
        snprintf(line, sizeof line, "gdb: debugger connected, the guest is stopped at pc %8.8llx",
                 (unsigned long long)MipsCpu.pc);
        log(line);
    }
}

void pollSocket(bool wait) {
    if (wait) ZolvGdbWait(stub.listenFd, stub.clientFd, kHeldWaitMs);
    // The client's bytes first: one that closed and connected again is seen
    // gone before its new connection is looked at.
    static uint8_t chunk[kReadChunk];
    for (int r = 0; r < kReadsPerTurn && stub.clientFd >= 0; ++r) {
        const long n = ZolvGdbReceive(stub.clientFd, chunk, sizeof chunk);
        if (n < 0) {
            dropClient("went away");
            break;
        }
        if (n == 0) break;
        size_t at = 0;
        while (at < size_t(n)) {
            GdbInput in;
            at += GdbReadInput(stub.reader, chunk + at, size_t(n) - at, in);
            if (!handleInput(in)) break;
        }
        if (stub.clientFd < 0 || zolvUnattended.runEnded) break;
    }
    acceptClients();
    flush();
}

// A watched range changed in the step from `pc`. A store is undone and its
// step taken back, so that the debugger sees the old value with pc on the
// store, as a watchpoint of the hardware reports it; a kernel call, whose
// step did more than store, is reported after it.
void watchHit(uint32_t watch, uint64_t pc, uint64_t count) {
    uint32_t word = 0;
    uint8_t bytes[4];
    if (ZolvGdbReadMemory(uint32_t(pc), bytes, 4) == 4)
        word = uint32_t(bytes[0]) | uint32_t(bytes[1]) << 8 | uint32_t(bytes[2]) << 16 | uint32_t(bytes[3]) << 24;
    if ((word & 0xFC00003F) != kSyscallWord) {
        ZolvGdbRestoreWatches();
        MipsCpu.pc = pc;
        MipsCpu.instructionCount = count;
    }
    reportStop(ZolvGdbStopReply(GDB_SIGTRAP, true, zolvGdbTarget.watches[watch].address));
}

void runChecked(void (*step)()) {
    ZolvGdbSnapshotWatches();
    const uint32_t steps = debug_op == 1 ? 1 : kCheckedSteps;
    for (uint32_t i = 0; i < steps; ++i) {
        const uint64_t pc = MipsCpu.pc, count = MipsCpu.instructionCount;
        if (!stub.skipBreakpoint && ZolvGdbBreakpointAt(pc)) return reportStop(ZolvGdbStopReply(GDB_SIGTRAP));
        stub.skipBreakpoint = false;
        step();
        uint32_t watch;
        if (zolvGdbTarget.watchCount != 0 && ZolvGdbWatchChanged(watch)) return watchHit(watch, pc, count);
        if (MipsCpu.runMode != 0) return reportPause();
        if (stub.run == Run::Stepping) return reportStop(ZolvGdbStopReply(GDB_SIGTRAP));
    }
}

}  // namespace

bool ZolvGdbStart(uint16_t port, std::string& why) {
    stub.listenFd = ZolvGdbListen(port, why);
    if (stub.listenFd < 0) return false;
    zolvGdbEnabled = true;
    stub.run = Run::Held;
    fprintf(stderr, "zolv: waiting for gdb on 127.0.0.1:%u\n", unsigned(port));
    return true;
}

bool ZolvGdbOwnsPauses() { return zolvGdbEnabled && stub.run != Run::Free; }

bool ZolvGdbTurn(void (*step)()) {
    if (zolvUnattended.runEnded) return true;
    // A batch that paused (or F1) since the last turn.
    if ((stub.run == Run::Running || stub.run == Run::Stepping) && MipsCpu.runMode != 0) reportPause();
    const bool checkedWanted =
        stub.run == Run::Stepping || zolvGdbTarget.breakpointCount != 0 || zolvGdbTarget.watchCount != 0;
    const bool held = stub.run == Run::Held;
    if (held || ++stub.turnsSincePoll >= (checkedWanted ? kCheckedPollTurns : kPollTurns)) {
        stub.turnsSincePoll = 0;
        pollSocket(held);
    }
    if (zolvUnattended.runEnded) return true;
    switch (stub.run) {
    case Run::Held: MipsCpu.runMode = 1; return true;
    case Run::Free: return false;
    case Run::Running:
        if (zolvGdbTarget.breakpointCount == 0 && zolvGdbTarget.watchCount == 0) return false;
        runChecked(step);
        return true;
    case Run::Stepping: runChecked(step); return true;
    }
    return true;
}
