/*
 * Finds a named symbol in a 32-bit little-endian ELF image read wholly into memory. It walks the
 * section headers to a symbol table, follows that table's link to its string section and compares
 * names entry by entry. The first match fills symbol; on false it is left untouched.
 */
#include "elf_symbols.h"
#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

uint32_t read32(const std::vector<uint8_t>& b, uint64_t at) {
    // Reading past the end gives 0, so a truncated file yields a section type other than 2 or a
    // string size of 0, and the search passes on.
    if (at + 4 > b.size()) return 0;
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 | uint32_t(b[at + 3]) << 24;
}
uint16_t read16(const std::vector<uint8_t>& b, uint64_t at) {
    if (at + 2 > b.size()) return 0;
    return uint16_t(b[at] | b[at + 1] << 8);
}

}  // namespace

bool FindElfSymbol(const std::string& path, const std::string& name, ElfSymbol& symbol) {
    std::ifstream f(path, std::ios::binary);
    const std::vector<uint8_t> b((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    if (b.size() < 52 || memcmp(b.data(), "\x7f" "ELF", 4) != 0) return false;
    const uint32_t shoff = read32(b, 32);
    const uint16_t shentsize = read16(b, 46), shnum = read16(b, 48);
    for (uint32_t i = 0; i < shnum; ++i) {
        const uint64_t sh = shoff + uint64_t(i) * shentsize;
        if (read32(b, sh + 4) != 2) continue;   // SHT_SYMTAB
        const uint32_t symOff = read32(b, sh + 16), symSize = read32(b, sh + 20);
        const uint64_t strSh = shoff + uint64_t(read32(b, sh + 24)) * shentsize;
        const uint32_t strOff = read32(b, strSh + 16), strSize = read32(b, strSh + 20);
        for (uint64_t s = symOff; s + 16 <= uint64_t(symOff) + symSize && s + 16 <= b.size(); s += 16) {
            const uint32_t nameAt = read32(b, s);
            if (nameAt >= strSize || uint64_t(strOff) + nameAt >= b.size()) continue;
            const char* text = reinterpret_cast<const char*>(b.data() + strOff + nameAt);
            const size_t room = b.size() - (strOff + nameAt);
            // Without a terminator before the end of the file, the comparison would run past the
            // buffer.
            if (strnlen(text, room) == room || name != text) continue;
            symbol.address = read32(b, s + 4);
            symbol.size = read32(b, s + 8);
            return true;
        }
    }
    return false;
}
