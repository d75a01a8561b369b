// Framing, checksums, escapes and hexadecimal fields of the remote protocol.
#include "shell/zolv_gdb_packet.h"

namespace {

// Turns the debugger's byte stream into commands and replies back into bytes. GdbReadInput walks a
// state machine whose whole memory is the reader passed in, so a packet cut between two reads
// resumes where it stopped, and a zeroed state means "between packets". GdbFramePacket does the
// reverse for outgoing payloads. The hexadecimal helpers work on the fields inside a payload and
// keep no state.
enum : uint8_t { kIdle = 0, kPayload, kEscaped, kSum1, kSum2 };

int hexDigit(uint8_t c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

const char kDigits[] = "0123456789abcdef";

// Bytes that do not fit are dropped but flagged, so parsing still reaches '#' and the checksum,
// and the stream stays in step.
void keep(GdbPacketReader& r, uint8_t byte) {
    if (r.length < GDB_PACKET_MAX) r.payload[r.length++] = byte;
    else r.overflow = true;
}

}  // namespace

// Stops at the first complete input, so the caller must call again with the bytes after the
// returned count. For "+$g#67" the first call returns 1 with Ack, the second 5 with payload "g",
// whose checksum is 0x67.
size_t GdbReadInput(GdbPacketReader& r, const uint8_t* data, size_t size, GdbInput& input) {
    input = GdbInput{};
    for (size_t i = 0; i < size; ++i) {
        const uint8_t c = data[i];
        switch (r.state) {
        case kIdle:
            if (c == '$') {
                r.state = kPayload;
                r.sum = 0;
                r.length = 0;
                r.overflow = false;
            } else if (c == 0x03) {
                input.kind = GdbInputKind::Interrupt;
                return i + 1;
            } else if (c == '+') {
                input.kind = GdbInputKind::Ack;
                return i + 1;
            } else if (c == '-') {
                input.kind = GdbInputKind::Nak;
                return i + 1;
            }
            break;
        case kPayload:
            if (c == '#') {
                r.state = kSum1;
                break;
            }
            // A '$' inside a payload means the packet before was cut off:
            // start again with this one.
            if (c == '$') {
                r.sum = 0;
                r.length = 0;
                r.overflow = false;
                break;
            }
            // The sum covers bytes as sent, modulo 256, so '}' and the byte after it count before
            // unescaping.
            r.sum = uint8_t(r.sum + c);
            if (c == '}') r.state = kEscaped;
            else keep(r, c);
            break;
        case kEscaped:
            r.sum = uint8_t(r.sum + c);
            // Whatever follows '}' is data: '}' then 0x03 gives 0x23, a literal '#', without
            // ending the payload.
            keep(r, uint8_t(c ^ 0x20));
            r.state = kPayload;
            break;
        case kSum1:
        case kSum2: {
            const int d = hexDigit(c);
            if (d < 0) {
                // Not a checksum: the packet is damaged.
                r.state = kIdle;
                input.kind = r.overflow ? GdbInputKind::Overflow : GdbInputKind::BadPacket;
                return i + 1;
            }
            if (r.state == kSum1) {
                r.given = uint8_t(d << 4);
                r.state = kSum2;
                break;
            }
            r.given = uint8_t(r.given | d);
            r.state = kIdle;
            // Overflow is tested before the checksum, so an overlong packet is reported as such
            // even when its sum is wrong.
            if (r.overflow) input.kind = GdbInputKind::Overflow;
            else if (r.given != r.sum) input.kind = GdbInputKind::BadPacket;
            else {
                input.kind = GdbInputKind::Packet;
                input.payload = r.payload;
                input.length = r.length;
            }
            return i + 1;
        }
        default:
            r.state = kIdle;
            break;
        }
    }
    return size;
}

void GdbFramePacket(const uint8_t* payload, size_t size, std::string& out) {
    out.push_back('$');
    uint8_t sum = 0;
    for (size_t i = 0; i < size; ++i) {
        uint8_t c = payload[i];
        // '*' is escaped because the protocol reads it in replies as a run-length mark. A '#' goes
        // out as '}' 0x03 and adds 0x7D + 0x03 = 0x80 to the sum.
        if (c == '$' || c == '#' || c == '}' || c == '*') {
            out.push_back('}');
            sum = uint8_t(sum + '}');
            c = uint8_t(c ^ 0x20);
        }
        out.push_back(char(c));
        sum = uint8_t(sum + c);
    }
    out.push_back('#');
    out.push_back(kDigits[sum >> 4]);
    out.push_back(kDigits[sum & 15]);
}

void GdbFramePacket(const std::string& payload, std::string& out) {
    GdbFramePacket(reinterpret_cast<const uint8_t*>(payload.data()), payload.size(), out);
}

// Works on a copy of the pointer, so failure leaves both `p` and `value` alone. On "1f,4" it
// yields 0x1f and leaves `p` on the comma for the caller to check.
bool GdbParseHex(const char*& p, const char* end, uint64_t& value) {
    const char* q = p;
    uint64_t v = 0;
    int digits = 0;
    while (q < end) {
        const int d = hexDigit(uint8_t(*q));
        if (d < 0) break;
        // Sixteen digits fill 64 bits; leading zeros count towards the limit too.
        if (++digits > 16) return false;
        v = (v << 4) | uint64_t(d);
        ++q;
    }
    if (digits == 0) return false;
    value = v;
    p = q;
    return true;
}

// The caller must make sure 2 x count characters exist. On a bad digit, `out` may already hold the
// bytes before it.
bool GdbDecodeHex(const char* p, size_t count, uint8_t* out) {
    for (size_t i = 0; i < count; ++i) {
        const int hi = hexDigit(uint8_t(p[2 * i])), lo = hexDigit(uint8_t(p[2 * i + 1]));
        if (hi < 0 || lo < 0) return false;
        out[i] = uint8_t(hi << 4 | lo);
    }
    return true;
}

void GdbAppendHex(std::string& out, const uint8_t* bytes, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        out.push_back(kDigits[bytes[i] >> 4]);
        out.push_back(kDigits[bytes[i] & 15]);
    }
}

// 0x1234 in 4 bytes becomes "34120000". `bytes` must not exceed 8, or the shift would pass the
// width of `value`.
void GdbAppendHexLE(std::string& out, uint64_t value, size_t bytes) {
    for (size_t i = 0; i < bytes; ++i) {
        const uint8_t b = uint8_t(value >> (8 * i));
        out.push_back(kDigits[b >> 4]);
        out.push_back(kDigits[b & 15]);
    }
}

bool GdbDecodeHexLE(const char* p, size_t bytes, uint64_t& value) {
    uint8_t raw[8];
    // The size test comes first because it guards `raw` against being overrun.
    if (bytes > 8 || !GdbDecodeHex(p, bytes, raw)) return false;
    uint64_t v = 0;
    for (size_t i = 0; i < bytes; ++i) v |= uint64_t(raw[i]) << (8 * i);
    value = v;
    return true;
}
