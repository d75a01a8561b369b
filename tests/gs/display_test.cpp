// The display output through the module's entry points (GSopen, GSvsync,
// GSclose), the settings file and GSmakeSnapshot.
#include <gtest/gtest.h>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>
#include "gs/gs.h"
#include "gs/gs_display.h"
#include "gs/gs_settings.h"
#include "gs/gs_snapshot.h"
#include "memory/services.h"
#include "support/capture.h"
#include "support/gs_display_fixture.h"

namespace {

std::string slurp(const std::string& path) {
    std::string text;
    FILE* f = fopen(path.c_str(), "rb");
    if (!f) return text;
    char chunk[65536];
    size_t n;
    while ((n = fread(chunk, 1, sizeof chunk, f)) > 0) text.append(chunk, n);
    fclose(f);
    return text;
}

uint32_t le(const std::string& bytes, size_t at, int size) {
    uint32_t v = 0;
    for (int i = 0; i < size; i++) v |= uint32_t(uint8_t(bytes[at + size_t(i)])) << (8 * i);
    return v;
}

int released = 0;
std::string elfSeen;
bool elfSeenNull = false;

// Each test with the services watched.
class DisplayTest : public GsDisplayFixture {
protected:
    DisplayTest() : GsDisplayFixture(DisplayMode{0, 0, 640, 480}, DisplayFb{0, 640, 1638, 0, 0, 0}) {}

    void SetUp() override {
        EnterScratch("/tmp/zolv_gsdisplay_XXXXXX");
        DXinit = 0;
        buffer = nullptr;
        ServicesReset();
        released = 0;
        elfSeen.clear();
        elfSeenNull = false;
        Services.releaseMainScreen = [] { released++; };
        Services.setElfPath = [](const char* v) {
            elfSeenNull = v == nullptr;
            elfSeen = v ? v : "";
        };
    }
    void TearDown() override {
        LeaveScratch();
        ServicesReset();
    }
};

constexpr Uint32 kGrey = 0xdddddd;

// A surface in the layout the converters write, as the emulator makes its
// video image.
SurfacePtr videoImage(int w, int h, int bpp = 32) {
    ScrBlitMasks m{};
    EXPECT_TRUE(ScrBlitMasksFor(bpp, m));
    return SurfacePtr(SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, bpp, m.r, m.g, m.b, m.a));
}

