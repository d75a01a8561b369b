// The debugger stub at its boundaries: the packet reader on well-formed,
// damaged and hostile byte streams, and the command table on malformed
// packets, guest addresses it must refuse and the registers it must keep.
#include <gtest/gtest.h>
#include <cstring>
#include <string>
#include <vector>
#include "cpu/pause.h"
#include "cpu/r5900.h"
#include "memory/r5900_memory.h"
#include "shell/zolv_gdb_internal.h"
#include "shell/zolv_gdb_packet.h"

namespace {

// Feeds fixed inputs to the packet reader, the framer, the hex parsers, the command table and the
// stop replies, and compares what comes back. Reader cases go through readAll, which gathers Seen
// records from a stream cut into chunks. Command cases go through the fixture's run, which hands
// ZolvGdbCommand a payload already free of its frame. Commands act on the globals MipsMemory,
// MipsCpu and zolvGdbTarget, so the fixture replaces or resets these around each test. Within one
// test that state carries over from command to command, so their order matters.
struct Seen {
    GdbInputKind kind;
    std::string payload;
};

// Every input a byte stream gives, fed `split` bytes at a time.
std::vector<Seen> readAll(const std::string& bytes, size_t split) {
    static GdbPacketReader reader;
    // The static reader outlives the call, so a packet left half read by an earlier stream ("cut
    // off mid-packet") must be dropped here.
    reader = GdbPacketReader{};
    std::vector<Seen> seen;
    const uint8_t* data = reinterpret_cast<const uint8_t*>(bytes.data());
    for (size_t at = 0; at < bytes.size(); at += split) {
        const size_t end = std::min(bytes.size(), at + split);
        size_t i = at;
        while (i < end) {
            GdbInput in;
            // One call gives at most one input and returns the bytes it used, so a chunk may need
            // several calls: "+-\x03" fed whole takes three.
            i += GdbReadInput(reader, data + i, end - i, in);
            // None means the chunk ended before an input was complete, and the reader carries its
            // state into the next chunk. The payload is copied by length, so it may hold zero
            // bytes and does not depend on later calls.
            if (in.kind != GdbInputKind::None)
                seen.push_back({in.kind, std::string(reinterpret_cast<const char*>(in.payload), in.length)});
        }
    }
    return seen;
}

std::string framed(const std::string& payload) {
    std::string out;
    GdbFramePacket(payload, out);
    return out;
}

}  // namespace

TEST(GdbPacket, StreamsGiveTheirInputsHoweverTheyAreSplit) {
    // One byte over the limit. The reader must report Overflow once, skip the rest and still read
    // the good packet behind it.
    const std::string big(GDB_PACKET_MAX + 1, 'a');
    struct Case {
        const char* what;
        std::string bytes;
        std::vector<Seen> expected;
    };
    // The checksum is the low byte of the sum of the bytes as sent, before unescaping: 'g' alone
    // is 0x67, and X0,1:}] adds up to 0x1f9, hence f9. An escaped byte is the one after '}' xor
    // 0x20, so ']' (0x5d) gives '}' (0x7d).
    const Case cases[] = {
        {"a packet", "$g#67", {{GdbInputKind::Packet, "g"}}},
        {"acks, interrupt", "+-\x03", {{GdbInputKind::Ack, ""}, {GdbInputKind::Nak, ""}, {GdbInputKind::Interrupt, ""}}},
        {"wrong checksum", "$g#68", {{GdbInputKind::BadPacket, ""}}},
        {"checksum not hex", "$g#6z$m0,1#fa", {{GdbInputKind::BadPacket, ""}, {GdbInputKind::Packet, "m0,1"}}},
        {"noise between packets", "xyz\n$g#67 ", {{GdbInputKind::Packet, "g"}}},
        {"a cut packet restarts", "$abc$g#67", {{GdbInputKind::Packet, "g"}}},
        {"escaped bytes", "$X0,1:}]#" "f9", {{GdbInputKind::Packet, "X0,1:}"}}},
        {"empty payload", "$#00", {{GdbInputKind::Packet, ""}}},
        {"interrupt inside a payload is data", "$a\x03#64", {{GdbInputKind::Packet, "a\x03"}}},
        {"too long", "$" + big + "#00$g#67", {{GdbInputKind::Overflow, ""}, {GdbInputKind::Packet, "g"}}},
        {"cut off mid-packet", "$m100000,", {}},
    };
    for (const Case& c : cases) {
        // Single bytes put a chunk boundary inside every escape and checksum, threes shift it, and
        // the last split delivers the stream whole.
        for (size_t split : {size_t(1), size_t(3), c.bytes.size()}) {
            const std::vector<Seen> seen = readAll(c.bytes, split);
            // A fatal check, because the loop below indexes the expected list by the number of
            // inputs seen.
            ASSERT_EQ(seen.size(), c.expected.size()) << c.what << ", split " << split;
            for (size_t i = 0; i < seen.size(); ++i) {
                EXPECT_EQ(seen[i].kind, c.expected[i].kind) << c.what << " #" << i;
                if (seen[i].kind == GdbInputKind::Packet) {
                    EXPECT_EQ(seen[i].payload, c.expected[i].payload) << c.what;
                }
            }
        }
    }
}

