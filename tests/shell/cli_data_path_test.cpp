/*
 * Checks the order in which a data file is looked up: the working directory, then the tree around
 * the program, then the built-in prefix, and finally the bare name. The fixture builds these
 * directories under a temporary root and works from inside it, because relative names resolve
 * against the current directory.
 */
#include <gtest/gtest.h>
#include <cstdio>
#include <string>
#include <unistd.h>
#include "gui/data_path.h"

namespace {

class CliDataPath : public ::testing::Test {
protected:
    std::string root, oldDir;
    void SetUp() override {
        // mkdtemp fills in the X characters in place, so this has to be a writable array.
        char pattern[] = "/tmp/zolv_data_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
        char cwd[4096];
        ASSERT_NE(getcwd(cwd, sizeof cwd), nullptr);
        oldDir = cwd;
        ASSERT_EQ(system(("mkdir -p " + root + "/work " + root + "/prefix/bin " + root +
                          "/prefix/share/zolv/data " + root + "/built/data").c_str()), 0);
        ASSERT_EQ(chdir((root + "/work").c_str()), 0);
    }
    void TearDown() override {
        // Leaves the temporary tree before deleting it.
        ASSERT_EQ(chdir(oldDir.c_str()), 0);
        ASSERT_EQ(system(("rm -rf " + root).c_str()), 0);
    }
    void touch(const std::string& path) {
        FILE* f = fopen(path.c_str(), "w");
        ASSERT_NE(f, nullptr);
        fclose(f);
    }
};

}  // namespace

TEST_F(CliDataPath, WorkingDirectoryThenProgramTreeThenBuiltInPrefix) {
    const std::string exe = root + "/prefix/bin/zolv";
    const std::string built = root + "/built";
    const std::string rel = "data/font_1.bmp";

    EXPECT_EQ(ZolvDataFileFrom(rel, exe, built), rel) << "nothing anywhere: the name as given";

    // Copies are added from the lowest priority to the highest, so each new one must win over
    // those already there.
    touch(built + "/" + rel);
    EXPECT_EQ(ZolvDataFileFrom(rel, exe, built), built + "/" + rel);

    touch(root + "/prefix/share/zolv/" + rel);
    EXPECT_EQ(ZolvDataFileFrom(rel, exe, built), root + "/prefix/bin/../share/zolv/" + rel);

    ASSERT_EQ(system("mkdir -p data"), 0);
    touch(rel);
    EXPECT_EQ(ZolvDataFileFrom(rel, exe, built), rel);
}

TEST_F(CliDataPath, NoProgramPathOrPrefixFallsBackToTheName) {
    EXPECT_EQ(ZolvDataFileFrom("data/font_2.bmp", "", ""), "data/font_2.bmp");
    // A program name without a slash gives no directory to search from.
    EXPECT_EQ(ZolvDataFileFrom("data/font_2.bmp", "zolv", ""), "data/font_2.bmp");
}
