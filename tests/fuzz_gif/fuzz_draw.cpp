// libFuzzer target: primitives drawn with any frame, Z buffer, texture and
// colour table never make the GS read or write outside local memory, and
// never hang it.
#include "draw_fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    runDrawFuzzInput(data, size);
    return 0;
}
