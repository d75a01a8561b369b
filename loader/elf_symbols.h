// The function symbols of an executable's symbol table, for naming guest
// code by function and offset (the perf map of translated blocks).
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct ElfFunctionSymbol {
    uint32_t address;
    uint32_t size;      // 0: unknown, it reaches the next symbol
    std::string name;
};

// The function symbols (type FUNC, with an address) of every symbol table of
// `image`, sorted by address; empty when the image holds none or is not an
// executable ElfReadImage accepts. Every offset is tested against the image.
std::vector<ElfFunctionSymbol> ElfFunctionSymbols(const uint8_t* image, size_t size);

// The symbol whose code holds `address`: the last one at or below it, unless
// that one's size ends before `address`. Null when none does.
const ElfFunctionSymbol* ElfSymbolAt(const std::vector<ElfFunctionSymbol>& symbols, uint32_t address);
