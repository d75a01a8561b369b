// Random byte streams into the debugger stub's packet reader, split at
// places the input chooses, and every packet they complete into the command
// table, against a real main RAM, BIOS and I/O area. Besides what the
// sanitizers catch, each reply must fit the packet size the stub offers and
// come back unchanged through the framing and the reader.
#include <cstdlib>
#include <string>
#include "cpu/pause.h"
#include "cpu/r5900.h"
#include "memory/r5900_memory.h"
#include "shell/zolv_gdb_internal.h"
#include "shell/zolv_gdb_packet.h"

MipsCpuRecord MipsCpu;

namespace {

GdbPacketReader reader;
GdbPacketReader echo;

void checkRoundTrip(const std::string& reply) {
    if (reply.size() > GDB_PACKET_MAX) abort();
    std::string wire;
    GdbFramePacket(reply, wire);
    echo = GdbPacketReader{};
    GdbInput in;
    const size_t used = GdbReadInput(echo, reinterpret_cast<const uint8_t*>(wire.data()), wire.size(), in);
    if (used != wire.size() || in.kind != GdbInputKind::Packet || in.length != reply.size() ||
        reply.compare(0, reply.size(), reinterpret_cast<const char*>(in.payload), in.length) != 0)
        abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = MipsMemoryAlloc() && MipsSpecialAreaMemoryAlloc() && MipsBiosMemoryAlloc();
    if (!ready || size == 0) return 0;
    reader = GdbPacketReader{};
    MipsCpu = MipsCpuRecord{};
    MipsCpu.pc = 0x00100000;
    MipsCpuClearPause();
    ZolvGdbResetTarget();
    const size_t split = size_t(data[0] % 13) + 1;
    for (size_t at = 1; at < size;) {
        const size_t end = at + split < size ? at + split : size;
        while (at < end) {
            GdbInput in;
            at += GdbReadInput(reader, data + at, end - at, in);
            if (in.length > GDB_PACKET_MAX) abort();
            if (in.kind != GdbInputKind::Packet) continue;
            std::string reply;
            bool replies = false;
            ZolvGdbCommand(in.payload, in.length, reply, replies);
            checkRoundTrip(reply);
        }
    }
    // Whatever the packets did, the tables stay within their bounds.
    if (zolvGdbTarget.breakpointCount > GDB_MAX_BREAKPOINTS || zolvGdbTarget.watchCount > GDB_MAX_WATCHPOINTS)
        abort();
    return 0;
}
