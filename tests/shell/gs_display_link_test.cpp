// Where the shell meets the GS module's display side: the executable path the
// module reads again, F12, and the picture an unattended run saves at its end.
#include <gtest/gtest.h>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include "gs/gs.h"
#include "gs/gs_display.h"
#include "gs/gs_settings.h"
#include "shell/zolv_main_screen.h"
#include "gui/tagui.h"
#include "shell/zolv.h"
#include "shell/zolv_config.h"
#include "shell/zolv_unattended.h"
#include "support/capture.h"
#include "support/gs_display_fixture.h"

namespace {

// Drives the shell and the GS module together and reads the outcome from saved BMP files, the log
// pane and globals such as conf and ElfToExecute. Tests that need a display make MainScreen first,
// open the GS on it, then write pixels into vram and ask for a frame or a snapshot. Options and
// run state are globals shared by both sides, so they are reset before and after each test. Files
// have relative names and land in a scratch directory.
class GsDisplayLink : public GsDisplayFixture {
protected:
    // A picture of 4 by 4 pixels in rows of 64, which is why a test reaches pixel (1, 1) as
    // vram[64 + 1].
    GsDisplayLink() : GsDisplayFixture(DisplayMode{0, 0, 4, 4}, DisplayFb{0, 64, 16384, 0, 0, 0}) {}

    void SetUp() override {
        EnterScratch("/tmp/zolv_gslink_XXXXXX");
        SetUpTestPanes();
        zolvOptions = ZolvOptions{};
        zolvUnattended = ZolvUnattendedState{};
        ElfToExecute[0] = '\0';
        ElfPathRefused = 0;
    }
    void TearDown() override {
        LeaveScratch();   // GSclose releases MainScreen through the shell's service
        // Checked after LeaveScratch, since the surface is released there. A surface left over
        // would leak into the next test.
        EXPECT_EQ(MainScreen, nullptr);
        zolvOptions = ZolvOptions{};
        zolvUnattended = ZolvUnattendedState{};
        ElfToExecute[0] = '\0';
    }
    void makeMainScreen(int w, int h) {
        MainScreen = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000);
        // A fatal failure here leaves only this helper; the calling test goes on.
        ASSERT_NE(MainScreen, nullptr);
    }
    void options(std::vector<const char*> args) {
        // The parser expects the program's name first, as in argv.
        args.insert(args.begin(), "zolv");
        ASSERT_EQ(ZolvParseCommandLine(int(args.size()), args.data(), zolvOptions, stdout, stderr),
                  ZolvCliResult::Run);
    }
    static Uint32 rgbOfBmp(const char* path, int x, int y) {
        SDL_Surface* s = SDL_LoadBMP(path);
        // The top byte of this value is set, while the expected colours are plain 24-bit RGB, so a
        // missing file fails the comparison.
        if (!s) return 0xDEADBEEF;
        const Uint32 c = RGBAt(s, x, y);
        SDL_FreeSurface(s);
        return c;
    }
};

