/*
 * Checks how files are opened, measured and closed, and how ELF headers are read or refused. The
 * header tests build an image, damage it if need be and load it without the copies to guest
 * memory, then compare pane lines, error counts and table entries kept. The stream and the header
 * tables are shared globals, so the table-driven tests close each file before loading the next.
 */
#include <cstring>
#include "cpu/r5900.h"
#include "elf_fixture.h"

TEST_F(Loader, OpeningReportsTheSizeInKilobytes) {
    const std::string path = writeTempFile("2k.bin", Bytes(2048, 0x41));
    EXPECT_TRUE(ElfOpenFile(path.c_str()));
    EXPECT_EQ(ElfFileSize, 2048);
    EXPECT_EQ(ftell(ElfFile), 0) << "measuring the size must not move the stream";
    EXPECT_EQ(newPaneLines(), Lines{"File:Opening Elf : " + path + " ( size : 2.000 Ko)"});
    ElfCloseFile();
    EXPECT_EQ(ElfFile, nullptr);
    EXPECT_EQ(newPaneLines(), Lines{"File:Close Elf File"});
}

TEST_F(Loader, OpeningAMissingFileNamesTheSystemError) {
    EXPECT_FALSE(ElfOpenFile("/nonexistent/zolv.elf"));
    EXPECT_EQ(ElfFile, nullptr);
    EXPECT_EQ(newPaneLines(), Lines{"File:Error opening :/nonexistent/zolv.elf: No such file or directory"});
    ElfCloseFile();   // closing what never opened is harmless
}

// On Linux fopen can open a directory for reading and only a later read fails, so both openers
// have to detect one themselves. Only the ELF opener's line gives the reason.
TEST_F(Loader, ADirectoryIsNotOpenedAsAFile) {
    const std::string dir = testing::TempDir();
    EXPECT_FALSE(ElfOpenFile(dir.c_str()));
    EXPECT_EQ(ElfFile, nullptr);
    EXPECT_FALSE(BiosOpenFile(dir.c_str()));
    EXPECT_EQ(BiosFile, nullptr);
    EXPECT_EQ(newPaneLines(),
              (Lines{"File:Error opening :" + dir + ": Is a directory", "File:Error opening " + dir}));
}

TEST_F(Loader, FileSizeOfLeavesThePositionAlone) {
    const std::string path = writeTempFile("size.bin", Bytes(300, 1));
    FILE* f = fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    // A position at neither the start nor the end, so that a size measured by seeking shows up if
    // the move is not undone.
    fseek(f, 123, SEEK_SET);
    EXPECT_EQ(FileSizeOf(f), 300);
    EXPECT_EQ(ftell(f), 123);
    fclose(f);
}

namespace {

// Tables of the given lengths whose entries hold no bytes, so only header reading is exercised.
// Addresses step by 0x100 per segment and 0x10 per section: segment 2 lies at 0x100200.
ElfSpec withTables(int segments, int sections) {
    ElfSpec s;
    for (int i = 0; i < segments; ++i) s.segments.push_back({PAYLOAD_AT, 0x100000u + 0x100u * i, 0});
    for (int i = 0; i < sections; ++i) s.sections.push_back({1, 0x100000u + 0x10u * i, PAYLOAD_AT, 0});
    return s;
}

Bytes truncated(Bytes b, size_t size) {
    b.resize(size);
    return b;
}

Bytes filled(size_t size, uint8_t v) { return Bytes(size, v); }

// The two counts are the entries kept, which for a damaged file can be fewer than its header
// announces.
struct HeaderCase {
    const char* what;
    Bytes file;
    Lines lines;
    uint8_t errors;
    uint16_t programHeaders, sectionHeaders;
};

// Overwrites one field of a finished image. Width 1 writes a byte, as for the file class at offset
// 4; other widths write 16 bits, as for the file type at 16 and the machine at 18.
Bytes withHeaderField(Bytes b, size_t at, uint32_t value, int width) {
    if (width == 1) b[at] = uint8_t(value);
    else put16(b, at, value);
    return b;
}

// Changes the announced count but adds no entries, so the header can promise more than the file
// holds.
ElfSpec announcing(ElfSpec s, int programHeaders) {
    s.phnum = programHeaders;
    return s;
}

// Flags 6 lack the execute bit, 1, so both segments are read and kept, yet the file is refused for
// having nothing to run.
ElfSpec dataOnly() {
    ElfSpec s = withTables(2, 1);
    for (Segment& seg : s.segments) seg.flags = 6;   // readable, writable
    return s;
}

const Lines notAnElf = {"File:Read Elf Header ", "File:Elf refused: not an ELF file", "File:Read Elf Header ERROR"};

}  // namespace

