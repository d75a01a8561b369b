// Reading the executable's headers and copying its segments and sections into
// main RAM; the (unused) BIOS image loader.
#pragma once
#include <cstdint>
#include <cstdio>
#include <vector>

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

extern FILE* ElfFile;
extern long ElfFileSize;
// The whole file as ElfLoadHeader read it, which the copies take their bytes
// from; released by ElfCloseFile.
extern std::vector<uint8_t> ElfFileBytes;
extern ico_elf_hdr_t ico_elf_hdr;
// The entries of the two tables that ElfLoadHeader read whole, as many as
// the file holds; the copies and the dumps go no further.
extern std::vector<ico_elf_prg_hdr_t> ico_elf_prg_hdr;
extern std::vector<ico_elf_sec_hdr_t> ico_elf_sec_hdr;
extern FILE* BiosFile;

// fopen for reading in binary mode that also refuses a directory (errno
// EISDIR), shared by the executable and the BIOS image.
FILE* LoaderOpenFile(const char* path);
uint8_t ElfOpenFile(const char* path);
long FileSizeOf(FILE* stream);
// Reads the open file whole and its headers through ElfReadImage. Returns
// the number of headers the file ends before (the file header counts one),
// or 1 for a file refused for another reason (not a MIPS executable, no code
// to run, too large), saturated at 255; 0 when the file can be loaded.
uint8_t ElfLoadHeader();
void ElfCloseFile();
void ElfPrintInfo();
void ElfPrintSectionInfo(int index);

// The copies return their error count (bytes missing from the file, skipped
// segments and sections), saturated at 255; 0 means everything was copied.
// Only loadable segments are copied, each recorded as a program range of the
// CPU record, however many there are.
uint8_t CopyProgramToMemory();
uint8_t CopySectionToMemory();
uint8_t BiosOpenFile(const char* path);
// Returns 1 when the image was longer than the BIOS area, else 0.
uint8_t CopyBiosToMemory();
void BiosCloseFile();
