// libFuzzer target: primitives drawn with any frame, Z buffer, texture and
// colour table never make the GS read or write outside local memory, and
// never hang it.
#include "draw_fuzz_input.h"
#include "tests/support/fuzz_quiet_output.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzCloseStandardOutput();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    runDrawFuzzInput(data, size);
    return 0;
}
