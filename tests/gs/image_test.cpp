// Image uploads through the transfer cursor, 24-bit data, and the
// local-to-local copy, including rectangles and bases that reach past the end
// of local memory (which wraps to its start).
#include <algorithm>
#include "gs_fixture.h"

namespace {

constexpr uint32_t IMAGE = 2;

// Destination buffer at base field `dbp` (x 64 words), `dbw` x 64 pixels wide.
void uploadTarget(uint32_t dbp, uint32_t dbw, uint32_t x, uint32_t y, uint32_t w, uint32_t h,
                  uint32_t psm = 0) {
    writeReg(0x50, bitbltbuf(0, 0, 0, dbp, dbw, psm));
    writeReg(0x51, trxposValue(0, 0, x, y));
    writeReg(0x52, trxregValue(w, h));
    writeReg(0x53, 0);
}

Packet imagePacket(uint32_t quads, uint32_t first = 1) {
    Packet p;
    p.tag({quads, 0, 0, 0, IMAGE, 0, 0});
    for (uint32_t i = 0; i < quads; i++)
        p.quad(first + 4 * i, first + 4 * i + 1, first + 4 * i + 2, first + 4 * i + 3);
    return p;
}

}  // namespace

TEST_F(Gs, ImageDataWalksTheRectangleAndStartsAgainAtTheTop) {
    uploadTarget(0x100, 1, 10, 20, 4, 2);        // buffer at word 0x4000, 64 wide
    Packet p = imagePacket(3);                   // 12 words into a 4 x 2 rectangle
    send(p);
    const uint32_t base = 0x4000;
    const uint32_t want[2][4] = {{9, 10, 11, 12}, {5, 6, 7, 8}};
    for (uint32_t y = 0; y < 2; y++)
        for (uint32_t x = 0; x < 4; x++)
            EXPECT_EQ(word(base + (20 + y) * 64 + 10 + x), want[y][x]) << x << "," << y;
    EXPECT_EQ(word(base + 20 * 64 + 9), 0u);
    EXPECT_EQ(word(base + 20 * 64 + 14), 0u);
    EXPECT_EQ(word(base + 22 * 64 + 10), 0u);
    EXPECT_EQ(imageX, 10);
    EXPECT_EQ(imageY, 21) << "the cursor waits at the start of the second row";
    EXPECT_EQ(gifMode, GIF_TAG);
}

TEST_F(Gs, ASecondImageTagContinuesTheSameRectangle) {
    uploadTarget(0, 1, 0, 0, 3, 3);
    Packet a = imagePacket(1, 1), b = imagePacket(1, 5);
    send(a);
    send(b);
    const uint32_t want[] = {1, 2, 3, 4, 5, 6, 7, 8};
    for (uint32_t i = 0; i < 8; i++) EXPECT_EQ(word((i / 3) * 64 + i % 3), want[i]) << i;
    EXPECT_EQ(imageX, 2);
    EXPECT_EQ(imageY, 2);
}

TEST_F(Gs, ImageWordsOutsideTheBufferAreDroppedButMoveTheCursor) {
    uploadTarget(0, 1, 62, 0, 4, 2);
    Packet p = imagePacket(2);
    send(p);
    EXPECT_EQ(word(62), 1u);
    EXPECT_EQ(word(63), 2u);
    EXPECT_EQ(word(64), 0u) << "x 64 is outside a 64-wide buffer, not the next row";
    EXPECT_EQ(word(65), 0u);
    EXPECT_EQ(word(64 + 62), 5u);
    EXPECT_EQ(word(64 + 63), 6u);
    EXPECT_EQ(word(128), 0u);
}

TEST_F(Gs, ImageTagWithNloopZeroStoresNothing) {
    uploadTarget(0, 1, 0, 0, 4, 4);
    Packet p;
    p.tag({0, 0, 0, 0, IMAGE, 0, 0});
    p.adTag(1).ad(0x3d, 0x42);
    send(p);
    EXPECT_EQ(fogcol, 0x42);
    EXPECT_EQ(word(0), 0u);
}

