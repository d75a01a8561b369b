// Reading and writing the GS module's settings.
#include "gs/gs_settings.h"
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iniparser.h>
#include <sys/stat.h>
#include "gs/gs.h"
#include "memory/services.h"

// Fills conf from an ini file and can store it as a fixed binary record. LoadConfig, also run by
// GSconfigure, takes its numbers through configInt; SaveConfig writes conf as it stands to a
// different file, which LoadConfig does not read.
DisplayConfig conf;

static const char* const kConfigPath = "./zolv.ini";

// The file's numbers are decimal (iniparser's own reader would take "010" as
// octal); a value beyond 32 bits is held at the nearest end of the range.
static int32_t configInt(const dictionary* dict, const char* key, int32_t fallback) {
    const char* text = iniparser_getstring(dict, key, nullptr);
    if (!text) return fallback;
    // Text that does not start with a number gives 0; the fallback serves just a missing key.
    // strtoll itself stops at the 64-bit limits, so 4294967296 and far longer numbers alike reach
    // the clamp below and end as INT32_MAX.
    const long long value = strtoll(text, nullptr, 10);
    if (value > INT32_MAX) return INT32_MAX;
    if (value < INT32_MIN) return INT32_MIN;
    return int32_t(value);
}

uint8_t gsSettingsMissingQuiet = 0;

static bool configFileOpens() {
    FILE* f = fopen(kConfigPath, "r");
    if (!f) return false;
    fclose(f);
    return true;
}

int32_t LoadConfig() {
    conf = DisplayConfig{};
    // iniparser would say "cannot open" itself: it is not asked.
    if (gsSettingsMissingQuiet && !configFileOpens()) return -1;
    dictionary* dict = iniparser_load(kConfigPath);
    if (!dict) {
        fprintf(stderr, "cannot parse file [%s]", kConfigPath);
        return -1;
    }
    Services.setElfPath(iniparser_getstring(dict, "General:Elf", nullptr));
    conf.width = configInt(dict, "Video:Width", 320);
    conf.height = configInt(dict, "Video:Height", 240);
    conf.bpp = configInt(dict, "Video:Bpp", 32);
    conf.stretch = configInt(dict, "Video:Stretch", 1);
    iniparser_freedict(dict);
    conf.fullscreen = 0;
    return 1;
}

// Shifting an unsigned copy gives the same bytes on any host, negative values included: -2 becomes
// fe ff ff ff.
static void putLe32(uint8_t* at, int32_t value) {
    const uint32_t v = uint32_t(value);
    for (int i = 0; i < 4; i++) at[i] = uint8_t(v >> (8 * i));
}

void SaveConfig() {
    const char* home = getenv("HOME");
    if (!home) return;
    char path[4096];
    // snprintf returns the length it needed, so a result of the buffer size or more means a cut
    // path, and nothing is written.
    if (snprintf(path, sizeof path, "%s/.PS2E", home) >= int(sizeof path)) return;
    mkdir(path, 0755);   // an existing directory is fine
    if (snprintf(path, sizeof path, "%s/.PS2E/Rastelx.cfg", home) >= int(sizeof path)) return;
    FILE* f = fopen(path, "w");
    if (!f) return;
    const int32_t fields[7] = {conf.width, conf.height,    conf.bpp,    conf.fullscreen,
                               conf.reserved0, conf.reserved1, conf.stretch};
    uint8_t record[28];
    for (int i = 0; i < 7; i++) putLe32(record + 4 * i, fields[i]);
    fwrite(record, 1, sizeof record, f);
    fclose(f);
}

void GSconfigure() { LoadConfig(); }
void OnConf_Ok() {}
void OnConf_Cancel() {}
void OnAbout_Ok() {}