TEST(GdbPacket, FramingEscapesWhatTheReaderUnescapes) {
    std::string payload = "m$#}*";
    // Together with the special characters above, every byte value goes through the framer once
    // more, zero included.
    for (int b = 0; b < 256; ++b) payload.push_back(char(b));
    const std::string wire = framed(payload);
    // The search starts after the leading '$'. A bare '$' in the body would make the reader
    // restart the packet there.
    EXPECT_EQ(wire.find('$', 1), std::string::npos);
    const std::vector<Seen> seen = readAll(wire, wire.size());
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].kind, GdbInputKind::Packet);
    EXPECT_EQ(seen[0].payload, payload);
    // 0x4f + 0x4b = 0x9a, with nothing to escape.
    EXPECT_EQ(framed("OK"), "$OK#9a");
}

TEST(GdbPacket, HexFieldsAreBounded) {
    struct Case { const char* text; bool ok; uint64_t value; size_t used; };
    const Case cases[] = {
        {"0", true, 0, 1},
        {"ffffffff81f00000,4", true, 0xffffffff81f00000ull, 16},
        {"FFff", true, 0xffff, 4},
        {"10000000000000000", false, 0, 0},   // 17 digits
        {",4", false, 0, 0},
        {"", false, 0, 0},
    };
    for (const Case& c : cases) {
        const char* p = c.text;
        uint64_t v = 0;
        // On success the pointer stops at the first character that is no hex digit, such as the
        // comma after 16 digits. On failure it must not move, which the used count of 0 checks.
        EXPECT_EQ(GdbParseHex(p, c.text + strlen(c.text), v), c.ok) << c.text;
        EXPECT_EQ(size_t(p - c.text), c.used) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
        }
    }
    uint64_t v = 0;
    // The first pair is the lowest byte, so "ef" ends up at the right of the value. One bad digit,
    // even in the last pair, fails the whole field.
    EXPECT_TRUE(GdbDecodeHexLE("efcdab8967452301", 8, v));
    EXPECT_EQ(v, 0x0123456789abcdefull);
    EXPECT_FALSE(GdbDecodeHexLE("efcdab89674523g1", 8, v));
}

namespace {

// Main RAM of its own, a CPU record and an empty target state for each test.
class GdbCommands : public ::testing::Test {
protected:
    // GoogleTest builds a new fixture object for each test, so this starts zero filled every time,
    // and several checks count on those zeros.
    std::vector<uint8_t> ram = std::vector<uint8_t>(MAIN_RAM_SIZE + MEMORY_SPARE_BYTES);
    uint8_t* savedRam = nullptr;
    MipsCpuRecord savedCpu;

