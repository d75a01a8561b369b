// Function symbols read from the symbol tables of an ELF image.
#include "loader/elf_symbols.h"
#include <algorithm>
#include <cstring>
#include "loader/elf_image.h"

namespace {

// Collects named functions from an executable's symbol tables and finds the one covering a given
// address. ElfFunctionSymbols lets ElfReadImage validate the image, pairs each symbol table with
// its string table, filters the entries and sorts them. ElfSymbolAt does a binary search on that
// order, so it needs the list sorted by address.
constexpr uint32_t kSymtab = 2;       // SHT_SYMTAB
constexpr uint32_t kSymbolSize = 16;  // Elf32_Sym
constexpr uint8_t kFunc = 2;          // STT_FUNC

uint32_t read32(const uint8_t* p) {
    return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

bool inside(size_t size, uint64_t offset, uint64_t length) { return offset <= size && length <= size - offset; }

}  // namespace

std::vector<ElfFunctionSymbol> ElfFunctionSymbols(const uint8_t* image, size_t size) {
    std::vector<ElfFunctionSymbol> out;
    ElfImage elf;
    char error[128];
    if (!ElfReadImage(image, size, &elf, error, sizeof error)) return out;
    for (const ico_elf_sec_hdr_t& s : elf.sections) {
        // For a symbol table, sh_link is the section index of its string table.
        if (s.sh_type != kSymtab || s.sh_link >= elf.sections.size()) continue;
        const ico_elf_sec_hdr_t& strings = elf.sections[s.sh_link];
        if (!inside(size, s.sh_offset, s.sh_size) || !inside(size, strings.sh_offset, strings.sh_size)) continue;
        const char* text = reinterpret_cast<const char*>(image + strings.sh_offset);
        // A trailing partial entry is ignored: 40 bytes hold two symbols.
        for (uint32_t at = 0; at + kSymbolSize <= s.sh_size; at += kSymbolSize) {
            const uint8_t* sym = image + s.sh_offset + at;
            const uint32_t nameAt = read32(sym), address = read32(sym + 4), length = read32(sym + 8);
            // The low four bits of byte 12 are the type and the high four the binding, so 0x02
            // (local) and 0x12 (global) both pass.
            if ((sym[12] & 0xF) != kFunc || address == 0 || nameAt >= strings.sh_size) continue;
            const size_t room = strings.sh_size - nameAt;
            const size_t n = strnlen(text + nameAt, room);
            // Reaching the end of the string table means the name has no terminator, so the symbol
            // is dropped like an unnamed one.
            if (n == 0 || n == room) continue;
            out.push_back(ElfFunctionSymbol{address, length, std::string(text + nameAt, n)});
        }
    }
    std::sort(out.begin(), out.end(), [](const ElfFunctionSymbol& a, const ElfFunctionSymbol& b) {
        // Names break ties, giving symbols at one address a fixed order; the lookup then returns
        // the last of them.
        return a.address != b.address ? a.address < b.address : a.name < b.name;
    });
    return out;
}

const ElfFunctionSymbol* ElfSymbolAt(const std::vector<ElfFunctionSymbol>& symbols, uint32_t address) {
    auto it = std::upper_bound(symbols.begin(), symbols.end(), address,
                               [](uint32_t a, const ElfFunctionSymbol& s) { return a < s.address; });
    if (it == symbols.begin()) return nullptr;
    const ElfFunctionSymbol& s = *--it;
    // The subtraction cannot wrap, as the search ensures s.address <= address. A symbol at 0x1000
    // of size 0x20 holds 0x101F but not 0x1020.
    if (s.size != 0 && address - s.address >= s.size) return nullptr;
    // Points into the caller's vector, so it is valid only while that vector is unchanged.
    return &s;
}
