// The stub's commands, one handler per packet as a table: each gets the
// payload after its name, checks every field, and writes the reply.
#include <cstdio>
#include <cstring>
#include "memory/address_map.h"
#include "shell/zolv_gdb_internal.h"
#include "shell/zolv_gdb_packet.h"

namespace {

struct Args {
    const char* p;     // after the command's name
    const char* end;
    std::string& reply;
    bool& replies;
};

using Handler = GdbAction (*)(Args&);

// Errors as gdbserver names them: EINVAL for a malformed packet, EFAULT for
// memory that cannot be reached, ENOSPC for a full table.
const char kBadPacket[] = "E16";
const char kBadMemory[] = "E0e";
const char kTableFull[] = "E1c";

// The most memory one reply carries: two digits a byte, within PacketSize.
constexpr size_t kMaxMemoryReply = (GDB_PACKET_MAX - 16) / 2;

GdbAction fail(Args& a, const char* code) {
    a.reply = code;
    return GdbAction::None;
}

bool take(Args& a, char c) {
    if (a.p < a.end && *a.p == c) {
        ++a.p;
        return true;
    }
    return false;
}

bool hex(Args& a, uint64_t& v) { return GdbParseHex(a.p, a.end, v); }

bool address(Args& a, uint32_t& at) {
    uint64_t v;
    return hex(a, v) && ZolvGdbGuestAddress(v, at);
}

// ADDR,LENGTH as 'm', 'M', 'X' and 'Z' give them.
bool range(Args& a, uint32_t& at, uint64_t& length) { return address(a, at) && take(a, ',') && hex(a, length); }

GdbAction ok(Args& a) {
    a.reply = "OK";
    return GdbAction::None;
}

GdbAction qSupported(Args& a) {
    char text[128];
    snprintf(text, sizeof text, "PacketSize=%zx;qXfer:features:read+;QStartNoAckMode+;vContSupported+",
             GDB_PACKET_MAX);
    a.reply = text;
    return GdbAction::None;
}

GdbAction noAck(Args& a) {
    zolvGdbTarget.noAck = true;
    return ok(a);
}

// qXfer:features:read:ANNEX:OFFSET,LENGTH
GdbAction xferFeatures(Args& a) {
    static const char kAnnex[] = "target.xml:";
    const size_t n = sizeof kAnnex - 1;
    if (size_t(a.end - a.p) < n || std::memcmp(a.p, kAnnex, n) != 0) return fail(a, kBadMemory);
    a.p += n;
    uint64_t offset, length;
    if (!hex(a, offset) || !take(a, ',') || !hex(a, length) || a.p != a.end) return fail(a, kBadPacket);
    const std::string& xml = ZolvGdbTargetXml();
    if (length > kMaxMemoryReply) length = kMaxMemoryReply;
    if (offset >= xml.size()) {
        a.reply = "l";
        return GdbAction::None;
    }
    const size_t part = size_t(length) < xml.size() - size_t(offset) ? size_t(length) : xml.size() - size_t(offset);
    a.reply = (size_t(offset) + part < xml.size()) ? "m" : "l";
    a.reply.append(xml, size_t(offset), part);
    return GdbAction::None;
}

GdbAction stopReason(Args& a) {
    a.reply = zolvGdbTarget.lastStop;
    return GdbAction::None;
}

GdbAction readRegisters(Args& a) {
    if (a.p != a.end) return fail(a, kBadPacket);
    for (uint32_t n = 0; n < GDB_REGISTER_COUNT; ++n)
        GdbAppendHexLE(a.reply, ZolvGdbReadRegister(n), ZolvGdbRegisterSize(n));
    return GdbAction::None;
}

// Registers are checked whole before any is written.
GdbAction writeRegisters(Args& a) {
    size_t digits = 0;
    for (uint32_t n = 0; n < GDB_REGISTER_COUNT; ++n) digits += 2 * ZolvGdbRegisterSize(n);
    if (size_t(a.end - a.p) != digits) return fail(a, kBadPacket);
    uint64_t values[GDB_REGISTER_COUNT];
    const char* q = a.p;
    for (uint32_t n = 0; n < GDB_REGISTER_COUNT; ++n) {
        const uint32_t size = ZolvGdbRegisterSize(n);
        if (!GdbDecodeHexLE(q, size, values[n])) return fail(a, kBadPacket);
        q += 2 * size;
    }
    for (uint32_t n = 0; n < GDB_REGISTER_COUNT; ++n) ZolvGdbWriteRegister(n, values[n]);
    return ok(a);
}

GdbAction readRegister(Args& a) {
    uint64_t n;
    if (!hex(a, n) || a.p != a.end) return fail(a, kBadPacket);
    if (n >= GDB_REGISTER_COUNT) return fail(a, kBadPacket);
    GdbAppendHexLE(a.reply, ZolvGdbReadRegister(uint32_t(n)), ZolvGdbRegisterSize(uint32_t(n)));
    return GdbAction::None;
}

GdbAction writeRegister(Args& a) {
    uint64_t n, value;
    if (!hex(a, n) || !take(a, '=') || n >= GDB_REGISTER_COUNT) return fail(a, kBadPacket);
    const uint32_t size = ZolvGdbRegisterSize(uint32_t(n));
    if (size_t(a.end - a.p) != 2 * size || !GdbDecodeHexLE(a.p, size, value)) return fail(a, kBadPacket);
    ZolvGdbWriteRegister(uint32_t(n), value);
    return ok(a);
}

GdbAction readMemory(Args& a) {
    uint32_t at;
    uint64_t length;
    if (!range(a, at, length) || a.p != a.end) return fail(a, kBadPacket);
    if (length == 0) return GdbAction::None;
    if (length > kMaxMemoryReply) length = kMaxMemoryReply;
    uint8_t bytes[kMaxMemoryReply];
    const size_t got = ZolvGdbReadMemory(at, bytes, size_t(length));
    if (got == 0) return fail(a, kBadMemory);
    GdbAppendHex(a.reply, bytes, got);
    return GdbAction::None;
}

GdbAction writeMemoryHex(Args& a) {
    uint32_t at;
    uint64_t length;
    if (!range(a, at, length) || !take(a, ':')) return fail(a, kBadPacket);
    if (length > GDB_PACKET_MAX || size_t(a.end - a.p) != 2 * length) return fail(a, kBadPacket);
    uint8_t bytes[GDB_PACKET_MAX];
    if (!GdbDecodeHex(a.p, size_t(length), bytes)) return fail(a, kBadPacket);
    if (!ZolvGdbWriteMemory(at, bytes, size_t(length))) return fail(a, kBadMemory);
    return ok(a);
}

GdbAction writeMemoryBinary(Args& a) {
    uint32_t at;
    uint64_t length;
    if (!range(a, at, length) || !take(a, ':')) return fail(a, kBadPacket);
    if (size_t(a.end - a.p) != length) return fail(a, kBadPacket);
    if (length == 0) return ok(a);   // gdb's probe for the packet
    if (!ZolvGdbWriteMemory(at, reinterpret_cast<const uint8_t*>(a.p), size_t(length))) return fail(a, kBadMemory);
    return ok(a);
}

// c [ADDR] and s [ADDR]; C SIG [;ADDR] and S SIG [;ADDR] deliver no signal
// (the guest has no handlers) and resume the same way.
bool resumeAddress(Args& a, bool withSignal) {
    uint64_t v;
    if (withSignal) {
        if (!hex(a, v)) return false;
        if (a.p == a.end) return true;
        if (!take(a, ';')) return false;
    }
    if (a.p == a.end) return true;
    uint32_t at;
    if (!address(a, at) || a.p != a.end) return false;
    ZolvGdbWriteRegister(GDB_REG_PC, at);
    return true;
}

GdbAction cont(Args& a) { return resumeAddress(a, false) ? GdbAction::Continue : fail(a, kBadPacket); }
GdbAction step(Args& a) { return resumeAddress(a, false) ? GdbAction::Step : fail(a, kBadPacket); }
GdbAction contSignal(Args& a) { return resumeAddress(a, true) ? GdbAction::Continue : fail(a, kBadPacket); }
GdbAction stepSignal(Args& a) { return resumeAddress(a, true) ? GdbAction::Step : fail(a, kBadPacket); }

GdbAction resuming(Args& a, GdbAction action) {
    a.replies = false;
    return action;
}

GdbAction vContQuery(Args& a) {
    a.reply = "vCont;c;C;s;S;t";
    return GdbAction::None;
}

// vCont;ACTION[:THREAD];...: the one thread takes the first action, which
// names it or all threads; the whole packet is checked first. 't' (stop) on
// a stopped guest just reports it.
GdbAction vCont(Args& a) {
    char first = 0;
    while (a.p < a.end) {
        if (!take(a, ';') || a.p >= a.end) return fail(a, kBadPacket);
        const char kind = *a.p++;
        if (kind == 'C' || kind == 'S') {
            uint64_t signal;
            if (!hex(a, signal)) return fail(a, kBadPacket);
        } else if (kind != 'c' && kind != 's' && kind != 't') {
            return fail(a, kBadPacket);
        }
        if (take(a, ':')) {
            // p1.1, 1, -1 or 0 all mean the one thread.
            const char* id = a.p;
            while (a.p < a.end && *a.p != ';') {
                const char c = *a.p;
                if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || c == 'p' || c == '.' || c == '-'))
                    return fail(a, kBadPacket);
                ++a.p;
            }
            if (a.p == id) return fail(a, kBadPacket);
        }
        if (!first) first = kind;
    }
    if (first == 'c' || first == 'C') return resuming(a, GdbAction::Continue);
    if (first == 's' || first == 'S') return resuming(a, GdbAction::Step);
    if (first == 't') {
        a.reply = zolvGdbTarget.lastStop;
        return GdbAction::None;
    }
    return fail(a, kBadPacket);
}

