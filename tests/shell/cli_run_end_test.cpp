/*
 * Checks what a run leaves behind when it ends: its exit status, a one-line summary, a register
 * listing, raw dumps of guest memory and a BMP snapshot. The printing and writing functions take a
 * stdio stream, so the tests hand them a temporary file and compare the text read back from it.
 * Tests that create files use a fixture with a fresh directory per test. CPU state and guest
 * memory are globals, so a test fills them before the call, and the dump tests allocate guest
 * memory first and free it at the end.
 */
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>
#include "cpu/r5900.h"
#include "memory/r5900_memory.h"
#include "shell/zolv_run_end.h"
#include "support/capture.h"

namespace {


// Returns just the text that a line feed ends: "a\nb" gives {"a"}. A count of lines made with it
// therefore also proves that the last line was terminated.
std::vector<std::string> splitLines(const std::string& s) {
    std::vector<std::string> out;
    size_t start = 0;
    for (size_t i = 0; i < s.size(); ++i)
        if (s[i] == '\n') {
            out.push_back(s.substr(start, i - start));
            start = i + 1;
        }
    return out;
}

bool fileExists(const std::string& path) { return access(path.c_str(), F_OK) == 0; }

// A file that cannot be opened also yields an empty vector, so an expected empty file needs
// fileExists as well.
std::vector<uint8_t> fileBytes(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(f), {});
}

class CliRunEndFiles : public ::testing::Test {
protected:
    std::string dir;
    void SetUp() override {
        // mkdtemp replaces the X's in place, so the pattern has to be a writable array and is
        // copied to dir only after the call.
        char pattern[] = "/tmp/zolv_run_end_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
    }
    void TearDown() override { ASSERT_EQ(system(("rm -rf " + dir).c_str()), 0); }
};

}  // namespace

TEST(CliRunEnd, ExitStatusByReason) {
    struct Case { ZolvEndReason reason; uint8_t code; int want; };
    // Only an Exit call passes the program's own code through; the other reasons map to fixed
    // statuses, with both limits sharing 124.
    const Case cases[] = {
        {ZolvEndReason::ExitCall, 0, 0},
        {ZolvEndReason::ExitCall, 3, 3},
        {ZolvEndReason::ExitCall, 255, 255},
        {ZolvEndReason::Paused, 0, 125},
        {ZolvEndReason::InstructionLimit, 0, 124},
        {ZolvEndReason::FrameLimit, 0, 124},
        {ZolvEndReason::StartupFailed, 0, 1},
        {ZolvEndReason::UserEnded, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.reason));
        EXPECT_EQ(ZolvExitStatusOf({c.reason, c.code, ""}), c.want);
    }
}

TEST(CliRunEnd, SummaryNamesReasonPcAndCount) {
    // The pc and the count reach the summary through the global CPU record; the outcome argument
    // carries only the reason, the code and the text.
    MipsCpu.pc = 0x00100abc;
    MipsCpu.instructionCount = 4242;
    FILE* f = tmpfile();
    ZolvPrintSummary(f, {ZolvEndReason::Paused, 0, "unassigned instruction NI (word 0x4c000000)"});
    EXPECT_EQ(ReadAndCloseStream(f),
              "zolv: unassigned instruction NI (word 0x4c000000) at pc 0x00100abc after 4242 instructions\n");
}

