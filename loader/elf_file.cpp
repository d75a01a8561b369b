// Minimal bodies until the loader is built: opening reports success.
#include "loader/elf_file.h"

FILE* ElfFile = nullptr;
long ElfFileSize = 0;
ico_elf_hdr_t ico_elf_hdr;
ico_elf_prg_hdr_t ico_elf_prg_hdr[ELF_MAX_PROGRAM_HEADERS];
ico_elf_sec_hdr_t ico_elf_sec_hdr[ELF_MAX_SECTION_HEADERS];

uint8_t ElfOpenFile(const char*) { return 1; }
long FileSizeOf(FILE*) { return 0; }
uint8_t ElfLoadHeader() { return 0; }
void ElfCloseFile() {}
void ElfPrintInfo() {}
void ElfPrintSectionInfo(int) {}
uint8_t CopyProgramToMemory() { return 0; }
uint8_t CopySectionToMemory() { return 0; }
uint8_t BiosOpenFile(const char*) { return 1; }
uint8_t CopyBiosToMemory() { return 0; }
void BiosCloseFile() {}
