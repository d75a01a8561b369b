// Loading a BIOS image into the BIOS area (kept for completeness: start-up
// leaves the area as allocated).
#include <cstdio>
#include "gui/tagui_widget.h"
#include "loader/elf_file.h"
#include "memory/r5900_memory.h"

FILE* BiosFile = nullptr;

uint8_t BiosOpenFile(const char* path) {
    char line[512];
    if (BiosFile) fclose(BiosFile);
    BiosFile = LoaderOpenFile(path);
    if (!BiosFile) {
        snprintf(line, sizeof line, "File:Error opening %s", path);
        PrintToEmuOutput(line);
        return 0;
    }
    snprintf(line, sizeof line, "File:Opening BIOS : %s ( size : %5.3f Ko)", path,
             FileSizeOf(BiosFile) / 1024.0);
    PrintToEmuOutput(line);
    return 1;
}

uint8_t CopyBiosToMemory() {
    uint8_t tooLong = 0;
    if (BiosFile && BiosMemory) {
        fseek(BiosFile, 0, SEEK_SET);
        uint32_t n = 0;
        int c;
        while (n < BIOS_AREA_SIZE && (c = getc_unlocked(BiosFile)) != EOF) BiosMemory[n++] = uint8_t(c);
        if (n == BIOS_AREA_SIZE && getc_unlocked(BiosFile) != EOF) {
            PrintToEmuOutput("Init:Copy BIOS To Memory: image longer than 4 M bytes, the rest is ignored");
            tooLong = 1;
        }
    }
    PrintToEmuOutput("Init:Copy BIOS To Memory:...Done");
    return tooLong;
}

void BiosCloseFile() {
    PrintToEmuOutput("File:Close Bios File");
    if (BiosFile) fclose(BiosFile);
    BiosFile = nullptr;
}
