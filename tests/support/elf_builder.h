// Small ELF32 files for the MIPS core written byte by byte, for tests that
// hand the loader damaged or unusual executables.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

using Bytes = std::vector<uint8_t>;

// Loadable and readable, writable, executable unless the type and flags say
// otherwise.
struct Segment { uint32_t offset, paddr, filesz, type = 1, flags = 7; };
// Sections are loaded at run time (SHF_ALLOC) unless the flags say otherwise.
struct Section { uint32_t type, addr, offset, size, flags = 2; };

// Everything the headers point at lives from this file offset on.
constexpr uint32_t PAYLOAD_AT = 0x1000;

inline void put16(Bytes& b, size_t at, uint32_t v) {
    if (b.size() < at + 2) b.resize(at + 2);
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
}
inline void put32(Bytes& b, size_t at, uint32_t v) {
    put16(b, at, v & 0xFFFF);
    put16(b, at + 2, v >> 16);
}

struct ElfSpec {
    uint32_t entry = 0x00100008;
    std::vector<Segment> segments;
    std::vector<Section> sections;
    Bytes payload;                 // placed at PAYLOAD_AT
    int phnum = -1, shnum = -1;    // announced counts; -1 = the table sizes
};

// Program headers follow the file header, section headers follow them.
inline Bytes buildElf(const ElfSpec& s) {
    Bytes b(52, 0);
    const uint8_t ident[] = {0x7F, 'E', 'L', 'F', 1, 1, 1};
    for (size_t i = 0; i < sizeof ident; ++i) b[i] = ident[i];
    const uint32_t phoff = 52, shoff = phoff + 32 * uint32_t(s.segments.size());
    put16(b, 16, 2);        // executable
    put16(b, 18, 8);        // MIPS
    put32(b, 20, 1);
    put32(b, 24, s.entry);
    put32(b, 28, phoff);
    put32(b, 32, shoff);
    put16(b, 40, 52);
    put16(b, 42, 32);
    put16(b, 44, s.phnum >= 0 ? uint32_t(s.phnum) : uint32_t(s.segments.size()));
    put16(b, 46, 40);
    put16(b, 48, s.shnum >= 0 ? uint32_t(s.shnum) : uint32_t(s.sections.size()));
    for (size_t i = 0; i < s.segments.size(); ++i) {
        const size_t at = phoff + 32 * i;
        put32(b, at + 0, s.segments[i].type);
        put32(b, at + 4, s.segments[i].offset);
        put32(b, at + 8, s.segments[i].paddr);
        put32(b, at + 12, s.segments[i].paddr);
        put32(b, at + 16, s.segments[i].filesz);
        put32(b, at + 20, s.segments[i].filesz);
        put32(b, at + 24, s.segments[i].flags);
        put32(b, at + 28, 16);
    }
    for (size_t i = 0; i < s.sections.size(); ++i) {
        const size_t at = shoff + 40 * i;
        put32(b, at + 36, 0);   // sizes the record
        put32(b, at + 4, s.sections[i].type);
        put32(b, at + 8, s.sections[i].flags);
        put32(b, at + 12, s.sections[i].addr);
        put32(b, at + 16, s.sections[i].offset);
        put32(b, at + 20, s.sections[i].size);
    }
    if (!s.payload.empty()) {
        if (b.size() < PAYLOAD_AT) b.resize(PAYLOAD_AT);
        b.insert(b.end(), s.payload.begin(), s.payload.end());
    }
    return b;
}