TEST(CliRunEnd, RegisterViewsInThePanesFormats) {
    // The whole record is put back before the first assertion, because a failed ASSERT_EQ leaves
    // the test at once and would otherwise leak these values into later tests.
    MipsCpuRecord saved = MipsCpu;
    MipsCpu = MipsCpuRecord{};
    MipsCpu.gpr[2].lo = 0x1234;
    MipsCpu.gpr[2].hi = 0xFFFF;            // bits 64-127 are not shown
    MipsCpu.gpr[GPR_LO].lo = 0xFFFFFFFF80000000ull;
    const float values[3] = {1.5f, -2.25f, 123456.5f};
    // Copies the bit pattern of the float into the low half of the register; an assignment would
    // convert 1.5 to the integer 1.
    for (int i = 0; i < 3; ++i) memcpy(&MipsCpu.fpr[i].lo, &values[i], 4);
    MipsCpu.fprPtr[1] = reinterpret_cast<float*>(&MipsCpu.fpr[1].lo);  // set up or not, same value
    MipsCpu.sa = 0x48;
    const float acc = -0.125f;
    memcpy(&MipsCpu.fpuAcc, &acc, 4);
    MipsCpu.fcr31 = 0x00800040;

    FILE* f = tmpfile();
    ZolvPrintRegisters(f);
    const std::vector<std::string> lines = splitLines(ReadAndCloseStream(f));
    MipsCpu = saved;

    // 35 integer lines (r0-ra, hi, lo, sa), then 34 FPU lines (fp0-fp31, acc, fcr31).
    ASSERT_EQ(lines.size(), 69u);
    // A register name may be null, and the listing is then expected to print "?" in its place.
    auto name = [](const char* n) { return std::string(n ? n : "?"); };
    EXPECT_EQ(lines[0], name(debug_r5900_reg[0]) + " : 0000000000000000");
    EXPECT_EQ(lines[2], name(debug_r5900_reg[2]) + " : 0000000000001234");
    EXPECT_EQ(lines[33], name(debug_r5900_reg[33]) + " : ffffffff80000000");
    EXPECT_EQ(lines[34], "sa : 0000000000000048");
    char want[64];
    const char* fname = debug_r5900_cop1_reg[0] ? debug_r5900_cop1_reg[0] : "?";
    // Values fill at least 12 columns after the space: 1.500000 has 8 characters and gets 4
    // blanks, while 123456.500000 below has 13 and runs over uncut. The chosen floats are exact in
    // binary, so the six decimals involve no rounding.
    snprintf(want, sizeof want, "%4s :     1.500000", fname);
    EXPECT_EQ(lines[35], want);
    fname = debug_r5900_cop1_reg[1] ? debug_r5900_cop1_reg[1] : "?";
    snprintf(want, sizeof want, "%4s :    -2.250000", fname);
    EXPECT_EQ(lines[36], want);
    fname = debug_r5900_cop1_reg[2] ? debug_r5900_cop1_reg[2] : "?";
    snprintf(want, sizeof want, "%4s : 123456.500000", fname);
    EXPECT_EQ(lines[37], want);
    // 35 integer lines and 32 FPU registers come first, which puts acc at index 67 and fcr31 at
    // 68.
    EXPECT_EQ(lines[67], " acc :    -0.125000");
    EXPECT_EQ(lines[68], "fcr31 : 00800040");
}

TEST_F(CliRunEndFiles, MemoryDumpsWriteTheGuestBytes) {
    ASSERT_TRUE(MipsMemoryAlloc());
    // Each byte tells its own offset: 0x100100 + i holds 0x10 + i. The alias 0x80100118 is offset
    // 0x18, so its dump has to start with 0x28.
    for (uint32_t i = 0; i < 32; ++i) MipsMemory[0x100100 + i] = uint8_t(0x10 + i);
    const std::vector<ZolvMemoryDump> dumps = {
        {0x00100100, 8, dir + "/a.bin"},
        {0x80100118, 8, dir + "/b.bin"},   // the kernel-segment alias
        {0x00100100, 0, dir + "/empty.bin"},
    };
    FILE* err = tmpfile();
    EXPECT_TRUE(ZolvWriteMemoryDumps(dumps, err));
    EXPECT_EQ(ReadAndCloseStream(err), "");
    EXPECT_EQ(fileBytes(dir + "/a.bin"), (std::vector<uint8_t>{0x10, 0x11, 0x12, 0x13, 0x14, 0x15, 0x16, 0x17}));
    EXPECT_EQ(fileBytes(dir + "/b.bin"), (std::vector<uint8_t>{0x28, 0x29, 0x2A, 0x2B, 0x2C, 0x2D, 0x2E, 0x2F}));
    // A length of zero still creates the file.
    EXPECT_TRUE(fileExists(dir + "/empty.bin"));
    EXPECT_TRUE(fileBytes(dir + "/empty.bin").empty());
    FreeAllMemory();
}

