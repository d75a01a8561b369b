// An ELF file read whole into memory and its headers walked with every
// offset and size tested against the image: the one reader of executables,
// for the loader and for the code check, safe on any file. Also the choice
// of the segment the interpreter decodes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>
#include "loader/elf_file.h"

constexpr uint32_t ELF_PT_LOAD = 1;
constexpr uint32_t ELF_PF_X = 0x1;
constexpr uint32_t ELF_SHF_ALLOC = 0x2;
constexpr uint32_t ELF_SHF_EXECINSTR = 0x4;
constexpr uint32_t ELF_SHT_NULL = 0;
constexpr uint32_t ELF_SHT_NOBITS = 8;
constexpr uint16_t ELF_ET_EXEC = 2;
constexpr uint16_t ELF_EM_MIPS = 8;

// The index of the segment holding the program's code: the loadable,
// executable one whose addresses hold the entry point, else the first
// loadable, executable one; -1 when there is none.
int ElfCodeSegment(const ico_elf_prg_hdr_t* segments, size_t count, uint32_t entry);

struct ElfImage {
    ico_elf_hdr_t header;                      // zero when the file is shorter than one
    std::vector<ico_elf_prg_hdr_t> segments;   // the program headers the file holds whole
    std::vector<ico_elf_sec_hdr_t> sections;   // the same of the section headers; empty when none
    bool headerRead;       // the file holds a whole file header
    bool tablesRead;       // ... naming a MIPS executable, so its two tables were walked
    uint32_t segmentsCut;  // announced program headers the file ends before
    uint32_t sectionsCut;  // announced section headers the file ends before
};

// Largest file read as an image; guest programs fit in 32 MB of RAM anyway.
constexpr long ELF_IMAGE_MAX_FILE = 64L * 1024 * 1024;

// 1 when `image` is a 32-bit little-endian MIPS ELF executable whose header
// tables lie whole inside it and that has a loadable, executable segment; 0
// with the reason in `error` otherwise. Either way `out` holds what could be
// read: the header once the file holds one, the whole entries of the tables
// once the header names a MIPS executable.
uint8_t ElfReadImage(const uint8_t* image, size_t size, ElfImage* out, char* error, size_t errorSize);

// Reads `stream` whole from its start (at most ELF_IMAGE_MAX_FILE bytes);
// 0 with the reason in `error` when it cannot.
uint8_t ElfReadStreamBytes(FILE* stream, std::vector<uint8_t>* bytes, char* error, size_t errorSize);
// The same for the file at `path`.
uint8_t ElfReadFileBytes(const char* path, std::vector<uint8_t>* bytes, char* error, size_t errorSize);
