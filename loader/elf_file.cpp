// The executable's stream and its three header records: opening, measuring,
// reading the headers and closing.
#include "loader/elf_file.h"
#include <algorithm>
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include "cpu/r5900.h"
#include "memory/services.h"

static_assert(sizeof(ico_elf_hdr_t) == 52, "ELF32 file header is 52 bytes");
static_assert(sizeof(ico_elf_prg_hdr_t) == 32, "ELF32 program header is 32 bytes");
static_assert(sizeof(ico_elf_sec_hdr_t) == 40, "ELF32 section header is 40 bytes");

FILE* ElfFile = nullptr;
long ElfFileSize = 0;
ico_elf_hdr_t ico_elf_hdr;
ico_elf_prg_hdr_t ico_elf_prg_hdr[ELF_MAX_PROGRAM_HEADERS];
ico_elf_sec_hdr_t ico_elf_sec_hdr[ELF_MAX_SECTION_HEADERS];
uint16_t ElfProgramHeaderCount = 0;
uint16_t ElfSectionHeaderCount = 0;

FILE* LoaderOpenFile(const char* path) {
    FILE* f = fopen(path, "rb");
    // The C library opens a directory for reading without complaint; every
    // read then fails and its measured size is meaningless.
    struct stat st;
    if (f && fstat(fileno(f), &st) == 0 && S_ISDIR(st.st_mode)) {
        fclose(f);
        errno = EISDIR;
        return nullptr;
    }
    return f;
}

uint8_t ElfOpenFile(const char* path) {
    char line[512];
    if (ElfFile) fclose(ElfFile);
    ElfFile = LoaderOpenFile(path);
    if (!ElfFile) {
        snprintf(line, sizeof line, "File:Error opening :%s: %s", path, strerror(errno));
        Services.log(line);
        return 0;
    }
    ElfFileSize = FileSizeOf(ElfFile);
    snprintf(line, sizeof line, "File:Opening Elf : %s ( size : %5.3f Ko)", path, ElfFileSize / 1024.0);
    Services.log(line);
    return 1;
}

long FileSizeOf(FILE* stream) {
    const long here = ftell(stream);
    fseek(stream, 0, SEEK_END);
    const long size = ftell(stream);
    fseek(stream, here, SEEK_SET);
    return size;
}

// Reads `announced` records of `size` bytes into `table`, stopping at its
// capacity. The table holds only whole records: the first read that fails
// (the file ends there, so every later one would fail too) ends the table,
// the missing records are counted, and a half-read record is cleared.
template <typename Record>
static uint16_t readTable(Record* table, uint16_t announced, uint16_t capacity, const char* what,
                          uint8_t& errors) {
    uint16_t n = announced;
    if (n > capacity) {
        char line[128];
        snprintf(line, sizeof line, "File:Elf has %u %s headers, only the first %u are read", announced,
                 what, capacity);
        Services.log(line);
        ++errors;
        n = capacity;
    }
    for (uint16_t i = 0; i < n; ++i) {
        if (fread(&table[i], sizeof(Record), 1, ElfFile) != 1) {
            memset(&table[i], 0, sizeof(Record));
            errors = uint8_t(errors + (n - i));
            return i;
        }
    }
    return n;
}

uint8_t ElfLoadHeader() {
    uint8_t errors = 0;
    char line[96];
    memset(&ico_elf_hdr, 0, sizeof ico_elf_hdr);
    ElfProgramHeaderCount = ElfSectionHeaderCount = 0;
    if (!ElfFile) {
        Services.log("File:Read Elf Header ERROR");
        return 1;
    }

    fseek(ElfFile, 0, SEEK_SET);
    if (fread(&ico_elf_hdr, sizeof ico_elf_hdr, 1, ElfFile) != 1) {
        errors = 1;
    } else {
        Services.log("File:Read Elf Header ");
        MipsCpu.entryPoint = ico_elf_hdr.e_entry;
    }

    // The lines give the number of headers asked for (up to what a table
    // holds); how many arrived whole shows in the error count.
    fseek(ElfFile, long(ico_elf_hdr.e_phoff), SEEK_SET);
    ElfProgramHeaderCount =
        readTable(ico_elf_prg_hdr, ico_elf_hdr.e_phnum, ELF_MAX_PROGRAM_HEADERS, "program", errors);
    snprintf(line, sizeof line, "File:Read Elf Program Header Numero 0 to %d",
             std::min<int>(ico_elf_hdr.e_phnum, ELF_MAX_PROGRAM_HEADERS));
    Services.log(line);

    fseek(ElfFile, long(ico_elf_hdr.e_shoff), SEEK_SET);
    ElfSectionHeaderCount =
        readTable(ico_elf_sec_hdr, ico_elf_hdr.e_shnum, ELF_MAX_SECTION_HEADERS, "section", errors);
    snprintf(line, sizeof line, "File:Read Elf Section Header Numero 0 to %d",
             std::min<int>(ico_elf_hdr.e_shnum, ELF_MAX_SECTION_HEADERS));
    Services.log(line);

    Services.log(errors == 0 ? "File:Read Elf Header DONE" : "File:Read Elf Header ERROR");
    return errors;
}

void ElfCloseFile() {
    Services.log("File:Close Elf File");
    if (ElfFile) fclose(ElfFile);
    ElfFile = nullptr;
}
