// The GIF fuzz target's seeds and the inputs it once failed on, replayed in
// every build (the sanitizer build is where an overrun would show).
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <string>
#include "fuzz_gif/draw_fuzz_input.h"
#include "fuzz_gif/gif_fuzz_input.h"
#include "gs_fixture.h"

namespace {

std::vector<uint8_t> readInput(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

}  // namespace

TEST(GsFuzzInputs, KeptInputsRunCleanly) {
    int files = 0;
    for (const char* sub : {"seeds", "regressions"}) {
        const std::string dir = std::string(ZOLV_SOURCE_DIR) + "/tests/fuzz_gif/" + sub + "/";
        DIR* d = opendir(dir.c_str());
        ASSERT_NE(d, nullptr) << dir;
        while (dirent* e = readdir(d)) {
            if (e->d_name[0] == '.') continue;
            SCOPED_TRACE(e->d_name);
            const std::vector<uint8_t> bytes = readInput(dir + e->d_name);
            runGifFuzzInput(bytes.data(), bytes.size());
            EXPECT_GE(gifMode, GIF_TAG);
            EXPECT_LE(gifMode, GIF_IMAGE);
            EXPECT_GE(primC, 0);
            EXPECT_LT(primC, 3);
            ++files;
        }
        closedir(d);
    }
    EXPECT_GT(files, 0);
}

// The drawing target's seeds and kept inputs: frames, Z buffers, textures and
// colour tables near the end of local memory, S/T/Q values out of range.
TEST(GsFuzzInputs, KeptDrawingInputsRunCleanly) {
    int files = 0;
    for (const char* sub : {"draw_seeds", "draw_regressions"}) {
        const std::string dir = std::string(ZOLV_SOURCE_DIR) + "/tests/fuzz_gif/" + sub + "/";
        DIR* d = opendir(dir.c_str());
        ASSERT_NE(d, nullptr) << dir;
        while (dirent* e = readdir(d)) {
            if (e->d_name[0] == '.') continue;
            SCOPED_TRACE(e->d_name);
            const std::vector<uint8_t> bytes = readInput(dir + e->d_name);
            ASSERT_GE(bytes.size(), 7u * 8) << "too short to reach its primitives";
            runDrawFuzzInput(bytes.data(), bytes.size());
            EXPECT_GE(primC, 0);
            EXPECT_LT(primC, 3);
            ++files;
        }
        closedir(d);
    }
    EXPECT_GT(files, 6);
}
