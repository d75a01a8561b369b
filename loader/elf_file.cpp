// The executable's stream and its three header records: opening, measuring,
// reading the headers and closing.
#include "loader/elf_file.h"
#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <utility>
#include "cpu/r5900.h"
#include "loader/elf_image.h"
#include "memory/services.h"

static_assert(sizeof(ico_elf_hdr_t) == 52, "ELF32 file header is 52 bytes");
static_assert(sizeof(ico_elf_prg_hdr_t) == 32, "ELF32 program header is 32 bytes");
static_assert(sizeof(ico_elf_sec_hdr_t) == 40, "ELF32 section header is 40 bytes");

FILE* ElfFile = nullptr;
long ElfFileSize = 0;
std::vector<uint8_t> ElfFileBytes;
ico_elf_hdr_t ico_elf_hdr;
std::vector<ico_elf_prg_hdr_t> ico_elf_prg_hdr;
std::vector<ico_elf_sec_hdr_t> ico_elf_sec_hdr;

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

static void refused(const char* why) {
    char line[160];
    snprintf(line, sizeof line, "File:Elf refused: %s", why);
    Services.log(line);
}

uint8_t ElfLoadHeader() {
    memset(&ico_elf_hdr, 0, sizeof ico_elf_hdr);
    ico_elf_prg_hdr.clear();
    ico_elf_sec_hdr.clear();
    ElfFileBytes.clear();
    if (!ElfFile) {
        Services.log("File:Read Elf Header ERROR");
        return 1;
    }
    char why[96];
    if (!ElfReadStreamBytes(ElfFile, &ElfFileBytes, why, sizeof why)) {
        refused(why);
        Services.log("File:Read Elf Header ERROR");
        return 1;
    }
    ElfImage image;
    const bool loadable = ElfReadImage(ElfFileBytes.data(), ElfFileBytes.size(), &image, why, sizeof why);
    ico_elf_hdr = image.header;
    ico_elf_prg_hdr = std::move(image.segments);
    ico_elf_sec_hdr = std::move(image.sections);

    uint64_t errors = 0;
    if (image.headerRead) {
        Services.log("File:Read Elf Header ");
        MipsCpu.entryPoint = ico_elf_hdr.e_entry;
    } else {
        errors = 1;
    }
    // The table lines give the number of headers asked for; how many arrived
    // whole shows in the error count. A file that names no MIPS executable
    // has no tables worth walking.
    if (!image.headerRead || image.tablesRead) {
        char line[96];
        snprintf(line, sizeof line, "File:Read Elf Program Header Numero 0 to %d", int(ico_elf_hdr.e_phnum));
        Services.log(line);
        snprintf(line, sizeof line, "File:Read Elf Section Header Numero 0 to %d", int(ico_elf_hdr.e_shnum));
        Services.log(line);
    }
    errors += uint64_t(image.segmentsCut) + image.sectionsCut;
    // A short file is told by the error line alone; any other refusal says why.
    if (!loadable && errors == 0) {
        refused(why);
        errors = 1;
    }
    Services.log(errors == 0 ? "File:Read Elf Header DONE" : "File:Read Elf Header ERROR");
    return errors > 255 ? 255 : uint8_t(errors);
}

void ElfCloseFile() {
    Services.log("File:Close Elf File");
    if (ElfFile) fclose(ElfFile);
    ElfFile = nullptr;
    std::vector<uint8_t>().swap(ElfFileBytes);
}
