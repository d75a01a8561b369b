// Small ELF32 files written byte by byte, and the loader run over them with
// what it printed.
#pragma once
#include <gtest/gtest.h>
#include <cstdint>
#include <string>
#include <vector>
#include "loader/elf_file.h"
#include "memory/r5900_memory.h"
#include "support/capture.h"

using Bytes = std::vector<uint8_t>;
using Lines = std::vector<std::string>;

struct Segment { uint32_t offset, paddr, filesz; };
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
        put32(b, at + 0, 1);    // loadable
        put32(b, at + 4, s.segments[i].offset);
        put32(b, at + 8, s.segments[i].paddr);
        put32(b, at + 12, s.segments[i].paddr);
        put32(b, at + 16, s.segments[i].filesz);
        put32(b, at + 20, s.segments[i].filesz);
        put32(b, at + 24, 7);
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

// A file under the test's temporary directory holding `bytes`.
std::string writeTempFile(const std::string& name, const Bytes& bytes);

class Loader : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens `file`, reads its headers and runs both copies; returns the new
    // log-pane lines and standard output of the whole load.
    struct Printed { Lines pane; std::string out; };
    Printed load(const Bytes& file, bool copies = true);
    Lines newPaneLines();

    uint8_t headerErrors = 0, programErrors = 0, sectionErrors = 0;

private:
    size_t seen = 0;
};
