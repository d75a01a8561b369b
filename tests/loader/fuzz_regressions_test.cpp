// Inputs the fuzzer once found harmful, loaded as the emulator would: each is
// a bad file, so the load must count something, and (in the sanitizer build)
// touch nothing outside its buffers.
#include <dirent.h>
#include <fstream>
#include <iterator>
#include "elf_fixture.h"

TEST_F(Loader, FuzzRegressionInputsAreRefusedSafely) {
    const std::string dir = std::string(ZOLV_SOURCE_DIR) + "/tests/fuzz/regressions/";
    DIR* d = opendir(dir.c_str());
    ASSERT_NE(d, nullptr);
    int files = 0;
    while (dirent* e = readdir(d)) {
        if (e->d_name[0] == '.') continue;
        SCOPED_TRACE(e->d_name);
        std::ifstream in(dir + e->d_name, std::ios::binary);
        const Bytes file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        load(file);
        EXPECT_GT(headerErrors + programErrors + sectionErrors, 0);
        ElfCloseFile();
        ++files;
    }
    closedir(d);
    EXPECT_GT(files, 0);
}
