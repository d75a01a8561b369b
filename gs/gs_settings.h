// The GS module's own settings: size, depth and stretching of the picture it
// makes, taken from ./zolv.ini each time the module opens, and the record it
// can write under the home directory.
#pragma once
#include <cstdint>

struct DisplayConfig {
    int32_t width;        // output size in pixels
    int32_t height;
    int32_t bpp;          // 15, 16, 24 or 32; anything else converts nothing
    int32_t fullscreen;   // always 0: only windowed output exists
    int32_t reserved0;
    int32_t reserved1;
    int32_t stretch;      // non-zero: the display fills the output
};

extern DisplayConfig conf;

// Starts conf from zero and fills it from ./zolv.ini (defaults 320 x 240,
// 32 bits, stretched); "General:Elf" goes to the emulator through the
// services record. An unreadable file leaves conf all zero and writes
// "cannot parse file [./zolv.ini]" (no line feed) on standard error.
// Returns 1 when the file was read, -1 when it was not.
int32_t LoadConfig();

// Non-zero: a ./zolv.ini that cannot be opened is not reported (whoever set
// it has said once that the run goes on with the defaults); one that opens
// but cannot be parsed still is. 0 at start.
extern uint8_t gsSettingsMissingQuiet;

// Writes conf as seven little-endian 32-bit integers (28 bytes) to
// $HOME/.PS2E/Rastelx.cfg, making the directory if needed. Silent on failure;
// nothing without HOME.
void SaveConfig();

// GSconfigure (gs.h) re-reads the settings with LoadConfig. The dialog
// callbacks do nothing.
void OnConf_Ok();
void OnConf_Cancel();
void OnAbout_Ok();
