// Loading a BIOS image into the BIOS area (kept for completeness: start-up
// leaves the area as allocated).
#include <cstdio>
#include "loader/elf_file.h"
#include "memory/r5900_memory.h"
#include "memory/services.h"

// Opens a BIOS image, copies it byte by byte into BiosMemory and closes it, with BiosFile carrying
// the stream between the three steps. A null BiosFile means nothing is open, so copying then moves
// no bytes and closing is harmless.
FILE* BiosFile = nullptr;

uint8_t BiosOpenFile(const char* path) {
    char line[512];
    if (BiosFile) fclose(BiosFile);
    BiosFile = LoaderOpenFile(path);
    if (!BiosFile) {
        snprintf(line, sizeof line, "File:Error opening %s", path);
        Services.log(line);
        return 0;
    }
    snprintf(line, sizeof line, "File:Opening BIOS : %s ( size : %5.3f Ko)", path,
             FileSizeOf(BiosFile) / 1024.0);
    Services.log(line);
    return 1;
}

uint8_t CopyBiosToMemory() {
    uint8_t tooLong = 0;
    if (BiosFile && BiosMemory) {
        fseek(BiosFile, 0, SEEK_SET);
        uint32_t n = 0;
        int c;
        while (n < BIOS_AREA_SIZE && (c = getc_unlocked(BiosFile)) != EOF) BiosMemory[n++] = uint8_t(c);
        // The loop stops at a full area without reading further, so one more read tells an exact
        // fit, which returns 0, from a longer image.
        if (n == BIOS_AREA_SIZE && getc_unlocked(BiosFile) != EOF) {
            Services.log("Init:Copy BIOS To Memory: image longer than 4 M bytes, the rest is ignored");
            tooLong = 1;
        }
    }
    Services.log("Init:Copy BIOS To Memory:...Done");
    return tooLong;
}

void BiosCloseFile() {
    Services.log("File:Close Bios File");
    if (BiosFile) fclose(BiosFile);
    BiosFile = nullptr;
}