    void SetUp() override {
        savedRam = MipsMemory;
        savedCpu = MipsCpu;
        MipsMemory = ram.data();
        MipsCpu = MipsCpuRecord{};
        // A known start value, so that a test can tell whether a refused command moved pc.
        MipsCpu.pc = 0x00100000;
        ZolvGdbResetTarget();
    }
    void TearDown() override {
        // The global must stop pointing into ram before the fixture, and the vector with it, is
        // destroyed.
        MipsMemory = savedRam;
        MipsCpu = savedCpu;
        MipsCpuClearPause();
        ZolvGdbResetTarget();
    }

    // An empty reply and no reply are different answers: an unknown query is answered with an
    // empty packet, while "c" sends nothing at once. The replies flag tells them apart.
    struct Answer {
        GdbAction action;
        std::string reply;
        bool replies;
    };
    Answer run(const std::string& payload) {
        Answer a{GdbAction::None, "", false};
        a.action = ZolvGdbCommand(reinterpret_cast<const uint8_t*>(payload.data()), payload.size(), a.reply,
                                  a.replies);
        return a;
    }
};

}  // namespace

TEST_F(GdbCommands, MalformedAndHostilePacketsGetErrorsAndChangeNothing) {
    const uint8_t before[4] = {0x11, 0x22, 0x33, 0x44};
    std::memcpy(&ram[0x100000], before, 4);
    struct Case { std::string packet; std::string reply; };
    // E16 answers a field that is malformed or out of range, E0e a well-formed request for an
    // address or document that is refused, and an empty reply a request that is not offered.
    const Case cases[] = {
        {"m100000,4", "11223344"},
        {"mffffffff80100000,2", "1122"},   // the kernel segment, as gdb sends it sign-extended
        {"m0,4", "E0e"},                   // the first megabyte answers no load
        {"m123456789abc,4", "E16"},        // not a 32-bit address
        {"m100000", "E16"},
        {"m100000,4x", "E16"},
        {"m,4", "E16"},
        {"m100000,10000000000000000", "E16"},
        {"M100000,2:abc", "E16"},          // digits do not match the length
        {"M100000,2:zzzz", "E16"},
        {"M100000,ffffffffffff:00", "E16"},
        {"M0,1:00", "E0e"},                // memory the guest cannot store to
        {"M1fffffe,4:00000000", "E0e"},    // runs off the end of main RAM: nothing is written
        {"X100000,2:a", "E16"},
        {"X10000000,1:a", "E0e"},          // the I/O area is not written from outside
        {"p48", "E16"},                    // beyond the last register
        {"pzz", "E16"},
        {"p", "E16"},
        {"P5=1234", "E16"},
        {"P100=0000000000000000", "E16"},
        {"G00", "E16"},
        {"Z0,100000", "E16"},
        {"Z0,100000,4;X1,0", "E16"},
        {"Z2,100000,0", "E16"},
        {"Z2,100000,101", "E16"},          // more than a watchpoint holds
        {"Z2,0,4", "E0e"},
        {"Z2,1fffffe,4", "E0e"},
        {"Z3,100000,4", ""},               // read and access watchpoints are not offered
        {"vCont", "E16"},
        {"vCont;x", "E16"},
        {"vCont;c:p1.1;zz", "E16"},
        {"qXfer:features:read:other.xml:0,10", "E0e"},
        {"qXfer:features:read:target.xml:zz", "E16"},
        {"c12345678912", "E16"},
        {"qUnknownQuery", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        const Answer a = run(c.packet);
        EXPECT_EQ(a.reply, c.reply) << c.packet;
        // Even a packet that starts like a resume, such as "vCont;x" or "c12345678912", must not
        // set the CPU running.
        EXPECT_EQ(a.action, GdbAction::None) << c.packet;
    }
    EXPECT_EQ(std::memcmp(&ram[0x100000], before, 4), 0);
    EXPECT_EQ(ram[0x1fffffe], 0);
    EXPECT_EQ(zolvGdbTarget.breakpointCount, 0u);
    EXPECT_EQ(zolvGdbTarget.watchCount, 0u);
    EXPECT_EQ(MipsCpu.pc, 0x00100000u);
}

TEST_F(GdbCommands, MemoryWritesReachMainRamThroughEveryWindow) {
    EXPECT_EQ(run("M100004,2:abcd").reply, "OK");
    EXPECT_EQ(ram[0x100004], 0xab);
    EXPECT_EQ(ram[0x100005], 0xcd);
    // The payload is unescaped already: every byte after ':' is data.
    EXPECT_EQ(run("X81f00000,3:}$").reply, "E16");
    // Here '}' counts as one plain byte, so the length is 2 and memory receives 0x7d 0x78. The
    // address 0x81f00000 lands at offset 0x1f00000 of main RAM.
    EXPECT_EQ(run("X81f00000,2:}x").reply, "OK");
    EXPECT_EQ(ram[0x1f00000], '}');
    EXPECT_EQ(run("X100000,0:").reply, "OK");
    EXPECT_EQ(run("m81f00000,2").reply, "7d78");
    // A long read is cut to what one reply carries.
    const Answer big = run("m100000,ffffffff");
    EXPECT_GT(big.reply.size(), 1000u);
    EXPECT_LE(big.reply.size(), GDB_PACKET_MAX);
    // A read running into memory that cannot be read returns what could be.
    EXPECT_EQ(run("m1fffffe,4").reply, "0000");
}

TEST_F(GdbCommands, RegistersKeepTheirWidthAndPcItsWindow) {
    EXPECT_EQ(run("P5=efcdab8967452301").reply, "OK");
    EXPECT_EQ(MipsCpu.gpr[5].lo, 0x0123456789abcdefull);
    EXPECT_EQ(run("p5").reply, "efcdab8967452301");
    // The write is accepted and its value dropped, so a debugger writing all registers back meets
    // no error.
    EXPECT_EQ(run("P0=0100000000000000").reply, "OK");
    EXPECT_EQ(MipsCpu.gpr[0].lo, 0u);   // r0 stays zero
    // pc comes back sign-extended; written back so, it keeps its window.
    MipsCpu.pc = 0x80100010;
    // Register numbers are hex: 25 is 37, the last of the 8-byte registers, and 26 is f0, the
    // first of the 4-byte ones.
    EXPECT_EQ(run("p25").reply, "10001080ffffffff");
    EXPECT_EQ(run("P25=10001080ffffffff").reply, "OK");
    EXPECT_EQ(MipsCpu.pc, 0x80100010u);
    EXPECT_EQ(run("P25=2000100000000000").reply, "OK");
    EXPECT_EQ(MipsCpu.pc, 0x00100020u);
    // f0 is the low word of its entry; fir reads as CFC1 of FCR0.
    MipsCpu.fpr[0].lo = 0xAAAAAAAA3f800000ull;
    EXPECT_EQ(run("p26").reply, "0000803f");
    EXPECT_EQ(run("P26=00000040").reply, "OK");
    // Only the low word changes; the upper 0xAAAAAAAA has to survive a debugger's write.
    EXPECT_EQ(MipsCpu.fpr[0].lo, 0xAAAAAAAA40000000ull);
    EXPECT_EQ(run("p47").reply, "302e0000");
    // 'g' is 38 registers of 8 bytes and 34 of 4; 'G' writes the same back.
    const Answer all = run("g");
    // 304 + 136 = 440 bytes, sent as 880 hex digits.
    EXPECT_EQ(all.reply.size(), size_t(2 * (38 * 8 + 34 * 4)));
    // Cleared after the reply was taken, so the value can only come back through 'G'.
    MipsCpu.gpr[5].lo = 0;
    EXPECT_EQ(run("G" + all.reply).reply, "OK");
    EXPECT_EQ(MipsCpu.gpr[5].lo, 0x0123456789abcdefull);
}

TEST_F(GdbCommands, BreakpointsAndWatchpointsLiveInTheirTables) {
    EXPECT_EQ(run("Z0,100010,4").reply, "OK");
    EXPECT_EQ(run("Z0,100010,4").reply, "OK");   // twice is once
    EXPECT_EQ(zolvGdbTarget.breakpointCount, 1u);
    EXPECT_TRUE(ZolvGdbBreakpointAt(0x00100010));
    EXPECT_FALSE(ZolvGdbBreakpointAt(0x00100014));
    EXPECT_EQ(ram[0x100010], 0);                 // guest memory untouched
    EXPECT_EQ(run("z0,100010,4").reply, "OK");
    EXPECT_FALSE(ZolvGdbBreakpointAt(0x00100010));
    // The decimal digits are read as hex by the command, so i = 3 sends 100012 and means 0x100012.
    // What counts is that every address differs, since a repeated one would take no new entry.
    for (uint32_t i = 0; i < GDB_MAX_BREAKPOINTS; ++i)
        ASSERT_EQ(run("Z1," + std::to_string(100000 + i * 4) + ",4").reply, "OK");
    // The table was filled with Z1 and now refuses a Z0, so both kinds share its entries.
    EXPECT_EQ(run("Z0,200000,4").reply, "E1c");

    EXPECT_EQ(run("Z2,81f00000,4").reply, "OK");
    ZolvGdbSnapshotWatches();
    uint32_t which = 99;
    EXPECT_FALSE(ZolvGdbWatchChanged(which));
    // Written straight into the array, past any store routine: the change is found by comparing
    // the watched bytes with the snapshot. Offset 2 lies inside the four bytes watched.
    ram[0x1f00002] = 7;
    ASSERT_TRUE(ZolvGdbWatchChanged(which));
    EXPECT_EQ(zolvGdbTarget.watches[which].address, 0x81f00000u);
    // Puts the snapshot's bytes back into guest memory, so the 7 becomes 0 again.
    ZolvGdbRestoreWatches();
    EXPECT_EQ(ram[0x1f00002], 0);
    EXPECT_EQ(run("z2,81f00000,4").reply, "OK");
    EXPECT_EQ(zolvGdbTarget.watchCount, 0u);
}

TEST_F(GdbCommands, ResumesAndEndingsAreActions) {
    struct Case { const char* packet; GdbAction action; bool replies; const char* reply; };
    // With several vCont actions the first one decides: "vCont;s:1;c" steps.
    const Case cases[] = {
        {"c", GdbAction::Continue, false, ""},
        {"s", GdbAction::Step, false, ""},
        {"C05", GdbAction::Continue, false, ""},
        {"vCont;c", GdbAction::Continue, false, ""},
        {"vCont;s:1;c", GdbAction::Step, false, ""},
        {"vCont;S05:p1.1", GdbAction::Step, false, ""},
        {"vCont?", GdbAction::None, true, "vCont;c;C;s;S;t"},
        {"D;1", GdbAction::Detach, true, "OK"},
        {"k", GdbAction::Kill, false, ""},
        {"vKill;1", GdbAction::Kill, true, "OK"},
        {"qAttached:1", GdbAction::None, true, "0"},
        {"qfThreadInfo", GdbAction::None, true, "m1"},
        {"qC", GdbAction::None, true, "QC1"},
    };
    for (const Case& c : cases) {
        const Answer a = run(c.packet);
        EXPECT_EQ(a.action, c.action) << c.packet;
        EXPECT_EQ(a.replies, c.replies) << c.packet;
        EXPECT_EQ(a.reply, c.reply) << c.packet;
    }
    EXPECT_EQ(run("c100040").action, GdbAction::Continue);
    EXPECT_EQ(MipsCpu.pc, 0x00100040u);
    // The size is in hex, so 4000 means 16384 bytes.
    EXPECT_NE(run("qSupported:multiprocess+;xmlRegisters=i386").reply.find("PacketSize=4000"), std::string::npos);
    EXPECT_FALSE(zolvGdbTarget.noAck);
    EXPECT_EQ(run("QStartNoAckMode").reply, "OK");
    EXPECT_TRUE(zolvGdbTarget.noAck);
}

TEST_F(GdbCommands, TheTargetDescriptionIsReadInPieces) {
    const std::string& xml = ZolvGdbTargetXml();
    std::string whole;
    size_t offset = 0;
    // The bound ends the test if the stub never marks a piece as the last.
    for (int pieces = 0; pieces < 1000; ++pieces) {
        char packet[64];
        snprintf(packet, sizeof packet, "qXfer:features:read:target.xml:%zx,40", offset);
        const Answer a = run(packet);
        // Guards the substr(1) below, which throws on an empty string.
        ASSERT_FALSE(a.reply.empty());
        const std::string piece = a.reply.substr(1);
        whole += piece;
        offset += piece.size();
        // The first character is a marker, not data: 'm' says more follows, 'l' that this was the
        // last piece. Only the last may be shorter than the 0x40 bytes asked for.
        if (a.reply[0] == 'l') break;
        ASSERT_EQ(a.reply[0], 'm');
        ASSERT_EQ(piece.size(), 0x40u);
    }
    EXPECT_EQ(whole, xml);
    EXPECT_NE(xml.find("<architecture>mips:5900</architecture>"), std::string::npos);
    EXPECT_NE(xml.find("name=\"f31\" bitsize=\"32\""), std::string::npos);
    EXPECT_EQ(run("qXfer:features:read:target.xml:ffffff,10").reply, "l");
}

TEST(GdbStops, EachPauseHasItsSignal) {
    struct Case { PauseKind kind; uint32_t word; uint8_t signal; };
    // The two Trap rows differ only in the code field, from bit 6 up: 0x1F4 >> 6 is 7 and 0x34 >>
    // 6 is 0. The kind alone therefore does not settle the signal.
    const Case cases[] = {
        {PauseKind::None, 0, GDB_SIGINT},
        {PauseKind::PauseStub, 0x4A000000, GDB_SIGILL},
        {PauseKind::UnassignedInstruction, 0x4C000000, GDB_SIGILL},
        {PauseKind::Trap, 0x00A001F4, GDB_SIGFPE},   // teq a1,zero,7: the division check
        {PauseKind::Trap, 0x00A00034, GDB_SIGTRAP},  // teq a1,zero
        {PauseKind::Breakpoint, 0x0000000D, GDB_SIGTRAP},
        {PauseKind::RefusedAccess, 0xAC000010, GDB_SIGSEGV},
        {PauseKind::OutsideProgram, 0, GDB_SIGSEGV},
        {PauseKind::KernelCall, 0x0000000C, GDB_SIGSYS},
        {PauseKind::Other, 0, GDB_SIGABRT},
    };
    for (const Case& c : cases) {
        MipsCpuClearPause();
        MipsPause.kind = c.kind;
        MipsPause.word = c.word;
        EXPECT_EQ(ZolvGdbSignalOfPause(), c.signal) << int(c.kind);
    }
    MipsCpuClearPause();
    // This test runs without the fixture, so it has to put pc back itself.
    const uint64_t pc = MipsCpu.pc;
    MipsCpu.pc = 0x00100040;
    // The watch address is written as a plain number, but pc (register 25) as little-endian bytes:
    // 0x00100040 becomes 40001000 and a zero upper half.
    EXPECT_EQ(ZolvGdbStopReply(GDB_SIGTRAP, true, 0x81f00000), "T05watch:81f00000;25:4000100000000000;thread:1;");
    MipsCpu.pc = pc;
}
