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
        const Printed p = load(file);
        // Refused, or (a section that takes no run-time memory) left out.
        bool leftOut = false;
        for (const std::string& l : p.pane) leftOut |= l.find("not loaded at run time, left out") != std::string::npos;
        EXPECT_TRUE(headerErrors + programErrors + sectionErrors > 0 || leftOut);
        ElfCloseFile();
        ++files;
    }
    closedir(d);
    EXPECT_GT(files, 0);
}
