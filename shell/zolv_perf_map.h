// The perf map (--perf-map, "General:PerfMap"): /tmp/perf-PID.map, where
// `perf report` finds names for code no file holds. Each block the
// recompiler adds gets a line: host start and length in hexadecimal, and a
// name made of the guest pc and, where the executable has a symbol table,
// the guest function and the offset in it:
//   7f12a4001000 1c0 zolv:00100420 main+0x40
#pragma once
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>
#include "loader/elf_symbols.h"

// /tmp/perf-<this process's id>.map, the name perf looks for.
std::string ZolvPerfMapPath();

// Reads the function symbols of `elfPath` (none when it has no table),
// creates `mapPath` and has the recompiler report every block it adds from
// now on. False, said on standard error, when the map cannot be created.
bool ZolvPerfMapStart(const char* elfPath, const std::string& mapPath);

// Stops reporting and closes the map; also run at exit.
void ZolvPerfMapStop();

// One line of the map, as the blocks get theirs.
void ZolvPerfMapWriteLine(FILE* out, const std::vector<ElfFunctionSymbol>& symbols, uint64_t guestPc,
                          const uint8_t* host, uint64_t length);