TEST_F(CliRunEndFiles, OneRefusedRangeWritesNoDumpAtAll) {
    ASSERT_TRUE(MipsMemoryAlloc());
    const std::vector<ZolvMemoryDump> dumps = {
        {0x00100000, 16, dir + "/good.bin"},
        {0x01FFFFF8, 16, dir + "/bad.bin"},   // the last 8 bytes lie past main RAM
    };
    FILE* err = tmpfile();
    EXPECT_FALSE(ZolvWriteMemoryDumps(dumps, err));
    const std::string message = ReadAndCloseStream(err);
    // The range ends at 0x02000008, and the message must name the first unreadable byte, not the
    // start or the end of the range.
    EXPECT_NE(message.find("0x02000000"), std::string::npos) << message;
    EXPECT_NE(message.find("bad.bin"), std::string::npos) << message;
    // The valid range comes first in the list, so its missing file shows that the ranges are
    // checked before any output is created.
    EXPECT_FALSE(fileExists(dir + "/good.bin"));
    EXPECT_FALSE(fileExists(dir + "/bad.bin"));
    FreeAllMemory();
}

// A length near 4 GB is refused by the range check alone: nothing the size of
// the range is reserved (a process kept to 512 MB of address space still
// answers), and the refusal names the first byte past main RAM.
TEST_F(CliRunEndFiles, AHugeRangeIsRefusedWithoutReservingIt) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address-space limit cannot hold the sanitizer's shadow memory";
#else
    ASSERT_TRUE(MipsMemoryAlloc());
    const std::string path = dir + "/huge.bin";
    // In 32 bits this end wraps: 0x00100000 + 0xFFFFFFF0 gives 0x000FFFF0, which lies below the
    // start and would look like an end inside RAM.
    const std::vector<ZolvMemoryDump> dumps = {{0x00100000, 0xFFFFFFF0u, path}};
    // Runs in the child process of EXPECT_EXIT, so neither the lowered limit nor the exit reaches
    // the test program itself.
    auto dumpWithLittleMemory = [&dumps] {
        const rlimit limit{512ull << 20, 512ull << 20};
        setrlimit(RLIMIT_AS, &limit);
        FILE* err = tmpfile();
        const bool ok = ZolvWriteMemoryDumps(dumps, err);
        const std::string message = ReadAndCloseStream(err);
        // EXPECT_EXIT matches its pattern against the child's standard error, so the captured
        // message is repeated there.
        fprintf(stderr, "%s", message.c_str());
        exit(ok ? 3 : 0);
    };
    EXPECT_EXIT(dumpWithLittleMemory(), testing::ExitedWithCode(0), "byte 0x02000000 cannot be read");
    EXPECT_FALSE(fileExists(path));
    FreeAllMemory();
#endif
}

TEST_F(CliRunEndFiles, ADumpStreamsEveryBlockItCrosses) {
    // The BIOS through the uncached segment up to its last byte, and the
    // whole first RAM window: long ranges, written as they are read.
    ASSERT_TRUE(MipsMemoryAlloc());
    ASSERT_TRUE(MipsBiosMemoryAlloc());
    // Marks the first byte of each 4 KB page with the low 8 bits of the page number: page 0x3FF
    // holds 0xFF, page 1 holds 0x01.
    for (uint32_t i = 0; i < 0x400000; i += 0x1000) BiosMemory[i] = uint8_t(i >> 12);
    // The last byte of the RAM dump, as 0x00100000 + 0x1F00000 ends just past 0x1FFFFFF.
    MipsMemory[0x1FFFFFF] = 0xAB;
    FILE* err = tmpfile();
    ASSERT_TRUE(ZolvWriteMemoryDumps({{0xBFC00000, 0x400000, dir + "/bios.bin"},
                                      {0x00100000, 0x1F00000, dir + "/ram.bin"}},
                                     err));
    EXPECT_EQ(ReadAndCloseStream(err), "");
    const std::vector<uint8_t> bios = fileBytes(dir + "/bios.bin");
    ASSERT_EQ(bios.size(), 0x400000u);
    EXPECT_EQ(bios[0x3FF000], 0xFF);
    EXPECT_EQ(bios[0x001000], 0x01);
    const std::vector<uint8_t> ram = fileBytes(dir + "/ram.bin");
    ASSERT_EQ(ram.size(), 0x1F00000u);
    EXPECT_EQ(ram.back(), 0xAB);
    FreeAllMemory();
}

