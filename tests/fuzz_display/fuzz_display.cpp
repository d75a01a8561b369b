// libFuzzer target: the frame converters with any display rectangle, frame
// buffer base and width, configured output size, depth and stretching, into
// a surface of any size and pitch, never read outside local memory or write
// outside the surface. Both buffers are allocated at their exact size, so
// the sanitizer sees any byte beyond them.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>
#include "gs/gs_convert.h"
#include "tests/support/fuzz_quiet_output.h"

namespace {

struct Reader {
    const uint8_t* data;
    size_t size, at = 0;
    uint32_t take(int bytes) {
        uint32_t v = 0;
        for (int i = 0; i < bytes; i++, at++) v |= uint32_t(at < size ? data[at] : 0) << (8 * i);
        return v;
    }
};

const std::vector<uint32_t>& localMemory() {
    static const std::vector<uint32_t> vram = [] {
        std::vector<uint32_t> v(VRAM_WORDS);
        for (uint32_t i = 0; i < VRAM_WORDS; i++) v[i] = i * 2654435761u;
        return v;
    }();
    return vram;
}

constexpr int32_t kDepths[] = {15, 16, 24, 32};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzCloseStandardOutput();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Reader in{data, size};
    const int32_t depth = kDepths[in.take(1) & 3];
    const bool stretch = in.take(1) & 1;
    // The surface: up to 512 x 512 pixels, its pitch anything up to 4 KB
    // (shorter than a row included).
    const int32_t w = int32_t(in.take(2) & 511), h = int32_t(in.take(2) & 511);
    const int32_t pitch = int32_t(in.take(2) & 4095);
    std::vector<uint8_t> pixels(size_t(pitch) * size_t(h));
    const BlitOutput out{pixels.empty() ? nullptr : pixels.data(), pitch, w, h};
    // The source as the display registers can give it: any base word, a
    // width of up to 63 x 64, a rectangle at up to 2047 + 2047 with up to
    // 4096 x 2048 pixels; the output size any 32-bit value.
    const BlitSource src{localMemory().data(), in.take(3) & 0xFFFFF, int32_t((in.take(1) & 63) * 64)};
    const DisplayMode rect{int32_t(in.take(2) & 4095), int32_t(in.take(2) & 4095), int32_t(in.take(2) & 4095) + 1,
                           int32_t(in.take(2) & 2047) + 1};
    const int32_t width = int32_t(in.take(4)), height = int32_t(in.take(4));
    ScrBlitFor(depth, stretch)(out, src, rect, width, height);
    return 0;
}
