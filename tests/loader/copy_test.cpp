/*
 * Loads ELF images built in memory and checks which bytes reach guest RAM, which ranges are
 * recorded in MipsCpu, and what is counted and printed. A test describes segments, sections and
 * payload in an ElfSpec, turns it into a file with buildElf and passes that to load, which returns
 * the printed text. Segments are copied first and sections second, so a section can overwrite what
 * a segment placed. programErrors and sectionErrors count the two passes separately. Tests that
 * load several files close each one before the next.
 */
#include <cstring>
#include "cpu/r5900.h"
#include "elf_fixture.h"

namespace {

// Consecutive values let a comparison tell which payload offset a byte came from. Starting at 1, a
// payload of up to 255 bytes holds no zero, so copied bytes differ from cleared RAM; longer ones
// wrap around at 256.
Bytes counting(size_t n, uint8_t from = 1) {
    Bytes b(n);
    for (size_t i = 0; i < n; ++i) b[i] = uint8_t(from + i);
    return b;
}

}  // namespace

TEST_F(Loader, SegmentLandsAtItsPhysicalAddressAndIsRecorded) {
    ElfSpec s;
    // The second segment reuses payload bytes from 0x10 on and has an odd address and length, so
    // neither alignment nor separate file ranges can be assumed by the copy.
    s.segments = {{PAYLOAD_AT, 0x00100000, 0x30}, {PAYLOAD_AT + 0x10, 0x00180001, 0x7}};
    s.payload = counting(0x30);
    // Fills 0xFFFF0 to 0x10004F, a margin on both sides of the first segment, so that a copy
    // starting a byte early or ending a byte late changes a 0xEE.
    memset(MipsMemory + 0xFFFF0, 0xEE, 0x60);
    const Printed p = load(buildElf(s));
    EXPECT_EQ(0, memcmp(MipsMemory + 0x100000, s.payload.data(), 0x30));
    EXPECT_EQ(MipsMemory[0xFFFFF], 0xEE);
    EXPECT_EQ(MipsMemory[0x100030], 0xEE);
    EXPECT_EQ(0, memcmp(MipsMemory + 0x180001, s.payload.data() + 0x10, 7));
    EXPECT_EQ(MipsMemory[0x180008], 0);
    EXPECT_EQ(MipsCpu.programSectionCount, 2u);
    EXPECT_EQ(MipsCpu.programStart[0], 0x100000u);
    // Ends are exclusive: 0x100000 + 0x30 and, below, 0x180001 + 7 = 0x180008.
    EXPECT_EQ(MipsCpu.programEnd[0], 0x100030u);
    EXPECT_EQ(MipsCpu.programStart[1], 0x180001u);
    EXPECT_EQ(MipsCpu.programEnd[1], 0x180008u);
    // The order of these eight lines matters to the other tests, which cut the pane by position:
    // four for the headers, two for the segments, two for the sections.
    EXPECT_EQ(p.pane, (Lines{"File:Read Elf Header ", "File:Read Elf Program Header Numero 0 to 2",
                             "File:Read Elf Section Header Numero 0 to 0", "File:Read Elf Header DONE",
                             "Init:Copy Program To Memory: ", "Init:Copy Program To Memory: Done",
                             "Init:Copy Section To Memory: ", "Init:Copy Section To Memory: Done"}));
    EXPECT_EQ(programErrors, 0);
}

namespace {

// A byte missing from the file counts as one error and the segment is still recorded. A segment
// that does not fit main RAM counts as one error in total and is not recorded.
struct SegmentCase {
    const char* what;
    std::vector<Segment> segments;
    size_t payload;
    Lines programLines;               // between the two copy titles
    uint8_t errors;
    uint32_t recorded;
};

}  // namespace