// Z TYPE,ADDR,KIND and z TYPE,ADDR,KIND.
GdbAction point(Args& a, bool insert) {
    uint64_t type;
    uint32_t at;
    uint64_t kind;
    if (!hex(a, type) || !take(a, ',') || !range(a, at, kind)) return fail(a, kBadPacket);
    // Conditions and commands for the target (";X..."), which gdb sends only
    // when asked to, are not taken.
    if (a.p != a.end) return fail(a, kBadPacket);
    GdbTargetState& t = zolvGdbTarget;
    if (type == 0 || type == 1) {
        for (uint32_t i = 0; i < t.breakpointCount; ++i) {
            if (t.breakpoints[i] != at) continue;
            if (!insert) t.breakpoints[i] = t.breakpoints[--t.breakpointCount];
            return ok(a);
        }
        if (!insert) return ok(a);
        if (t.breakpointCount == GDB_MAX_BREAKPOINTS) return fail(a, kTableFull);
        t.breakpoints[t.breakpointCount++] = at;
        return ok(a);
    }
    // Read and access watchpoints are not offered: an empty reply says so.
    if (type != 2) return GdbAction::None;
    for (uint32_t i = 0; i < t.watchCount; ++i) {
        if (t.watches[i].address != at || t.watches[i].length != kind) continue;
        if (!insert) t.watches[i] = t.watches[--t.watchCount];
        return ok(a);
    }
    if (!insert) return ok(a);
    if (kind == 0 || kind > GDB_MAX_WATCH_BYTES) return fail(a, kBadPacket);
    if (t.watchCount == GDB_MAX_WATCHPOINTS) return fail(a, kTableFull);
    // Only main RAM is watched: one block, consecutive bytes.
    const GuestLocation where = MipsLocate(at, GuestAccess::Store);
    if (where.area != GuestArea::MainRam || where.runBytes < kind) return fail(a, kBadMemory);
    GdbWatchpoint& w = t.watches[t.watchCount++];
    w.address = at;
    w.length = uint32_t(kind);
    w.offset = where.offset;
    return ok(a);
}