TEST_F(DisplayTest, SettingsComeFromTheVideoSection) {
    struct Case { const char* what; const char* ini; DisplayConfig want; const char* elf; };
    const Case cases[] = {
        {"defaults", "[General]\nElf = a.elf\n", {320, 240, 32, 0, 0, 0, 1}, "a.elf"},
        {"all keys, any case", "[general]\nelf = b.elf\n[VIDEO]\nWIDTH = 640\nheight = 448\nBpp = 16\nStretch = 0\n",
         {640, 448, 16, 0, 0, 0, 0}, "b.elf"},
        {"the whole integer, not its low 16 bits", "[Video]\nWidth = 70000\nHeight = -3\n",
         {70000, -3, 32, 0, 0, 0, 1}, nullptr},
        {"decimal only, text reads 0", "[Video]\nWidth = 010\nHeight = 0x20\nBpp = deep\n",
         {10, 0, 0, 0, 0, 0, 1}, nullptr},
        {"beyond 32 bits holds at the end of the range", "[Video]\nWidth = 99999999999\n",
         {INT32_MAX, 240, 32, 0, 0, 0, 1}, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeIni(c.ini);
        conf.fullscreen = 1;   // always cleared
        EXPECT_EQ(LoadConfig(), 1);
        EXPECT_EQ(conf.width, c.want.width);
        EXPECT_EQ(conf.height, c.want.height);
        EXPECT_EQ(conf.bpp, c.want.bpp);
        EXPECT_EQ(conf.fullscreen, 0);
        EXPECT_EQ(conf.reserved0 | conf.reserved1, 0);
        EXPECT_EQ(conf.stretch, c.want.stretch);
        // "General:Elf" goes to the emulator; a missing key as no string.
        EXPECT_EQ(elfSeenNull, c.elf == nullptr);
        EXPECT_EQ(elfSeen, c.elf ? c.elf : "");
    }
}

TEST_F(DisplayTest, UnreadableSettingsLeaveEverythingZeroAndStillOpen) {
    conf = DisplayConfig{1, 2, 3, 0, 0, 0, 5};
    elfSeen = "untouched";
    testing::internal::CaptureStderr();
    SurfacePtr s = videoImage(8, 8);
    char title[] = "t";
    EXPECT_EQ(GSopen(s.get(), title), 0);
    // iniparser may say why first; ours ends the stream, without a line feed.
    const std::string err = testing::internal::GetCapturedStderr();
    const std::string message = "cannot parse file [./zolv.ini]";
    ASSERT_GE(err.size(), message.size());
    EXPECT_EQ(err.substr(err.size() - message.size()), message);
    EXPECT_EQ(conf.width | conf.height | conf.bpp | conf.stretch, 0);
    EXPECT_EQ(elfSeen, "untouched");
    EXPECT_EQ(ScrBlit, nullptr);
    vram[0] = 0xFF;
    GSvsync();   // no converter: the grey stays
    EXPECT_EQ(RGBAt(s.get(), 0, 0), kGrey);
    GSclose();
    buffer = nullptr;
}

TEST_F(DisplayTest, SaveConfigWritesTheSevenFieldsUnderHome) {
    const char* oldHome = getenv("HOME");
    const std::string keep = oldHome ? oldHome : "";
    setenv("HOME", dir.c_str(), 1);
    conf = DisplayConfig{640, -2, 16, 0, 0, 0, 0x01020304};
    SaveConfig();
    SaveConfig();   // an existing directory and file are fine
    const std::string bytes = slurp(dir + "/.PS2E/Rastelx.cfg");
    ASSERT_EQ(bytes.size(), 28u);
    EXPECT_EQ(le(bytes, 0, 4), 640u);
    EXPECT_EQ(le(bytes, 4, 4), 0xFFFFFFFEu);
    EXPECT_EQ(le(bytes, 8, 4), 16u);
    EXPECT_EQ(le(bytes, 12, 4) | le(bytes, 16, 4) | le(bytes, 20, 4), 0u);
    EXPECT_EQ(le(bytes, 24, 4), 0x01020304u);
    struct stat st{};
    ASSERT_EQ(stat((dir + "/.PS2E").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0755u);
    // Without HOME nothing is written anywhere.
    unsetenv("HOME");
    ASSERT_EQ(system(("rm -rf '" + dir + "/.PS2E'").c_str()), 0);
    SaveConfig();
    EXPECT_NE(access((dir + "/.PS2E").c_str(), F_OK), 0);
    if (oldHome) setenv("HOME", keep.c_str(), 1);
}

TEST_F(DisplayTest, OpenFillsGreyAndVsyncConvertsTheShownRectangle) {
    for (int bpp : {32, 24, 16, 15}) {
        SCOPED_TRACE(bpp);
        writeIni("[Video]\nWidth = 8\nHeight = 4\nStretch = 0\nBpp = " + std::to_string(bpp) + "\n");
        SurfacePtr s = videoImage(8, 4, bpp);
        char title[] = "t";
        ASSERT_EQ(GSopen(s.get(), title), 0);
        EXPECT_EQ(DXinit, 1);
        EXPECT_EQ(depth, bpp);
        EXPECT_EQ(ScrBlit, ScrBlitFor(bpp, false));
        EXPECT_EQ(PixelAt(s.get(), 3, 2), SDL_MapRGB(s->format, 0xdd, 0xdd, 0xdd));
        // A 4 x 2 display, DBX 16 in a 64-wide buffer at word 2048: centred
        // at (2, 1), the rest stays grey.
        fb = DisplayFb{2048, 64, 16384, 0, 16, 0};
        mode = DisplayMode{0, 0, 4, 2};
        vram[2048 + 16] = 0x000000FF;
        vram[2048 + 15] = 0x00FF0000;   // just left of the rectangle: never shown
        GSvsync();
        EXPECT_EQ(PixelAt(s.get(), 2, 1) & 0xFFFFFF, bpp == 16 ? 0xF800u : bpp == 15 ? 0x7C00u : 0xFF0000u);
        EXPECT_EQ(RGBAt(s.get(), 5, 2), 0u) << "the last pixel of the rectangle";
        EXPECT_EQ(PixelAt(s.get(), 1, 1), SDL_MapRGB(s->format, 0xdd, 0xdd, 0xdd));
        EXPECT_EQ(PixelAt(s.get(), 2, 0), SDL_MapRGB(s->format, 0xdd, 0xdd, 0xdd));
        // Opening again while open changes nothing.
        SDL_FillRect(s.get(), nullptr, 0);
        EXPECT_EQ(DXopen(), 0);
        EXPECT_EQ(PixelAt(s.get(), 0, 0), 0u);
        GSclose();
        EXPECT_EQ(DXinit, 0);
        vram.assign(VRAM_WORDS, 0);
    }
    EXPECT_EQ(released, 4) << "each close lets the video image go once";
}

TEST_F(DisplayTest, OpeningNeedsASurfaceAndWindowedMode) {
    writeIni("[Video]\nBpp = 32\n");
    testing::internal::CaptureStdout();
    char title[] = "t";
    EXPECT_EQ(GSopen(nullptr, title), -1);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "DXopenError : Create buffer\n");
    EXPECT_EQ(DXinit, 0);
    SurfacePtr s = videoImage(4, 4);
    buffer = s.get();
    conf.fullscreen = 1;
    EXPECT_EQ(DXopen(), -1);
    conf.fullscreen = 0;
    // Depth 8 opens without a converter: frames stay grey.
    writeIni("[Video]\nBpp = 8\n");
    EXPECT_EQ(GSopen(s.get(), title), 0);
    EXPECT_EQ(ScrBlit, nullptr);
    vram.assign(VRAM_WORDS, 0x00FFFFFF);
    GSvsync();
    EXPECT_EQ(RGBAt(s.get(), 1, 1), kGrey);
    GSclose();
    // After closing, a vertical blank touches nothing (the surface is gone).
    GSvsync();
    EXPECT_EQ(buffer, nullptr);
}

// A surface smaller than the settings: the real surface bounds the copy.
TEST_F(DisplayTest, VsyncIntoASurfaceSmallerThanTheSettings) {
    writeIni("[Video]\nWidth = 70000\nHeight = 70000\nBpp = 32\nStretch = 1\n");
    SurfacePtr s = videoImage(4464, 2);   // what a 16-bit window makes of 70000
    char title[] = "t";
    ASSERT_EQ(GSopen(s.get(), title), 0);
    vram[0] = 0x000000FF;
    GSvsync();
    EXPECT_EQ(RGBAt(s.get(), 0, 0), 0xFF0000u);
    GSclose();
}

TEST_F(DisplayTest, SnapshotNamesTakeTheFirstFreeNumber) {
    char name[64];
    FILE* made = GScreateSnapshotFile("", name, sizeof name);
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(name, "snap001.bmp");
    fclose(made);
    ASSERT_EQ(unlink("snap001.bmp"), 0);
    fb = DisplayFb{0, 64, 16384, 0, 0, 0};
    GSmakeSnapshot("");
    GSmakeSnapshot("");
    EXPECT_EQ(access("snap001.bmp", F_OK), 0);
    EXPECT_EQ(access("snap002.bmp", F_OK), 0);
    unlink("snap001.bmp");
    GSmakeSnapshot("");
    EXPECT_EQ(access("snap001.bmp", F_OK), 0) << "a freed number is taken again";
    EXPECT_NE(access("snap003.bmp", F_OK), 0);
    // The prefix goes in front as it is; past 999 the number grows a digit.
    ASSERT_EQ(mkdir("shots", 0755), 0);
    GSmakeSnapshot("shots/");
    EXPECT_EQ(access("shots/snap001.bmp", F_OK), 0);
    for (int n = 1; n <= 999; n++) {
        snprintf(name, sizeof name, "shots/snap%03d.bmp", n);
        FILE* f = fopen(name, "wb");
        ASSERT_NE(f, nullptr);
        fclose(f);
    }
    made = GScreateSnapshotFile("shots/", name, sizeof name);
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(name, "shots/snap1000.bmp");
    fclose(made);
    // A name that does not fit is refused, not cut.
    EXPECT_EQ(GScreateSnapshotFile("a-long-prefix/", name, 12), nullptr);
    EXPECT_STREQ(name, "") << "no name to report";
    EXPECT_NE(access("a-long-prefix", F_OK), 0);
    // A directory that does not exist: silently nothing.
    GSmakeSnapshot("missing/");
    EXPECT_NE(access("missing", F_OK), 0);
}

// A snapshot is always a file of its own making: whatever already holds a
// name, even a link to nowhere, is passed over and left as it was.
TEST_F(DisplayTest, SnapshotsSkipEveryExistingNameAndWriteThroughNone) {
    char elsewhere[] = "/tmp/zolv_snap_target_XXXXXX";
    ASSERT_NE(mkdtemp(elsewhere), nullptr);
    const std::string absent = std::string(elsewhere) + "/absent.bmp";
    const std::string victim = std::string(elsewhere) + "/victim.bmp";
    FILE* v = fopen(victim.c_str(), "wb");
    ASSERT_NE(v, nullptr);
    fputs("keep me", v);
    fclose(v);
    ASSERT_EQ(symlink(absent.c_str(), "snap001.bmp"), 0);   // dangling, outside the directory
    ASSERT_EQ(symlink(victim.c_str(), "snap002.bmp"), 0);   // to an existing file
    ASSERT_EQ(symlink("snap001.bmp", "snap003.bmp"), 0);    // a link to the dangling link
    ASSERT_EQ(mkdir("snap004.bmp", 0755), 0);
    FILE* locked = fopen("snap005.bmp", "wb");              // a file that cannot be read
    ASSERT_NE(locked, nullptr);
    fclose(locked);
    ASSERT_EQ(chmod("snap005.bmp", 0), 0);

    fb = DisplayFb{0, 64, 16384, 0, 0, 0};
    GSmakeSnapshot("");
    EXPECT_EQ(slurp("snap006.bmp").size(), 3u * 64 * 16384 + 56) << "the first name nothing holds";
    EXPECT_NE(access(absent.c_str(), F_OK), 0) << "a dangling link's target is not created";
    EXPECT_EQ(slurp(victim), "keep me");
    struct stat st;
    for (const char* link : {"snap001.bmp", "snap002.bmp", "snap003.bmp"}) {
        SCOPED_TRACE(link);
        ASSERT_EQ(lstat(link, &st), 0);
        EXPECT_TRUE(S_ISLNK(st.st_mode));
    }
    ASSERT_EQ(stat("snap005.bmp", &st), 0);
    EXPECT_EQ(st.st_size, 0);

    // The same creation, asked for directly, reports the name it made.
    char name[64];
    FILE* made = GScreateSnapshotFile("", name, sizeof name);
    ASSERT_NE(made, nullptr);
    EXPECT_STREQ(name, "snap007.bmp");
    fclose(made);
    // A directory that refuses new files: the name tried, and no file.
    ASSERT_EQ(mkdir("closed", 0555), 0);
    made = GScreateSnapshotFile("closed/", name, sizeof name);
    if (geteuid() != 0) {   // root creates anywhere
        EXPECT_EQ(made, nullptr);
        EXPECT_STREQ(name, "closed/snap001.bmp");
    } else if (made) {
        fclose(made);
    }
    EXPECT_EQ(system(("rm -rf '" + std::string(elsewhere) + "'").c_str()), 0);
}

TEST_F(DisplayTest, SnapshotShowsLocalMemoryAsTheFrameBufferWide) {
    // 640 wide: 1638 rows, 3 * 640 * 1638 + 56 bytes.
    fb = DisplayFb{0, 640, 1638, 0, 0, 0};
    vram[0] = 0x00332211;                 // pixel (0, 0): R 11, G 22, B 33
    vram[1637 * 640 + 639] = 0x00CCBBAA;  // the last pixel
    vram[640] = 0xFF000001;               // (0, 1): alpha dropped
    GSmakeSnapshot("");
    const std::string bmp = slurp("snap001.bmp");
    ASSERT_EQ(bmp.size(), 3145016u);
    const uint32_t header[][3] = {{0, 2, 0x4D42},  {2, 4, 3145016}, {6, 4, 0},    {10, 4, 54},
                                  {14, 4, 40},     {18, 4, 640},    {22, 4, 1638}, {26, 2, 1},
                                  {28, 2, 24},     {30, 4, 0},      {34, 4, 0},    {38, 4, 2834},
                                  {42, 4, 2834},   {46, 4, 0},      {50, 4, 0}};
    for (const auto& h : header) EXPECT_EQ(le(bmp, h[0], int(h[1])), h[2]) << "offset " << h[0];
    // Bottom row first: image row 1637 is the first row of the file.
    const size_t row = 3 * 640;
    EXPECT_EQ(le(bmp, 54 + 639 * 3, 3), 0xAABBCCu) << "B, G, R of the last pixel";
    EXPECT_EQ(le(bmp, 54 + 1637 * row, 3), 0x112233u);
    EXPECT_EQ(le(bmp, 54 + 1636 * row, 3), 0x010000u);
    EXPECT_EQ(le(bmp, bmp.size() - 2, 2), 0u);
}

TEST_F(DisplayTest, SnapshotOfABufferWiderThan1024) {
    fb = DisplayFb{0, 4032, 260, 0, 0, 0};
    vram[4031] = 0x00654321;
    GSmakeSnapshot("");
    const std::string bmp = slurp("snap001.bmp");
    ASSERT_EQ(bmp.size(), size_t(3) * 4032 * 260 + 56);
    EXPECT_EQ(le(bmp, 18, 4), 4032u);
    EXPECT_EQ(le(bmp, 54 + 259 * 3 * 4032 + 3 * 4031, 3), 0x214365u);
}

}  // namespace
