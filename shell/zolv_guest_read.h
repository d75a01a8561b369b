// Reading guest memory from outside the guest (memory dumps, the word at pc):
// addresses are decoded as the interpreter's loads decode them, without the
// messages, pauses and side effects of a real load.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

enum class GuestLoadArea : uint8_t { MainRam, SpecialArea, GSRegisters, Bios, Unmapped };

struct GuestLoadTarget {
    GuestLoadArea area;
    uint32_t offset;      // into the area's block (main RAM, special area, BIOS)
};

// Where a load of the byte at `address` lands.
GuestLoadTarget ZolvLocateGuestLoad(uint32_t address);

// The byte a load at `address` would read, if it reads memory that exists.
bool ZolvReadGuestByte(uint32_t address, uint8_t& value);

// All `length` bytes from `address`, or none: on refusal `why` names the first
// byte that cannot be read and the reason, and `bytes` is left empty.
bool ZolvReadGuestRange(uint32_t address, uint32_t length, std::vector<uint8_t>& bytes,
                        std::string& why);
