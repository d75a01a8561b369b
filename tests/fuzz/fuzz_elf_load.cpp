// libFuzzer target: any bytes taken as an executable go through the header
// reader and both copies without a read or write outside a buffer.
#include <cstdint>
#include <cstdio>
#include <vector>
#include "loader/elf_file.h"
#include "memory/r5900_memory.h"
#include "tests/support/fuzz_quiet_output.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzCloseStandardOutput();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool ready = MipsMemoryAlloc();
    if (!ready || size == 0) return 0;
    std::vector<uint8_t> bytes(data, data + size);
    ElfFile = fmemopen(bytes.data(), bytes.size(), "rb");
    if (!ElfFile) return 0;
    ElfLoadHeader();
    CopyProgramToMemory();
    CopySectionToMemory();
    ElfCloseFile();
    return 0;
}
