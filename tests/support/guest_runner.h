// Running a guest ELF as the emulator does: loaded by the real loader into
// fresh guest memory, the CPU reset as start-up resets it, pre-decoded, then
// stepped in batches of 1000 like the run procedure.
#pragma once
#include <cstdint>

// Loads `path`; 1 when the file opened, main RAM exists and the loader
// counted no error.
uint8_t GuestLoad(const char* path);

// Runs batches of 1000 instructions until the CPU pauses (runMode 1) or at
// least `limit` instructions have run; returns the instructions executed.
uint64_t GuestRun(uint64_t limit);

// Releases what GuestLoad took (memory, decoded table, file).
void GuestUnload();

// Address and size of a symbol of the file's symbol table; 1 when found.
uint8_t GuestSymbol(const char* path, const char* name, uint32_t* address, uint32_t* size);
