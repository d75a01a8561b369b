// Diagnostic dumps of the header records on standard output.
#include <cstdio>
#include "loader/elf_file.h"

// Prints the loaded file header, program headers and section headers to standard output as plain
// numbers. ElfPrintInfo walks both tables and hands each section index to ElfPrintSectionInfo,
// which can also be called alone for one entry. Both read the shared header records that
// ElfLoadHeader fills, so that call has to come first; the file itself is not read here.
static const char* const dashes =
    "--------------------------------------------------------------------------\n";

void ElfPrintInfo() {
    const ico_elf_hdr_t& h = ico_elf_hdr;
    printf("%s", dashes);
    printf("ELF INFO\n");
    printf("Entry Point Adresse : %lx\n", (unsigned long)h.e_entry);
    printf("\n");
    printf("Start Of Program Header : %lx\n", (unsigned long)h.e_phoff);
    printf("Number Of  Program Header : %x\n", unsigned(h.e_phnum));
    // The loop follows the entries actually held, not e_phnum. With 5 headers announced and 3
    // whole in the file, the count above says 5 and three are listed.
    for (size_t i = 0; i < ico_elf_prg_hdr.size(); ++i) {
        const ico_elf_prg_hdr_t& p = ico_elf_prg_hdr[i];
        printf("ProgramHeader %d\n", int(i));
        printf(" Offset from file start to program segment : %lx\n", (unsigned long)p.p_offset);
        printf(" Virtual Adress of Segement : %lx\n", (unsigned long)p.p_vaddr);
        printf(" Physical Adress of Segment  : %lx\n", (unsigned long)p.p_paddr);
        printf(" Number of bytes in file image  : %lx ( %ld ) \n", (unsigned long)p.p_filesz, (long)p.p_filesz);
        printf(" Number of bytes in mem image : %lx ( %ld ) \n", (unsigned long)p.p_memsz, (long)p.p_memsz);
    }
    printf("\n");
    printf("Start Of Section Header : %lx ( %ld )\n", (unsigned long)h.e_shoff, (long)h.e_shoff);
    printf("Number of  Section Header : %x ( %d )\n", unsigned(h.e_shnum), int(h.e_shnum));
    printf("Section Header Entry Size: %x ( %d )\n", unsigned(h.e_shentsize), int(h.e_shentsize));
    printf("Section Header Stringatable Index: %x ( %d )\n", unsigned(h.e_shstrndx), int(h.e_shstrndx));
    printf("\n");
    for (size_t i = 0; i < ico_elf_sec_hdr.size(); ++i) {
        ElfPrintSectionInfo(int(i));
        // Blocks until standard input yields a character or ends. Terminals usually deliver a
        // whole line at once, so typing several characters before Enter advances that many
        // sections.
        getchar();   // one key per section, so a long table can be read
    }
    printf("%s", dashes);
}

void ElfPrintSectionInfo(int index) {
    // An index outside the table prints nothing, not even the dashes.
    if (index < 0 || size_t(index) >= ico_elf_sec_hdr.size()) return;
    const ico_elf_sec_hdr_t& s = ico_elf_sec_hdr[index];
    printf("%s", dashes);
    printf("Section numero : %d\n", index);
    printf(" Type : %lx ( %ld )\n", (unsigned long)s.sh_type, (long)s.sh_type);
    // This is sh_name, a byte offset into the section name table; the name itself is not looked
    // up.
    printf(" Numero Index Section : %lx ( %ld )\n", (unsigned long)s.sh_name, (long)s.sh_name);
    printf(" Section Start Adress : %lx ( %ld )\n", (unsigned long)s.sh_addr, (long)s.sh_addr);
    printf(" Offset from start : %lx ( %ld )\n", (unsigned long)s.sh_offset, (long)s.sh_offset);
    printf(" Size : %lx ( %ld ) \n", (unsigned long)s.sh_size, (long)s.sh_size);
    printf(" Alignement : %lx ( %ld ) \n", (unsigned long)s.sh_addralign, (long)s.sh_addralign);
    printf(" Fixed Size Entry : %lx ( %ld ) \n", (unsigned long)s.sh_entsize, (long)s.sh_entsize);
    printf("%s", dashes);
}
