// libFuzzer target: register stores and a GIF stream split into several
// calls never make the GS read or write outside a buffer or hang.
#include "gif_fuzz_input.h"
#include "tests/support/fuzz_quiet_output.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzCloseStandardOutput();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    runGifFuzzInput(data, size);
    return 0;
}
