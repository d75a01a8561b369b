// Symbol addresses of a guest ELF file, read from its symbol table, so that
// the tests find result blocks and marked words where the linker put them.
#pragma once
#include <cstdint>
#include <string>

struct ElfSymbol {
    uint32_t address;
    uint32_t size;
};

// False when the file or the symbol is missing.
bool FindElfSymbol(const std::string& path, const std::string& name, ElfSymbol& symbol);
