// The configuration file ./zolv.ini and the globals it sets.
#pragma once
#include <cstdint>
#include "memory/emulator_flags.h"

constexpr int ELF_PATH_SIZE = 256;

extern char ElfToExecute[ELF_PATH_SIZE];

// The engine that runs the guest: "General:Cpu" or --cpu. The recompiler is
// the default where it is built; tracing, single steps and the code check
// always use the interpreter.
enum : uint8_t { ZOLV_CPU_INTERPRETER = 0, ZOLV_CPU_RECOMPILER = 1 };
extern uint8_t zolvCpuEngine;
// The engine named `name` ("interpreter" or "recompiler", any case) into
// `engine`; false for any other name.
bool ZolvCpuEngineByName(const char* name, uint8_t& engine);
const char* ZolvCpuEngineName(uint8_t engine);

// "General:PerfMap" (non-zero) or --perf-map: the recompiler's blocks are
// named in /tmp/perf-PID.map (shell/zolv_perf_map.h). Off by default.
extern uint8_t zolvPerfMap;

// "Video:FrameRate": vertical blanks per second at most in a windowed run a
// user watches, 0 (absent, negative or not a number) for no limit, at most
// ZOLV_FRAME_RATE_MAX.
constexpr uint32_t ZOLV_FRAME_RATE_MAX = 1000;
extern uint32_t zolvFrameRate;

// "General:GdbPort": the debugger stub's port, 0 for none, -1 when the
// value is no port number (start-up then stops).
extern int32_t zolvGdbPortSetting;

// 1 when the last "General:Elf" value did not fit ElfToExecute and was
// refused; ElfToExecute is then empty and start-up reports it.
extern uint8_t ElfPathRefused;

// 1 when ./zolv.ini was parsed, -1 when it was not.
int ZolvLoadConfig();

// Whether ./zolv.ini can be opened for reading at all.
bool ZolvConfigFileOpens();

// Copies a "General:Elf" value (none means empty) into ElfToExecute, or
// refuses one longer than 255 characters: ElfToExecute becomes empty and
// ElfPathRefused 1. Returns 1 when copied, 0 when refused. Every reader of
// the key goes through here so that none can overrun the buffer.
int ZolvSetElfPath(const char* value);

