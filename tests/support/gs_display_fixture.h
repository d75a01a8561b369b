// A test of the GS display side in a fresh working directory of its own (for
// zolv.ini and the snapshots), with a local memory and display circuit the
// module is pointed at; the module's state is put back afterwards.
#pragma once
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <unistd.h>
#include <vector>
#include "gs/gs.h"
#include "gs/gs_display.h"
#include "gs/gs_settings.h"
#include "support/capture.h"

class GsDisplayFixture : public ::testing::Test {
protected:
    GsDisplayFixture(DisplayMode m, DisplayFb f) : mode(m), fb(f) {}

    std::vector<uint32_t> vram = std::vector<uint32_t>(VRAM_WORDS, 0);
    DisplayMode mode;
    DisplayFb fb;
    char oldDir[4096];
    std::string dir;
    uint8_t* savedVram = vRam;
    uint32_t* savedVramUL = vRamUL;
    DisplayMode* savedMode = gsmode;
    DisplayFb* savedFb = gsdspfb;

    // `pattern` is a mkdtemp pattern, such as "/tmp/zolv_gsdisplay_XXXXXX".
    void EnterScratch(const char* pattern) {
        ASSERT_NE(getcwd(oldDir, sizeof oldDir), nullptr);
        std::string name = pattern;
        ASSERT_NE(mkdtemp(&name[0]), nullptr);
        dir = name;
        ASSERT_EQ(chdir(dir.c_str()), 0);
        OpenTestDisplay();
        vRamUL = vram.data();
        vRam = reinterpret_cast<uint8_t*>(vram.data());
        gsmode = &mode;
        gsdspfb = &fb;
    }
    void LeaveScratch() {
        GSclose();
        vRamUL = savedVramUL;
        vRam = savedVram;
        gsmode = savedMode;
        gsdspfb = savedFb;
        conf = DisplayConfig{};
        EXPECT_EQ(chdir(oldDir), 0);
        EXPECT_EQ(system(("rm -rf '" + dir + "'").c_str()), 0);
    }
    void writeIni(const std::string& text) {
        FILE* f = fopen("zolv.ini", "w");
        ASSERT_NE(f, nullptr);
        fputs(text.c_str(), f);
        fclose(f);
    }
};