// Bases and rows near the top of local memory go on at its start.
TEST_F(Gs, UploadsWrapAtTheEndOfLocalMemory) {
    struct Case {
        const char* what;
        uint32_t dbp, dbw, x, y;
        uint32_t firstWord;          // where the first word lands
    };
    const Case cases[] = {
        {"highest base, row 2", 0x3fff, 1, 0, 2, (0xfffc0 + 128) & VRAM_WORD_MASK},
        {"row past the end", 0x3f00, 63, 5, 250, (0x3f00 * 64 + 250 * 4032 + 5) & VRAM_WORD_MASK},
        {"run across the end", 0x3fff, 2, 60, 0, 0xfffc0 + 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(GSinit(), 0);
        std::memset(vRam, 0, VRAM_BYTES);
        uploadTarget(c.dbp, c.dbw, c.x, c.y, 8, 1);
        Packet p = imagePacket(2);
        send(p);
        for (uint32_t i = 0; i < 8; i++)
            EXPECT_EQ(word((c.firstWord + i) & VRAM_WORD_MASK), i + 1) << i;
    }
}

// A zero destination width takes the last width / 32 with the height of a
// zero width: 20-pixel rows counted over all of memory, wrapping at its end.
TEST_F(Gs, ZeroDestinationWidthUsesTheLastWidthOverAllOfMemory) {
    writeReg(0x50, bitbltbuf(0, 0, 0, 0, 10, 0));
    uploadTarget(0x10, 0, 0, 2047, 20, 60000);
    ASSERT_EQ(dstbuf.bw, 20);
    constexpr uint32_t rows = 50400, words = rows * 20;
    Packet p;
    for (uint32_t sent = 0; sent < words;) {
        const uint32_t quads = std::min<uint32_t>(0x7fff, (words - sent) / 4);
        p.tag({quads, 0, 0, 0, IMAGE, 0, 0});
        for (uint32_t i = 0; i < 4 * quads; i++) p.words.push_back(1 + sent++);
    }
    send(p);
    EXPECT_EQ(word(0x400 + 2047 * 20), 1u);
    const uint32_t last = 2047 + rows - 1;
    EXPECT_EQ(word((0x400 + last * 20) & VRAM_WORD_MASK), 1 + (rows - 1) * 20);
    EXPECT_EQ(word((0x400 + last * 20 + 19) & VRAM_WORD_MASK), words);
}

// Sizes a guest can write that the rectangle walk never meets again: the
// cursor runs on along the row and drops what is outside the buffer.
TEST_F(Gs, DegenerateRectanglesNeitherHangNorOverrun) {
    const struct { const char* what; uint32_t w, h; } cases[] = {
        {"zero width", 0, 4},
        {"negative width", 0xffffffffu, 4},
        {"largest width", 0x7fffffffu, 0x7fffffffu},
        {"zero height", 4, 0},
        {"negative height", 4, 0x80000000u},
    };
    std::vector<uint32_t> big(4 * 0x8000, 0x11111111);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_EQ(GSinit(), 0);
        std::memset(vRam, 0, VRAM_BYTES);
        uploadTarget(0, 1, 60, 7, c.w, c.h);
        big[0] = 0x7fff;
        big[1] = IMAGE << 26;
        for (int i = 0; i < 128; i++) GSgifTransfer(big.data(), 0x8000);
        EXPECT_GE(imageX, 0);
        EXPECT_GE(imageY, 0);
        // Whatever was stored lies in the rectangle's columns of the buffer.
        for (uint32_t w = 0; w < VRAM_WORDS; w++) {
            if (word(w)) {
                ASSERT_GE(w % 64, 60u) << w;
            }
        }
        EXPECT_EQ(word(7 * 64 + 60), 0x11111111u);
    }
}

TEST_F(Gs, TwentyFourBitDataPacksThreeBytesPerPixel) {
    uploadTarget(0, 1, 0, 0, 64, 4, 1);
    Packet p;
    p.tag({3, 0, 0, 0, IMAGE, 0, 0});
    std::vector<uint8_t> bytes(48);
    for (uint32_t i = 0; i < 48; i++) bytes[i] = uint8_t(i + 1);
    const size_t at = p.words.size();
    p.words.resize(at + 12);
    std::memcpy(p.words.data() + at, bytes.data(), 48);
    send(p);
    for (uint32_t k = 0; k < 16; k++)
        EXPECT_EQ(word(k), uint32_t(3 * k + 1) | uint32_t(3 * k + 2) << 8 | uint32_t(3 * k + 3) << 16)
            << k;
    EXPECT_EQ(word(16), 0u);
    EXPECT_EQ(imageX, 16);
}