TEST_F(Loader, HeaderTablesAreReadWhateverTheirLength) {
    // The last number in a table's line is its length, not its last index: 3 entries, 0 to 2, are
    // reported as "0 to 3".
    const HeaderCase cases[] = {
        {"3 program and 12 section headers", buildElf(withTables(3, 12)),
         {"File:Read Elf Header ", "File:Read Elf Program Header Numero 0 to 3",
          "File:Read Elf Section Header Numero 0 to 12", "File:Read Elf Header DONE"},
         0, 3, 12},
        {"31 program headers", buildElf(withTables(31, 1)),
         {"File:Read Elf Header ", "File:Read Elf Program Header Numero 0 to 31",
          "File:Read Elf Section Header Numero 0 to 1", "File:Read Elf Header DONE"},
         0, 31, 1},
        {"40 section headers", buildElf(withTables(1, 40)),
         {"File:Read Elf Header ", "File:Read Elf Program Header Numero 0 to 1",
          "File:Read Elf Section Header Numero 0 to 40", "File:Read Elf Header DONE"},
         0, 1, 40},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Printed p = load(c.file, false);
        EXPECT_EQ(p.pane, c.lines);
        EXPECT_EQ(headerErrors, c.errors);
        EXPECT_EQ(ico_elf_prg_hdr.size(), c.programHeaders);
        EXPECT_EQ(ico_elf_sec_hdr.size(), c.sectionHeaders);
        ElfCloseFile();
    }
}

