/*
 * Opens small, oversized, exactly fitting and absent BIOS images and checks the bytes in
 * BiosMemory, the result of CopyBiosToMemory and the pane lines. newPaneLines returns only what
 * was added since its last call, so where it is called decides which messages a test sees.
 */
#include <cstring>
#include "elf_fixture.h"

TEST_F(Loader, BiosImageIsCopiedToTheStartOfTheBiosArea) {
    const Bytes image = {0x10, 0x20, 0x30, 0x40, 0x50, 0x60, 0x70, 0x80, 0x90, 0xA0};
    const std::string path = writeTempFile("bios.bin", image);
    // The image has 10 bytes, so the marker in byte 10 survives only if the copy stops at the
    // image's length.
    memset(BiosMemory, 0xEE, 16);
    EXPECT_TRUE(BiosOpenFile(path.c_str()));
    EXPECT_EQ(CopyBiosToMemory(), 0);
    BiosCloseFile();
    EXPECT_EQ(0, memcmp(BiosMemory, image.data(), image.size()));
    EXPECT_EQ(BiosMemory[10], 0xEE);
    EXPECT_EQ(newPaneLines(), (Lines{"File:Opening BIOS : " + path + " ( size : 0.010 Ko)",
                                     "Init:Copy BIOS To Memory:...Done", "File:Close Bios File"}));
}

TEST_F(Loader, BiosImageLongerThanTheAreaStopsAtItsEnd) {
    Bytes image(BIOS_AREA_SIZE + 3, 0x5A);
    // A distinct value in the last byte that fits shows that the copy reaches the very end of the
    // area.
    image[BIOS_AREA_SIZE - 1] = 0x77;
    const std::string path = writeTempFile("bigbios.bin", image);
    ASSERT_TRUE(BiosOpenFile(path.c_str()));
    // Discards the opening message, leaving only the copy's lines for the check below.
    newPaneLines();
    // Three bytes are left over, yet the result is 1: it signals the cut and does not count bytes.
    EXPECT_EQ(CopyBiosToMemory(), 1);
    EXPECT_EQ(BiosMemory[BIOS_AREA_SIZE - 1], 0x77);
    for (uint32_t i = 0; i < MEMORY_SPARE_BYTES; ++i) EXPECT_EQ(BiosMemory[BIOS_AREA_SIZE + i], 0);
    EXPECT_EQ(newPaneLines(), (Lines{"Init:Copy BIOS To Memory: image longer than 4 M bytes, the rest is ignored",
                                     "Init:Copy BIOS To Memory:...Done"}));
}

TEST_F(Loader, BiosImageOfExactlyTheAreaSizeFits) {
    const std::string path = writeTempFile("fullbios.bin", Bytes(BIOS_AREA_SIZE, 0x33));
    ASSERT_TRUE(BiosOpenFile(path.c_str()));
    EXPECT_EQ(CopyBiosToMemory(), 0);
    EXPECT_EQ(BiosMemory[BIOS_AREA_SIZE - 1], 0x33);
}

TEST_F(Loader, MissingBiosImageIsReported) {
    EXPECT_FALSE(BiosOpenFile("/nonexistent/bios.bin"));
    // With no image open the copy still returns 0 and prints its usual line, so a caller learns of
    // the failure only from BiosOpenFile.
    EXPECT_EQ(CopyBiosToMemory(), 0);
    BiosCloseFile();
    EXPECT_EQ(newPaneLines(), (Lines{"File:Error opening /nonexistent/bios.bin",
                                     "Init:Copy BIOS To Memory:...Done", "File:Close Bios File"}));
}