TEST_F(GsDisplayLink, TheGsReadingGeneralElfAgainKeepsACommandLineExecutable) {
    struct Case { const char* what; const char* commandLine; std::string iniElf; std::string want; uint8_t refused; };
    // Longer than the path buffer takes, so the setting must be refused rather than shortened into
    // another file's name.
    const std::string tooLong(300, 'x');
    const Case cases[] = {
        {"no executable on the command line: the file's", nullptr, "file.elf", "file.elf", 0},
        {"the command line's stays", "cmd.elf", "file.elf", "cmd.elf", 0},
        {"an over-long value is refused, not cut", nullptr, tooLong, "", 1},
        {"an over-long value cannot replace the command line's", "cmd.elf", tooLong, "cmd.elf", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this reset the executable of an earlier case would still count as given on the
        // command line and shield the path.
        zolvOptions = ZolvOptions{};
        if (c.commandLine) options({c.commandLine});
        // "before.elf" stands in the buffer so that the refused case can show the old path is
        // emptied, not kept.
        ZolvSetElfPath(c.commandLine ? c.commandLine : "before.elf");
        writeIni("[General]\nElf = " + c.iniElf + "\n");
        ASSERT_EQ(LoadConfig(), 1);
        EXPECT_EQ(std::string(ElfToExecute), c.want);
        // The last case follows a refused one and expects 0, so the flag must not stay set between
        // cases.
        EXPECT_EQ(ElfPathRefused, c.refused);
    }
}

TEST_F(GsDisplayLink, F12SavesTheVideoImageUnderTheNextFreeName) {
    makeMainScreen(6, 4);
    SDL_FillRect(MainScreen, nullptr, SDL_MapRGB(MainScreen->format, 0x10, 0x80, 0xF0));
    SDL_Event f12{};
    f12.type = SDL_KEYDOWN;
    f12.key.keysym.sym = SDLK_F12;
    // The return value 0 tells SDL to drop the event, so the key goes no further.
    EXPECT_EQ(FilterEvents(&f12), 0);
    EXPECT_EQ(FilterEvents(&f12), 0);
    // (5, 3) is the last pixel of the 6 by 4 surface, so the whole picture has to be in the file.
    EXPECT_EQ(rgbOfBmp("snap001.bmp", 5, 3), 0x1080F0u);
    EXPECT_EQ(access("snap002.bmp", F_OK), 0);
    const auto log = PaneLines(1);
    ASSERT_GE(log.size(), 2u);
    EXPECT_EQ(log[log.size() - 2], "GS:Video image saved as snap001.bmp");
    EXPECT_EQ(log.back(), "GS:Video image saved as snap002.bmp");
    // A name that cannot be written says so (root writes anywhere).
    ASSERT_EQ(unlink("snap001.bmp"), 0);
    ASSERT_EQ(chmod(".", 0555), 0);
    FilterEvents(&f12);
    // Restored before any check, as the scratch directory could not be emptied without write
    // permission.
    ASSERT_EQ(chmod(".", 0755), 0);
    if (geteuid() != 0) {
        EXPECT_EQ(PaneLines(1).back(), "GS:Cannot save the video image as snap001.bmp");
    }
}

// F12 makes its file new: names already taken by links, dangling or not, are
// passed over, and nothing is written where they point.
TEST_F(GsDisplayLink, F12WritesThroughNoLink) {
    makeMainScreen(6, 4);
    SDL_FillRect(MainScreen, nullptr, SDL_MapRGB(MainScreen->format, 0x10, 0x80, 0xF0));
    char elsewhere[] = "/tmp/zolv_f12_target_XXXXXX";
    ASSERT_NE(mkdtemp(elsewhere), nullptr);
    const std::string absent = std::string(elsewhere) + "/absent.bmp";
    const std::string victim = std::string(elsewhere) + "/victim.bmp";
    FILE* v = fopen(victim.c_str(), "wb");
    ASSERT_NE(v, nullptr);
    fputs("keep me", v);
    fclose(v);
    // A dangling link looks absent to any test that follows links, and a plain open for writing
    // would create its target. The name must count as taken all the same.
    ASSERT_EQ(symlink(absent.c_str(), "snap001.bmp"), 0);
    ASSERT_EQ(symlink(victim.c_str(), "snap002.bmp"), 0);
    SDL_Event f12{};
    f12.type = SDL_KEYDOWN;
    f12.key.keysym.sym = SDLK_F12;
    EXPECT_EQ(FilterEvents(&f12), 0);
    EXPECT_EQ(PaneLines(1).back(), "GS:Video image saved as snap003.bmp");
    EXPECT_EQ(rgbOfBmp("snap003.bmp", 5, 3), 0x1080F0u);
    EXPECT_NE(access(absent.c_str(), F_OK), 0) << "the dangling link's target stays absent";
    FILE* kept = fopen(victim.c_str(), "rb");
    ASSERT_NE(kept, nullptr);
    char text[16] = {};
    // "keep me" is 7 bytes; the rest of the zeroed buffer ends the string for the comparison
    // below.
    EXPECT_EQ(fread(text, 1, sizeof text, kept), 7u);
    fclose(kept);
    EXPECT_STREQ(text, "keep me");
    struct stat st;
    // lstat looks at the link itself, so this fails if a regular file has taken its place.
    ASSERT_EQ(lstat("snap001.bmp", &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    ASSERT_EQ(lstat("snap002.bmp", &st), 0);
    EXPECT_TRUE(S_ISLNK(st.st_mode));
    // This directory lies outside the scratch one and needs its own removal.
    EXPECT_EQ(system(("rm -rf '" + std::string(elsewhere) + "'").c_str()), 0);
}

// --snapshot converts the display as it stands when the run ends, not the
// picture of the last vertical blank.
TEST_F(GsDisplayLink, RunEndSnapshotShowsTheDisplayAsItIsNow) {
    // Same size as the picture and no stretching, so each display pixel is one pixel of the saved
    // file.
    writeIni("[Video]\nWidth = 4\nHeight = 4\nBpp = 32\nStretch = 0\n");
    makeMainScreen(4, 4);
    char title[] = "t";
    ASSERT_EQ(GSopen(MainScreen, title), 0);
    // Red sits in the lowest byte of a vram word, so this is red, 0x0000FF00 green and 0x00FF0000
    // blue. A snapshot of the last frame would show red at (0, 0) instead of green.
    vram[0] = 0x000000FF;
    GSvsync();
    vram[0] = 0x0000FF00;   // drawn after the last frame
    vram[64 + 1] = 0x00FF0000;
    options({"--headless", "--snapshot", "end.bmp", "x.elf"});
    ZolvUnattendedShutdownBegins();
    EXPECT_FALSE(zolvUnattended.outputsFailed);
    EXPECT_EQ(rgbOfBmp("end.bmp", 0, 0), 0x00FF00u);
    EXPECT_EQ(rgbOfBmp("end.bmp", 1, 1), 0x0000FFu);
}

// Without zolv.ini a command-line run shows the picture at the video image's
// size; the GS's own message about the file gets its line feed.
TEST_F(GsDisplayLink, CommandLineRunWithoutTheFileGivesTheGsTheVideoDefaults) {
    options({"--headless", "x.elf"});
    // Capturing starts before the GS is opened, so that its message about the file is included.
    testing::internal::CaptureStderr();
    ZolvCommandLineAfterConfig(-1);
    makeMainScreen(taGUI_MainScreenW, taGUI_MainScreenH);
    char title[] = "t";
    ASSERT_EQ(GSopen(MainScreen, title), 0);
    ZolvCommandLineAfterGsOpen();
    const std::string err = testing::internal::GetCapturedStderr();
    ASSERT_FALSE(err.empty());
    EXPECT_EQ(err.back(), '\n');
    EXPECT_EQ(conf.width, 320);
    EXPECT_EQ(conf.height, 240);
    EXPECT_EQ(conf.bpp, 32);
    EXPECT_EQ(conf.stretch, 1);
    EXPECT_EQ(ScrBlit, ScrBlit32S);
    vram[0] = 0x000000FF;
    GSvsync();
    // The red vram word arrives as 0xFF0000, which shows the chosen blitter also swaps the colour
    // order.
    EXPECT_EQ(RGBAt(MainScreen, 0, 0), 0xFF0000u);
}

}  // namespace
