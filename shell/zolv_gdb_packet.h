// The debugger's wire format, as pure functions over bytes: the framing of
// the remote serial protocol ($payload#checksum, escapes, the interrupt byte,
// acknowledgements) and the hexadecimal fields inside payloads. Nothing here
// touches a socket or the guest, so every case can be fed from a test or a
// fuzzer.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

// The largest payload the stub accepts, after unescaping; advertised to the
// client as PacketSize, so a well-behaved one never sends more.
constexpr size_t GDB_PACKET_MAX = 0x4000;

enum class GdbInputKind : uint8_t {
    None,        // every byte given was consumed, nothing is complete yet
    Packet,      // a payload whose checksum matched
    BadPacket,   // a payload whose checksum did not match (answered with '-')
    Overflow,    // a payload longer than GDB_PACKET_MAX (the session ends)
    Interrupt,   // the 0x03 byte outside a packet
    Ack,         // '+'
    Nak,         // '-': the last packet must be sent again
};

// The reader's state between calls: bytes may arrive split anywhere.
struct GdbPacketReader {
    uint8_t state = 0;       // 0 between packets, 1 payload, 2 after '}', 3 and 4 the checksum digits
    uint8_t sum = 0;         // of the payload's bytes as sent
    uint8_t given = 0;       // the checksum the packet carries
    bool overflow = false;   // the payload outgrew the buffer; kept reading to its end
    size_t length = 0;
    uint8_t payload[GDB_PACKET_MAX];
};

struct GdbInput {
    GdbInputKind kind = GdbInputKind::None;
    const uint8_t* payload = nullptr;   // Packet: the unescaped payload, valid until the next call
    size_t length = 0;
};

// Consumes bytes of data[0..size) up to and including the one that completes
// an input, which `input` then describes; returns the count consumed. Bytes
// between packets other than '$', '+', '-' and 0x03 are skipped.
size_t GdbReadInput(GdbPacketReader& reader, const uint8_t* data, size_t size, GdbInput& input);

// "$payload#xx" with '$', '#', '}' and '*' escaped, appended to `out`.
void GdbFramePacket(const uint8_t* payload, size_t size, std::string& out);
void GdbFramePacket(const std::string& payload, std::string& out);

// A hexadecimal number of 1 to 16 digits at `p`, which moves past it. False
// (and `p` unmoved) when no digit is there or there are more than 16.
bool GdbParseHex(const char*& p, const char* end, uint64_t& value);

// `count` bytes from 2 x count hexadecimal digits at `p`; false on any other
// character.
bool GdbDecodeHex(const char* p, size_t count, uint8_t* out);

// Two lower-case digits per byte.
void GdbAppendHex(std::string& out, const uint8_t* bytes, size_t count);

// The low `bytes` bytes of `value`, least significant first, as digits (how
// the 'g' and 'p' packets carry a little-endian target's registers).
void GdbAppendHexLE(std::string& out, uint64_t value, size_t bytes);

// A value of `bytes` bytes sent least significant first; false on a bad digit.
bool GdbDecodeHexLE(const char* p, size_t bytes, uint64_t& value);
