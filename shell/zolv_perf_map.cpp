// The perf map of translated blocks, filled in as the recompiler adds them.
#include "shell/zolv_perf_map.h"
#include <unistd.h>
#include <cerrno>
#include <cinttypes>
#include <cstdlib>
#include <cstring>
#include "cpu/jit/jit.h"
#include "loader/elf_image.h"

namespace {

FILE* mapFile = nullptr;
std::vector<ElfFunctionSymbol> guestSymbols;

void blockAdded(uint64_t guestPc, const uint8_t* host, uint64_t length) {
    if (!mapFile) return;
    ZolvPerfMapWriteLine(mapFile, guestSymbols, guestPc, host, length);
    // A run that is killed keeps the names of what it ran, and perf top can
    // read them while it goes on; a line costs far less than its block.
    fflush(mapFile);
}

}  // namespace

std::string ZolvPerfMapPath() { return "/tmp/perf-" + std::to_string(long(getpid())) + ".map"; }

void ZolvPerfMapWriteLine(FILE* out, const std::vector<ElfFunctionSymbol>& symbols, uint64_t guestPc,
                          const uint8_t* host, uint64_t length) {
    const ElfFunctionSymbol* s = guestPc <= UINT32_MAX ? ElfSymbolAt(symbols, uint32_t(guestPc)) : nullptr;
    fprintf(out, "%" PRIxPTR " %" PRIx64 " zolv:%08" PRIx64, reinterpret_cast<uintptr_t>(host), length, guestPc);
    if (s) fprintf(out, " %s+0x%" PRIx32, s->name.c_str(), uint32_t(guestPc) - s->address);
    fputc('\n', out);
}

bool ZolvPerfMapStart(const char* elfPath, const std::string& mapPath) {
    ZolvPerfMapStop();
    std::vector<uint8_t> bytes;
    char error[160];
    if (elfPath && ElfReadFileBytes(elfPath, &bytes, error, sizeof error))
        guestSymbols = ElfFunctionSymbols(bytes.data(), bytes.size());
    mapFile = fopen(mapPath.c_str(), "w");
    if (!mapFile) {
        fprintf(stderr, "zolv: cannot write the perf map %s: %s\n", mapPath.c_str(), strerror(errno));
        guestSymbols.clear();
        return false;
    }
    JitBlockAdded = blockAdded;
    static bool atExit = false;
    if (!atExit) atExit = std::atexit(ZolvPerfMapStop) == 0;
    return true;
}

void ZolvPerfMapStop() {
    JitBlockAdded = nullptr;
    if (mapFile) fclose(mapFile);
    mapFile = nullptr;
    guestSymbols.clear();
}