// A tag whose NLOOP is not a multiple of three ends with a short group (5 or
// 10 whole pixels) and never takes the quadwords after it; a split anywhere
// gives the same pixels.
TEST_F(Gs, TwentyFourBitShortGroupsAndSplits) {
    for (uint32_t nloop : {1u, 2u, 3u, 4u, 5u, 7u}) {
        Packet p;
        p.tag({nloop, 0, 0, 0, IMAGE, 0, 0});
        for (uint32_t i = 0; i < 4 * nloop; i++) p.words.push_back(0x01010101u * (i + 1));
        p.adTag(1).ad(0x3d, 0x99);
        const uint32_t pixels = (nloop / 3) * 16 + (nloop % 3) * 16 / 3;

        std::vector<uint32_t> whole;
        for (uint32_t cut = 0; cut < p.quads(); cut++) {
            SCOPED_TRACE(testing::Message() << "nloop " << nloop << " cut " << cut);
            ASSERT_EQ(GSinit(), 0);
            std::memset(vRam, 0, VRAM_BYTES);
            uploadTarget(0, 1, 0, 0, 64, 1, 1);
            GSgifTransfer(p.data(), cut);
            GSgifTransfer(p.data() + 4 * cut, p.quads() - cut);
            EXPECT_EQ(fogcol, 0x99) << "the quadwords after the image data are a tag";
            EXPECT_EQ(imageX, int32_t(pixels));
            std::vector<uint32_t> got(vRamUL, vRamUL + 64);
            if (cut == 0) whole = got;
            else EXPECT_EQ(got, whole);
            for (uint32_t k = 0; k < 64; k++) EXPECT_EQ(got[k] >> 24, 0u);
        }
    }
}

TEST_F(Gs, LocalCopyShiftsARowRightWithoutSmearing) {
    for (uint32_t x = 0; x < 8; x++) word(x) = 0x100 + x;
    writeReg(0x50, bitbltbuf(0, 1, 0, 0, 1, 0));
    writeReg(0x51, trxposValue(0, 0, 1, 0));
    writeReg(0x52, trxregValue(8, 1));
    writeReg(0x53, 2);
    EXPECT_EQ(word(0), 0x100u);
    for (uint32_t x = 1; x < 9; x++) EXPECT_EQ(word(x), 0x100 + x - 1) << x;

    // And left: first word first.
    writeReg(0x51, trxposValue(1, 0, 0, 0));
    writeReg(0x53, 2);
    for (uint32_t x = 0; x < 8; x++) EXPECT_EQ(word(x), 0x100 + x) << x;
}

// Rows of two buffers that overlap in memory are walked word by word in the
// row's direction: a forward walk onto words it will read later repeats them.
TEST_F(Gs, LocalCopyBetweenOverlappingBuffersWalksWordByWord) {
    for (uint32_t x = 0; x < 200; x++) word(x) = 0x500 + x;
    writeReg(0x50, bitbltbuf(0, 2, 0, 1, 2, 0));  // source at 0, destination at 64, both 128 wide
    writeReg(0x51, trxposValue(0, 0, 0, 0));
    writeReg(0x52, trxregValue(100, 1));
    writeReg(0x53, 2);
    for (uint32_t x = 0; x < 100; x++) EXPECT_EQ(word(64 + x), 0x500 + x % 64) << x;
    EXPECT_EQ(word(164), 0x500u + 164);
    EXPECT_EQ(word(63), 0x500u + 63);
}

TEST_F(Gs, LocalCopyIsCutToBothBuffers) {
    // Source 64 wide at word 0, destination 128 wide at word 0x8000.
    for (uint32_t y = 0; y < 4; y++)
        for (uint32_t x = 0; x < 64; x++) word(y * 64 + x) = y << 8 | x;
    writeReg(0x50, bitbltbuf(0, 1, 0, 0x200, 2, 0));
    writeReg(0x51, trxposValue(60, 1, 10, 5));
    writeReg(0x52, trxregValue(10, 2));
    writeReg(0x53, 2);
    for (uint32_t y = 0; y < 3; y++)
        for (uint32_t x = 0; x < 12; x++) {
            const uint32_t got = word(0x8000 + (5 + y) * 128 + 10 + x);
            const uint32_t want = (y < 2 && x < 4) ? ((1 + y) << 8 | (60 + x)) : 0;
            EXPECT_EQ(got, want) << x << "," << y;
        }

    std::memset(vRam + 0x8000 * 4, 0, 0x10000);
    writeReg(0x51, trxposValue(64, 0, 0, 0));     // source start outside its buffer
    writeReg(0x53, 2);
    writeReg(0x51, trxposValue(0, 0, 0, 0));
    writeReg(0x52, trxregValue(0xfffffff0u, 2));   // negative width
    writeReg(0x53, 2);
    for (uint32_t w = 0x8000; w < 0x8000 + 0x4000; w++) ASSERT_EQ(word(w), 0u);
}

TEST_F(Gs, LocalCopyWrapsAtTheEndOfLocalMemory) {
    word(0x80) = 0xabc;                           // row 3 of the highest base, wrapped
    writeReg(0x50, bitbltbuf(0x3fff, 1, 0, 0x3fff, 1, 0));
    writeReg(0x51, trxposValue(0, 3, 5, 1000));
    writeReg(0x52, trxregValue(1, 1));
    writeReg(0x53, 2);
    EXPECT_EQ(word((0xfffc0 + 64 * 1000 + 5) & VRAM_WORD_MASK), 0xabcu);
}
