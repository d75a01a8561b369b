// An ELF file read whole into memory and its headers walked with every
// offset and size tested against the image (for the code check, which must
// be safe on any file), and the choice of the segment the interpreter decodes,
// shared with the loader.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>
#include "loader/elf_file.h"

constexpr uint32_t ELF_PT_LOAD = 1;
constexpr uint32_t ELF_PF_X = 0x1;
constexpr uint32_t ELF_SHF_ALLOC = 0x2;
constexpr uint32_t ELF_SHF_EXECINSTR = 0x4;
constexpr uint32_t ELF_SHT_NULL = 0;
constexpr uint32_t ELF_SHT_NOBITS = 8;

// The index of the segment holding the program's code: the loadable,
// executable one whose addresses hold the entry point, else the first
// loadable, executable one; -1 when there is none.
int ElfCodeSegment(const ico_elf_prg_hdr_t* segments, size_t count, uint32_t entry);

struct ElfImage {
    ico_elf_hdr_t header;
    std::vector<ico_elf_prg_hdr_t> segments;
    std::vector<ico_elf_sec_hdr_t> sections;   // empty when the file has none
};

// Largest file read as an image; guest programs fit in 32 MB of RAM anyway.
constexpr long ELF_IMAGE_MAX_FILE = 64L * 1024 * 1024;

// 1 when `image` is a 32-bit little-endian ELF file whose header tables lie
// inside it; 0 with the reason in `error` otherwise.
uint8_t ElfReadImage(const uint8_t* image, size_t size, ElfImage* out, char* error, size_t errorSize);

// Reads the file at `path` whole (at most ELF_IMAGE_MAX_FILE bytes); 0 with
// the reason in `error` when it cannot.
uint8_t ElfReadFileBytes(const char* path, std::vector<uint8_t>* bytes, char* error, size_t errorSize);
