// The GIF fuzz target's seeds and the inputs it once failed on, replayed in
// every build (the sanitizer build is where an overrun would show).
#include <dirent.h>
#include <fstream>
#include <functional>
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

// Hands every file of the given folders below tests/fuzz_gif/ to `run`, and
// returns how many there were.
int replayInputs(std::initializer_list<const char*> folders,
                 const std::function<void(const std::vector<uint8_t>&)>& run) {
    int files = 0;
    for (const char* sub : folders) {
        const std::string dir = std::string(ZOLV_SOURCE_DIR) + "/tests/fuzz_gif/" + sub + "/";
        DIR* d = opendir(dir.c_str());
        EXPECT_NE(d, nullptr) << dir;
        if (!d) continue;
        while (dirent* e = readdir(d)) {
            if (e->d_name[0] == '.') continue;
            SCOPED_TRACE(e->d_name);
            run(readInput(dir + e->d_name));
            ++files;
        }
        closedir(d);
    }
    return files;
}

}  // namespace

TEST(GsFuzzInputs, KeptInputsRunCleanly) {
    const int files = replayInputs({"seeds", "regressions"}, [](const std::vector<uint8_t>& bytes) {
        runGifFuzzInput(bytes.data(), bytes.size());
        EXPECT_GE(gifMode, GIF_TAG);
        EXPECT_LE(gifMode, GIF_IMAGE);
        EXPECT_GE(primC, 0);
        EXPECT_LT(primC, 3);
    });
    EXPECT_GT(files, 0);
}

// The drawing target's seeds and kept inputs: frames, Z buffers, textures and
// colour tables near the end of local memory, S/T/Q values out of range.
TEST(GsFuzzInputs, KeptDrawingInputsRunCleanly) {
    const int files = replayInputs({"draw_seeds", "draw_regressions"}, [](const std::vector<uint8_t>& bytes) {
        ASSERT_GE(bytes.size(), 7u * 8) << "too short to reach its primitives";
        runDrawFuzzInput(bytes.data(), bytes.size());
        EXPECT_GE(primC, 0);
        EXPECT_LT(primC, 3);
    });
    EXPECT_GT(files, 6);
}