TEST_F(CliRunEndFiles, UnwritableDumpFileIsReported) {
    ASSERT_TRUE(MipsMemoryAlloc());
    FILE* err = tmpfile();
    // The range itself is valid; only the missing directory makes this fail.
    EXPECT_FALSE(ZolvWriteMemoryDumps({{0x00100000, 4, dir + "/no/such/dir/x.bin"}}, err));
    EXPECT_NE(ReadAndCloseStream(err).find("x.bin"), std::string::npos);
    FreeAllMemory();
}

TEST_F(CliRunEndFiles, SnapshotIsABmpOfTheImage) {
    SDL_Surface* image = SDL_CreateRGBSurface(SDL_SWSURFACE, 40, 30, 32, 0x00FF0000, 0x0000FF00,
                                              0x000000FF, 0xFF000000);
    ASSERT_NE(image, nullptr);
    SDL_FillRect(image, nullptr, SDL_MapRGB(image->format, 10, 20, 30));
    // One odd pixel in the last column and row reveals an image that is flipped, shifted or cut.
    SDL_Rect corner{39, 29, 1, 1};
    SDL_FillRect(image, &corner, SDL_MapRGB(image->format, 200, 100, 50));
    const std::string path = dir + "/shot.bmp";
    FILE* err = tmpfile();
    ASSERT_TRUE(ZolvWriteSnapshot(path, image, err));
    SDL_FreeSurface(image);

    SDL_Surface* back = SDL_LoadBMP(path.c_str());
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->w, 40);
    EXPECT_EQ(back->h, 30);
    auto pixel = [&](int x, int y) {
        // Steps by the pitch and pixel size of the loaded surface, since rows may be padded and
        // the depth may differ from that of the saved image.
        const uint8_t* p = static_cast<const uint8_t*>(back->pixels) + y * back->pitch +
                           x * back->format->BytesPerPixel;
        uint32_t v = 0;
        memcpy(&v, p, back->format->BytesPerPixel);
        uint8_t r, g, b;
        SDL_GetRGB(v, back->format, &r, &g, &b);
        return std::vector<int>{r, g, b};
    };
    EXPECT_EQ(pixel(0, 0), (std::vector<int>{10, 20, 30}));
    EXPECT_EQ(pixel(39, 29), (std::vector<int>{200, 100, 50}));
    SDL_FreeSurface(back);
    fclose(err);
}

TEST_F(CliRunEndFiles, SnapshotWithoutImageOrPlaceIsRefused) {
    // Both refusals write to this one stream. "s.bmp" is no part of "none.bmp", so the two
    // searches below prove two separate messages.
    FILE* err = tmpfile();
    EXPECT_FALSE(ZolvWriteSnapshot(dir + "/none.bmp", nullptr, err));
    EXPECT_FALSE(fileExists(dir + "/none.bmp"));
    SDL_Surface* image = SDL_CreateRGBSurface(SDL_SWSURFACE, 4, 4, 32, 0, 0, 0, 0);
    EXPECT_FALSE(ZolvWriteSnapshot(dir + "/no/such/dir/s.bmp", image, err));
    SDL_FreeSurface(image);
    const std::string message = ReadAndCloseStream(err);
    EXPECT_NE(message.find("none.bmp"), std::string::npos) << message;
    EXPECT_NE(message.find("s.bmp"), std::string::npos) << message;
}