// A size of 0x20 with 0x18 bytes in the file gives 8 errors. The range check has to work in more
// than 32 bits: 0xFFFFFFF0 + 0x20 is 0x100000010, which cut to 32 bits would be 0x10 and look like
// an address inside RAM. An end of exactly 0x2000000 is accepted, one byte more is not.
TEST_F(Loader, BadSegmentsAreCountedAndNeverWrittenOutsideMainRam) {
    const SegmentCase cases[] = {
        {"file bytes run past the end of the file", {{PAYLOAD_AT, 0x100000, 0x20}}, 0x18,
         {"Init:Copy Program To Memory: Done with 8 errors"}, 8, 1},
        {"offset past the end of the file", {{0x7FFFFFF0, 0x100000, 0x10}}, 0,
         {"Init:Copy Program To Memory: Done with 16 errors"}, 16, 1},
        {"segment running past main RAM", {{PAYLOAD_AT, 0x1FFFFF0, 0x11}}, 0x11,
         {"Init:Segment 0 ( 1fffff0 - 2000001 ) outside main memory, skipped",
          "Init:Copy Program To Memory: Done with 1 errors"},
         1, 0},
        {"segment whose end wraps 32 bits", {{PAYLOAD_AT, 0xFFFFFFF0, 0x20}}, 0x20,
         {"Init:Segment 0 ( fffffff0 - 100000010 ) outside main memory, skipped",
          "Init:Copy Program To Memory: Done with 1 errors"},
         1, 0},
        {"segment ending at the last byte of main RAM", {{PAYLOAD_AT, 0x1FFFFF0, 0x10}}, 0x10,
         {"Init:Copy Program To Memory: Done"}, 0, 1},
        {"overlapping segments", {{PAYLOAD_AT, 0x100000, 0x10}, {PAYLOAD_AT + 4, 0x100008, 0x10}}, 0x20,
         {"Init:Copy Program To Memory: Done"}, 0, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh record for each case, so the section count below belongs to this load alone.
        MipsCpu = MipsCpuRecord{};
        ElfSpec s;
        s.segments = c.segments;
        s.payload = counting(c.payload);
        const Printed p = load(buildElf(s));
        const Lines want = [&] {
            Lines l{"Init:Copy Program To Memory: "};
            l.insert(l.end(), c.programLines.begin(), c.programLines.end());
            return l;
        }();
        // Drops the four header lines in front and the two section lines behind, leaving the
        // program title and its outcome.
        EXPECT_EQ(Lines(p.pane.begin() + 4, p.pane.end() - 2), want);
        EXPECT_EQ(programErrors, c.errors);
        EXPECT_EQ(MipsCpu.programSectionCount, c.recorded);
        ElfCloseFile();
    }
}

// The later segment covers only 0x100008 to 0x10000B, so the first must still show on both sides
// of it: eight bytes before and four after.
TEST_F(Loader, OverlappingSegmentsLetTheLaterOneWin) {
    ElfSpec s;
    s.segments = {{PAYLOAD_AT, 0x100000, 0x10}, {PAYLOAD_AT + 0x40, 0x100008, 0x4}};
    s.payload = counting(0x44);
    load(buildElf(s));
    EXPECT_EQ(0, memcmp(MipsMemory + 0x100000, s.payload.data(), 8));
    EXPECT_EQ(0, memcmp(MipsMemory + 0x100008, s.payload.data() + 0x40, 4));
    EXPECT_EQ(0, memcmp(MipsMemory + 0x10000C, s.payload.data() + 0xC, 4));
}

// Fourteen program headers, the code in the thirteenth: every loadable one
// is copied and recorded, and the code range is the one named for decoding.
TEST_F(Loader, EveryLoadableSegmentIsRecordedWhereverTheCodeIs) {
    constexpr uint32_t NOTE = 4, RX = 5, RW = 6;
    ElfSpec s;
    s.entry = 0x10C004;
    for (uint32_t i = 0; i < 14; ++i) {
        const uint32_t type = i == 3 ? NOTE : 1;
        // One byte per segment, 0x1000 apart, each from its own payload offset, so a mixed-up
        // header shows as a wrong value or address.
        s.segments.push_back({PAYLOAD_AT + i, 0x100000 + 0x1000 * i, 1, type, i == 12 ? RX : RW});
    }
    // Makes the code range 0x10C000 to 0x10C007, so that the entry point 0x10C004 lies inside it.
    s.segments[12].filesz = 8;
    s.payload = counting(32, 0x40);
    const Printed p = load(buildElf(s));
    EXPECT_EQ(programErrors, 0);
    EXPECT_EQ(MipsCpu.programSectionCount, 13u) << "the note has no range";
    // codeSegment counts recorded ranges, not program headers: the note at header 3 has none, so
    // header 12 is range 11 and header 13 is range 12. Asserted first because the value is used as
    // an index below.
    ASSERT_LT(MipsCpu.codeSegment, MipsCpu.programSectionCount);
    EXPECT_EQ(MipsCpu.programStart[MipsCpu.codeSegment], 0x10C000u);
    EXPECT_EQ(MipsCpu.programEnd[MipsCpu.codeSegment], 0x10C008u);
    EXPECT_EQ(MipsCpu.programStart[12], 0x10D000u);
    EXPECT_EQ(MipsCpu.programEnd[12], 0x10D001u);
    EXPECT_EQ(0, memcmp(MipsMemory + 0x10C000, s.payload.data() + 12, 8));
    // Header 13 takes payload[13], and the payload starts at 0x40, so the byte is 0x4D.
    EXPECT_EQ(MipsMemory[0x10D000], 0x40 + 13);
    EXPECT_EQ(MipsMemory[0x103000], 0) << "the note was not copied";
    EXPECT_EQ(Lines(p.pane.begin() + 5, p.pane.end() - 2), Lines{"Init:Copy Program To Memory: Done"});
}

// A note (or ABI flags, register information) may name the addresses of the
// code it describes; copying it would put its bytes over the program.
TEST_F(Loader, HeadersThatAreNotLoadableAreNotCopied) {
    constexpr uint32_t NOTE = 4, ABIFLAGS = 0x70000003, RX = 5;
    ElfSpec s;
    s.entry = 0x100008;
    // The note names the entry point's own address and the ABI flags the start of the code;
    // copying either would replace bytes compared below.
    s.segments = {{PAYLOAD_AT, 0x100000, 0x20, 1, RX}, {PAYLOAD_AT + 0x20, 0x100008, 0x10, NOTE, 4},
                  {PAYLOAD_AT + 0x30, 0x100000, 0x8, ABIFLAGS, 4}};
    s.payload = counting(0x40);
    load(buildElf(s));
    EXPECT_EQ(programErrors, 0);
    EXPECT_EQ(0, memcmp(MipsMemory + 0x100000, s.payload.data(), 0x20)) << "the code is intact";
    EXPECT_EQ(MipsCpu.programSectionCount, 1u);
    EXPECT_EQ(MipsCpu.codeSegment, 0u);
}

namespace {

// The changed range is half open, and 0 to 0 means that no byte may change. For a section cut
// short by the end of the file it covers only the bytes that were there.
struct SectionCase {
    const char* what;
    Section section;
    uint32_t checkFrom, checkTo;   // RAM range expected to change
    bool zeroed;                   // type 8: zeros, otherwise the payload
    std::string out;
    Lines lines;                   // after the section title
    uint8_t errors;
};

}  // namespace

// A section may end at 0x1FFFFFE but not at 0x1FFFFFF, a tighter limit than for segments. A
// refused section counts as one error, whereas one running off the file counts each missing byte:
// from payload offset 0x30 of 0x40, a size of 0x20 finds 16 bytes and misses 16.
TEST_F(Loader, SectionsAreCopiedOrZeroedWithinTheirLimit) {
    const SectionCase cases[] = {
        {"type 8 section zeroes its range", {8, 0x100010, 0, 0x20}, 0x100010, 0x100030, true, "",
         {"Init:Copy Section To Memory: Done"}, 0},
        {"file section is copied", {1, 0x100010, PAYLOAD_AT, 0x20}, 0x100010, 0x100030, false, "",
         {"Init:Copy Section To Memory: Done"}, 0},
        {"section ending at 0x1FFFFFE", {1, 0x1FFFFDE, PAYLOAD_AT, 0x20}, 0x1FFFFDE, 0x1FFFFFE, false, "",
         {"Init:Copy Section To Memory: Done"}, 0},
        {"type 8 ending at 0x1FFFFFE", {8, 0x1FFFFDE, 0, 0x20}, 0x1FFFFDE, 0x1FFFFFE, true, "",
         {"Init:Copy Section To Memory: Done"}, 0},
        {"section ending at 0x1FFFFFF", {1, 0x1FFFFDF, PAYLOAD_AT, 0x20}, 0, 0, false, "Section 0 Too Long\n",
         {"Init:Section 0 outside main memory, skipped", "Init:Copy Section To Memory: Done with 1 errors"}, 1},
        {"type 8 whose end wraps 32 bits", {8, 0xFFFFFFF0, 0, 0x20}, 0, 0, true, "Section 0 Too Long\n",
         {"Init:Section 0 outside main memory, skipped", "Init:Copy Section To Memory: Done with 1 errors"}, 1},
        {"section bytes past the end of the file", {1, 0x100010, PAYLOAD_AT + 0x30, 0x20}, 0x100010,
         0x100020, false, "", {"Init:Copy Section To Memory: Done with 16 errors"}, 16},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ElfSpec s;
        s.segments = {{PAYLOAD_AT, 0x200000, 4}};   // code, away from the ranges looked at
        s.sections = {c.section};
        s.payload = counting(0x40);
        // Both windows are refilled for every case, because the previous one has written into
        // them. Bytes outside the expected range must still be 0xEE afterwards.
        memset(MipsMemory + 0x100000, 0xEE, 0x40);
        memset(MipsMemory + 0x1FFFFC0, 0xEE, 0x40);
        const Printed p = load(buildElf(s));
        EXPECT_EQ(p.out, c.out);
        // Skips four header lines, two program lines and the section title.
        EXPECT_EQ(Lines(p.pane.begin() + 7, p.pane.end()), c.lines);
        EXPECT_EQ(sectionErrors, c.errors);
        // Payload index of the section's first byte. Type 8 sections have offset 0, where the
        // unsigned subtraction would wrap; their bytes are expected to be zero, so the index is
        // not used.
        const uint32_t from = c.section.offset >= PAYLOAD_AT ? c.section.offset - PAYLOAD_AT : 0;
        for (uint32_t a = 0x100000; a < 0x100040; ++a) {
            const bool inside = a >= c.checkFrom && a < c.checkTo;
            // For the section at payload offset 0x30, address 0x100012 is two bytes in and must
            // hold payload[0x32].
            const uint8_t want = !inside ? 0xEE : c.zeroed ? 0 : s.payload[from + a - c.checkFrom];
            ASSERT_EQ(MipsMemory[a], want) << std::hex << a;
        }
        // The same check for the last 64 bytes of main RAM, where the sections close to the limit
        // end.
        for (uint32_t a = 0x1FFFFC0; a < MAIN_RAM_SIZE; ++a) {
            const bool inside = a >= c.checkFrom && a < c.checkTo;
            const uint8_t want = !inside ? 0xEE : c.zeroed ? 0 : s.payload[from + a - c.checkFrom];
            ASSERT_EQ(MipsMemory[a], want) << std::hex << a;
        }
        ElfCloseFile();
    }
}

// Symbol and string tables and debug information take no memory at run time:
// copied, a debug section at address 0 larger than 1 MB would land on the
// program at 0x00100000.
TEST_F(Loader, SectionsNotLoadedAtRunTimeAreLeftOutAndCounted) {
    ElfSpec s;
    s.segments = {{PAYLOAD_AT, 0x100000, 0x40}};
    s.payload = counting(0x40);
    // Adds 0x110000 bytes of 0xDD, a value the counted part does not contain. Copied to address 0
    // they would reach 0x10FFFF, right across the program.
    s.payload.resize(0x40 + 0x110000, 0xDD);
    // The trailing 0 marks a section as not loaded. Three entries carry it, but the pane reports
    // two: the null section is not counted.
    s.sections = {
        {0, 0, 0, 0, 0},                                // the null section
        {1, 0x100000, PAYLOAD_AT, 0x40},                // .text
        {1, 0, PAYLOAD_AT + 0x40, 0x110000, 0},         // .debug_info
        {2, 0, PAYLOAD_AT + 0x40, 0x100, 0},            // .symtab
    };
    const Printed p = load(buildElf(s));
    EXPECT_EQ(0, memcmp(MipsMemory + 0x100000, s.payload.data(), 0x40)) << "the program is intact";
    EXPECT_NE(MipsMemory[0x10], 0xDD) << "nothing of the debug section reached RAM";
    EXPECT_EQ(sectionErrors, 0);
    EXPECT_EQ(Lines(p.pane.end() - 2, p.pane.end()),
              (Lines{"Init:Copy Section To Memory: 2 sections not loaded at run time, left out",
                     "Init:Copy Section To Memory: Done"}));
}

TEST_F(Loader, SectionPassWritesOverTheSegments) {
    ElfSpec s;
    s.segments = {{PAYLOAD_AT, 0x100000, 0x20}};
    // Order matters here. The type 8 section clears 0x100010 to 0x10001F, then the last one puts
    // four bytes at 0x100018; the other way round they would be cleared too. What remains is 16
    // segment bytes, 8 zeros, 4 copied bytes and 4 zeros.
    s.sections = {{0, 0, 0, 0}, {8, 0x100010, 0, 0x10}, {1, 0x100018, PAYLOAD_AT + 0x30, 4}};
    s.payload = counting(0x40);
    load(buildElf(s));
    EXPECT_EQ(0, memcmp(MipsMemory + 0x100000, s.payload.data(), 0x10));
    EXPECT_EQ(0, memcmp(MipsMemory + 0x100010, Bytes(8, 0).data(), 8));
    EXPECT_EQ(0, memcmp(MipsMemory + 0x100018, s.payload.data() + 0x30, 4));
    EXPECT_EQ(0, memcmp(MipsMemory + 0x10001C, Bytes(4, 0).data(), 4));
    EXPECT_EQ(sectionErrors, 0);
}