GdbAction insertPoint(Args& a) { return point(a, true); }
GdbAction removePoint(Args& a) { return point(a, false); }

GdbAction kill(Args& a) {
    a.replies = false;
    return GdbAction::Kill;
}

// A packet answers through its handler or, where it has none, with the
// row's fixed reply and action.
struct Command {
    const char* name;
    bool exact;        // the payload is the name alone
    Handler handler;
    const char* reply;
    GdbAction action;
};

constexpr Command handled(const char* name, bool exact, Handler h) { return {name, exact, h, nullptr, GdbAction::None}; }
constexpr Command fixed(const char* name, bool exact, const char* reply, GdbAction action = GdbAction::None) {
    return {name, exact, nullptr, reply, action};
}

// Longer names first where one begins another.
// One thread, which the process was started for: quitting gdb kills it.
constexpr Command kCommands[] = {
    handled("qSupported", false, qSupported),
    handled("qXfer:features:read:", false, xferFeatures),
    handled("QStartNoAckMode", true, noAck),
    fixed("qAttached", false, "0"),
    fixed("qC", true, "QC1"),
    fixed("qfThreadInfo", true, "m1"),
    fixed("qsThreadInfo", true, "l"),
    fixed("qSymbol:", false, "OK"),
    handled("vCont?", true, vContQuery),
    handled("vCont", false, vCont),
    fixed("vKill", false, "OK", GdbAction::Kill),
    handled("?", true, stopReason),
    handled("g", false, readRegisters),
    handled("G", false, writeRegisters),
    handled("p", false, readRegister),
    handled("P", false, writeRegister),
    handled("m", false, readMemory),
    handled("M", false, writeMemoryHex),
    handled("X", false, writeMemoryBinary),
    handled("c", false, cont),
    handled("C", false, contSignal),
    handled("s", false, step),
    handled("S", false, stepSignal),
    handled("Z", false, insertPoint),
    handled("z", false, removePoint),
    handled("k", true, kill),
    fixed("D", false, "OK", GdbAction::Detach),
    fixed("H", false, "OK"),
    fixed("T", false, "OK"),
};

}  // namespace

GdbAction ZolvGdbCommand(const uint8_t* payload, size_t size, std::string& reply, bool& replies) {
    reply.clear();
    replies = true;
    const char* text = reinterpret_cast<const char*>(payload);
    for (const Command& c : kCommands) {
        const size_t n = strlen(c.name);
        if (size < n || std::memcmp(text, c.name, n) != 0) continue;
        if (c.exact && size != n) continue;
        if (!c.handler) {
            reply = c.reply;
            return c.action;
        }
        Args a{text + n, text + size, reply, replies};
        const GdbAction action = c.handler(a);
        if (action == GdbAction::Continue || action == GdbAction::Step) replies = false;
        return action;
    }
    // Anything else is not supported: the empty reply.
    return GdbAction::None;
}
