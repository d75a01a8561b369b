// Reads ./zolv.ini into the configuration globals.
#include "shell/zolv_config.h"
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>
#include <iniparser.h>
#include "cpu/jit/jit.h"

char ElfToExecute[ELF_PATH_SIZE];
uint8_t ElfPathRefused = 0;
uint32_t zolvFrameRate = 0;
int32_t zolvGdbPortSetting = 0;
uint8_t zolvPerfMap = 0;
uint8_t zolvCpuEngine = JitBuilt() ? ZOLV_CPU_RECOMPILER : ZOLV_CPU_INTERPRETER;

bool ZolvCpuEngineByName(const char* name, uint8_t& engine) {
    if (strcasecmp(name, "interpreter") == 0) {
        engine = ZOLV_CPU_INTERPRETER;
        return true;
    }
    if (strcasecmp(name, "recompiler") == 0) {
        engine = ZOLV_CPU_RECOMPILER;
        return true;
    }
    return false;
}

const char* ZolvCpuEngineName(uint8_t engine) {
    return engine == ZOLV_CPU_RECOMPILER ? "recompiler" : "interpreter";
}

// An unknown name or a recompiler this build lacks keeps the run going on
// the engine there is, and says so.
static void configCpu(const char* value) {
    if (!value || !*value) return;
    uint8_t engine = zolvCpuEngine;
    if (!ZolvCpuEngineByName(value, engine)) {
        fprintf(stderr, "zolv.ini: General:Cpu [%s] is neither interpreter nor recompiler, using the %s\n",
                value, ZolvCpuEngineName(zolvCpuEngine));
        return;
    }
    if (engine == ZOLV_CPU_RECOMPILER && !JitBuilt()) {
        fprintf(stderr, "zolv.ini: this build has no recompiler, using the interpreter\n");
        engine = ZOLV_CPU_INTERPRETER;
    }
    zolvCpuEngine = engine;
}

static const char* const kConfigPath = "./zolv.ini";

int ZolvSetElfPath(const char* value) {
    if (!value) value = "";
    const size_t length = strnlen(value, ELF_PATH_SIZE);
    if (length >= size_t(ELF_PATH_SIZE)) {
        // A cut path would silently open some other file: refuse it instead.
        ElfToExecute[0] = '\0';
        ElfPathRefused = 1;
        return 0;
    }
    memcpy(ElfToExecute, value, length + 1);
    ElfPathRefused = 0;
    return 1;
}

// iniparser_getint parses with base 0, so "010" would read as 8 and "0x10" as
// 16; the file's numbers are decimal, so they are converted here.
static long long configInt(const dictionary* dict, const char* key, long long fallback) {
    const char* text = iniparser_getstring(dict, key, nullptr);
    if (!text) return fallback;
    return strtoll(text, nullptr, 10);
}

// A negative limit is taken as none; one above the maximum would wait so little
// that it only costs clock reads. Both are said on standard error.
static uint32_t configFrameRate(const dictionary* dict) {
    const long long value = configInt(dict, "Video:FrameRate", 0);
    if (value < 0) {
        fprintf(stderr, "zolv.ini: Video:FrameRate [%lld] is negative, no frame-rate limit\n", value);
        return 0;
    }
    if (value > ZOLV_FRAME_RATE_MAX) {
        fprintf(stderr, "zolv.ini: Video:FrameRate [%lld] is above %u, using %u\n", value, ZOLV_FRAME_RATE_MAX,
                ZOLV_FRAME_RATE_MAX);
        return ZOLV_FRAME_RATE_MAX;
    }
    return uint32_t(value);
}

bool ZolvConfigFileOpens() {
    FILE* f = fopen(kConfigPath, "r");
    if (!f) return false;
    fclose(f);
    return true;
}

// A port the stub cannot listen on stops start-up rather than run without it.
static int32_t configGdbPort(const dictionary* dict) {
    const long long value = configInt(dict, "General:GdbPort", 0);
    if (value < 0 || value > 65535) {
        fprintf(stderr, "zolv.ini: General:GdbPort [%lld] is not a port (0 to 65535)\n", value);
        return -1;
    }
    return int32_t(value);
}

int ZolvLoadConfig() {
    dictionary* dict = iniparser_load(kConfigPath);
    if (!dict) {
        fprintf(stderr, "cannot parse file [%s]", kConfigPath);
        return -1;
    }
    ZolvSetElfPath(iniparser_getstring(dict, "General:Elf", nullptr));

    // Values are kept modulo the width of their global: a flag of 256 is off.
    debug_op = uint8_t(configInt(dict, "General:Debug_op", 0));
    debug_dma = uint8_t(configInt(dict, "General:Debug_dma", 0));
    debug_print_syscall = uint8_t(configInt(dict, "General:Debug_syscall", 0));
    debug_gs = uint8_t(configInt(dict, "General:Debug_GS", 0));
    taGUI_MainScreenW = uint16_t(configInt(dict, "Video:Width", 320));
    taGUI_MainScreenH = uint16_t(configInt(dict, "Video:Height", 240));
    taGUI_MainScreenBPP = uint16_t(configInt(dict, "Video:Bpp", 32));
    taGUI_MainScreenStretch = uint16_t(configInt(dict, "Video:Stretch", 1));
    configCpu(iniparser_getstring(dict, "General:Cpu", nullptr));
    zolvFrameRate = configFrameRate(dict);
    zolvGdbPortSetting = configGdbPort(dict);
    zolvPerfMap = configInt(dict, "General:PerfMap", 0) != 0;

    iniparser_freedict(dict);
    return 1;
}
