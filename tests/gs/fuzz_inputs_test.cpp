// The GIF fuzz target's seeds and the inputs it once failed on, replayed in
// every build (the sanitizer build is where an overrun would show).
#include <dirent.h>
#include <fstream>
#include <iterator>
#include <string>
#include "fuzz_gif/gif_fuzz_input.h"
#include "gs_fixture.h"

TEST(GsFuzzInputs, KeptInputsRunCleanly) {
    int files = 0;
    for (const char* sub : {"seeds", "regressions"}) {
        const std::string dir = std::string(ZOLV_SOURCE_DIR) + "/tests/fuzz_gif/" + sub + "/";
        DIR* d = opendir(dir.c_str());
        ASSERT_NE(d, nullptr) << dir;
        while (dirent* e = readdir(d)) {
            if (e->d_name[0] == '.') continue;
            SCOPED_TRACE(e->d_name);
            std::ifstream in(dir + e->d_name, std::ios::binary);
            const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)),
                                             std::istreambuf_iterator<char>());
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
