// Reading guest memory from outside the guest (memory dumps, the word at pc):
// addresses are located as the interpreter's loads locate them, without the
// messages, pauses and side effects of a real load.
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>

// The byte a load at `address` would read, if it reads memory that exists.
bool ZolvReadGuestByte(uint32_t address, uint8_t& value);

// Whether all `length` bytes from `address` (wrapping at 4 GB, as the loads'
// addresses do) can be read; if not, `why` names the first byte that cannot
// and the reason. Works a block at a time, whatever the length.
bool ZolvCheckGuestRange(uint32_t address, uint32_t length, std::string& why);

// Writes the `length` bytes from `address` to `out`, a block at a time; the
// range must have passed ZolvCheckGuestRange. False when a write fails.
bool ZolvWriteGuestRange(uint32_t address, uint32_t length, FILE* out);