// Each is counted, so that start-up ends instead of running what lies in RAM.
TEST_F(Loader, FilesThatCannotBeRunAreRefused) {
    const Bytes elf = buildElf(withTables(3, 3));
    // Each missing entry counts as an error. Cutting at 52 + 32 + 10 leaves the 52-byte file
    // header, one whole 32-byte program header and 10 bytes of the second, so one is kept and two
    // are counted. Announcing 65535 with 3 present misses 65532, and the count stops at 255;
    // wrapping to eight bits would give 252.
    const HeaderCase cases[] = {
        {"file shorter than a file header", truncated(elf, 40),
         {"File:Read Elf Program Header Numero 0 to 0", "File:Read Elf Section Header Numero 0 to 0",
          "File:Read Elf Header ERROR"},
         1, 0, 0},
        {"program table cut in its second entry", truncated(buildElf(withTables(3, 0)), 52 + 32 + 10),
         {"File:Read Elf Header ", "File:Read Elf Program Header Numero 0 to 3",
          "File:Read Elf Section Header Numero 0 to 0", "File:Read Elf Header ERROR"},
         2, 1, 0},
        {"section table cut in its last entry", truncated(elf, elf.size() - 1),
         {"File:Read Elf Header ", "File:Read Elf Program Header Numero 0 to 3",
          "File:Read Elf Section Header Numero 0 to 3", "File:Read Elf Header ERROR"},
         1, 3, 2},
        {"65535 program headers announced, 3 in the file", buildElf(announcing(withTables(3, 0), 65535)),
         {"File:Read Elf Header ", "File:Read Elf Program Header Numero 0 to 65535",
          "File:Read Elf Section Header Numero 0 to 0", "File:Read Elf Header ERROR"},
         255, 3, 0},
        {"a file of zeros", filled(4096, 0), notAnElf, 1, 0, 0},
        {"every count and offset at its maximum", filled(64, 0xFF), notAnElf, 1, 0, 0},
        {"a 64-bit ELF file", withHeaderField(elf, 4, 2, 1),
         {"File:Read Elf Header ", "File:Elf refused: not a 32-bit little-endian ELF file",
          "File:Read Elf Header ERROR"},
         1, 0, 0},
        {"an object file", withHeaderField(elf, 16, 1, 2),
         {"File:Read Elf Header ", "File:Elf refused: not an executable", "File:Read Elf Header ERROR"}, 1, 0, 0},
        {"an executable for another machine", withHeaderField(elf, 18, 3, 2),
         {"File:Read Elf Header ", "File:Elf refused: not a MIPS executable", "File:Read Elf Header ERROR"},
         1, 0, 0},
        {"no program headers", buildElf(withTables(0, 2)),
         {"File:Read Elf Header ", "File:Read Elf Program Header Numero 0 to 0",
          "File:Read Elf Section Header Numero 0 to 2", "File:Elf refused: no loadable executable segment",
          "File:Read Elf Header ERROR"},
         1, 0, 2},
        {"data segments only", buildElf(dataOnly()),
         {"File:Read Elf Header ", "File:Read Elf Program Header Numero 0 to 2",
          "File:Read Elf Section Header Numero 0 to 1", "File:Elf refused: no loadable executable segment",
          "File:Read Elf Header ERROR"},
         1, 2, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const Printed p = load(c.file, false);
        EXPECT_EQ(p.pane, c.lines);
        EXPECT_EQ(headerErrors, c.errors);
        EXPECT_EQ(ico_elf_prg_hdr.size(), c.programHeaders);
        EXPECT_EQ(ico_elf_sec_hdr.size(), c.sectionHeaders);
        ElfCloseFile();
    }
}

TEST_F(Loader, HeaderFieldsAndEntryPointComeFromTheFile) {
    ElfSpec s;
    s.entry = 0x00123450;
    // The two segments differ in every field and the second is the one checked, so an entry read
    // from the wrong place cannot pass.
    s.segments = {{0x1000, 0x00100000, 0x20}, {0x1020, 0x00200000, 0x8}};
    s.sections = {{0, 0, 0, 0}, {8, 0x00300000, 0, 0x40}};
    load(buildElf(s), false);
    EXPECT_EQ(MipsCpu.entryPoint, 0x00123450u);
    EXPECT_EQ(ico_elf_hdr.e_phnum, 2);
    EXPECT_EQ(ico_elf_prg_hdr[1].p_offset, 0x1020u);
    EXPECT_EQ(ico_elf_prg_hdr[1].p_paddr, 0x00200000u);
    EXPECT_EQ(ico_elf_prg_hdr[1].p_filesz, 0x8u);
    EXPECT_EQ(ico_elf_sec_hdr[1].sh_type, 8u);
    EXPECT_EQ(ico_elf_sec_hdr[1].sh_addr, 0x00300000u);
    EXPECT_EQ(ico_elf_sec_hdr[1].sh_size, 0x40u);
}

TEST_F(Loader, ShortHeaderLeavesTheEntryPointAlone) {
    // A marker, set here because SetUp clears the CPU record. The 51 bytes loaded are one short of
    // the 52-byte file header, so no entry point may be taken from them.
    MipsCpu.entryPoint = 0xDEAD;
    load(truncated(buildElf(withTables(1, 1)), 51), false);
    EXPECT_EQ(MipsCpu.entryPoint, 0xDEADu);
}

TEST_F(Loader, DumpsListTheHeaders) {
    ElfSpec s;
    s.entry = 0x100008;
    s.segments = {{0x1000, 0x00100000, 0x20}};
    s.sections = {{1, 0x00100000, 0x1000, 0x20}};
    load(buildElf(s), false);
    // Starts after load has ended its own capture, since only one capture of standard output can
    // be active at a time.
    testing::internal::CaptureStdout();
    ElfPrintSectionInfo(0);
    ElfPrintSectionInfo(1);   // beyond the table: nothing
    const std::string out = testing::internal::GetCapturedStdout();
    const std::string dashes(74, '-');
    // Values appear in hexadecimal, then in decimal: the address 0x100000 as 100000 ( 1048576 ),
    // the size 0x20 as 20 ( 32 ).
    EXPECT_EQ(out, dashes + "\nSection numero : 0\n Type : 1 ( 1 )\n Numero Index Section : 0 ( 0 )\n"
                   " Section Start Adress : 100000 ( 1048576 )\n Offset from start : 1000 ( 4096 )\n"
                   " Size : 20 ( 32 ) \n Alignement : 0 ( 0 ) \n Fixed Size Entry : 0 ( 0 ) \n" +
                       dashes + "\n");
}
