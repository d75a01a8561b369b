// Reading the executable's headers and copying its segments and sections into
// main RAM; the (unused) BIOS image loader.
#pragma once
#include <cstdint>
#include <cstdio>

struct ico_elf_hdr_t {
    uint8_t e_ident[16];
    uint16_t e_type;
    uint16_t e_machine;
    uint32_t e_version;
    uint32_t e_entry;
    uint32_t e_phoff;
    uint32_t e_shoff;
    uint32_t e_flags;
    uint16_t e_ehsize;
    uint16_t e_phentsize;
    uint16_t e_phnum;
    uint16_t e_shentsize;
    uint16_t e_shnum;
    uint16_t e_shstrndx;
};

struct ico_elf_prg_hdr_t {
    uint32_t p_type;
    uint32_t p_offset;
    uint32_t p_vaddr;
    uint32_t p_paddr;
    uint32_t p_filesz;
    uint32_t p_memsz;
    uint32_t p_flags;
    uint32_t p_align;
};

struct ico_elf_sec_hdr_t {
    uint32_t sh_name;
    uint32_t sh_type;
    uint32_t sh_flags;
    uint32_t sh_addr;
    uint32_t sh_offset;
    uint32_t sh_size;
    uint32_t sh_link;
    uint32_t sh_info;
    uint32_t sh_addralign;
    uint32_t sh_entsize;
};

constexpr int ELF_MAX_PROGRAM_HEADERS = 30;
constexpr int ELF_MAX_SECTION_HEADERS = 30;

extern FILE* ElfFile;
extern long ElfFileSize;
extern ico_elf_hdr_t ico_elf_hdr;
extern ico_elf_prg_hdr_t ico_elf_prg_hdr[ELF_MAX_PROGRAM_HEADERS];
extern ico_elf_sec_hdr_t ico_elf_sec_hdr[ELF_MAX_SECTION_HEADERS];
// Entries of the two tables that ElfLoadHeader filled (at most 30 each, even
// when the file announces more); the copies and the dumps go no further.
extern uint16_t ElfProgramHeaderCount;
extern uint16_t ElfSectionHeaderCount;
extern FILE* BiosFile;

// fopen for reading in binary mode that also refuses a directory (errno
// EISDIR), shared by the executable and the BIOS image.
FILE* LoaderOpenFile(const char* path);
uint8_t ElfOpenFile(const char* path);
long FileSizeOf(FILE* stream);
// Returns the number of failed reads plus one for each table that had more
// entries than it can hold; 0 when everything was read.
uint8_t ElfLoadHeader();
void ElfCloseFile();
void ElfPrintInfo();
void ElfPrintSectionInfo(int index);

// The copies return their error count (failed byte reads, skipped segments
// and sections), saturated at 255; 0 means everything was copied.
uint8_t CopyProgramToMemory();
uint8_t CopySectionToMemory();
uint8_t BiosOpenFile(const char* path);
// Returns 1 when the image was longer than the BIOS area, else 0.
uint8_t CopyBiosToMemory();
void BiosCloseFile();
