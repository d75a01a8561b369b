// Lists the words of a program's code that the interpreter would stop on
// (pause stubs and words of no instruction), found through the opcode maps.
// Code is the executable sections inside each loadable, executable segment,
// or those whole segments when the file has no section headers; data is never
// flagged. The file goes through the loader's own reader (loader/elf_image),
// which refuses what the loader refuses and is bounded, so any file is safe
// to check.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

struct CodeCheckWord {
    uint32_t address;
    uint32_t word;
    const char* table;   // the map holding the final row, e.g. "special_opc"
    const char* name;    // the row's name
    const char* kind;    // "pause stub" or "no instruction"
};

struct CodeCheckReport {
    uint32_t codeWords;                 // words looked at
    std::vector<CodeCheckWord> words;   // those the interpreter stops on
    char error[128];                    // why the file could not be checked
};


// 1 when the image was an ELF file that could be checked (the report then
// holds every word found, possibly none); 0 with report->error set otherwise.
uint8_t CodeCheckImage(const uint8_t* image, size_t size, CodeCheckReport* report);
uint8_t CodeCheckFile(const char* path, CodeCheckReport* report);

// One line per word found, then a summary line.
void CodeCheckPrint(const CodeCheckReport& report, FILE* out);
