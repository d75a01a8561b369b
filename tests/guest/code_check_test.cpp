#include <gtest/gtest.h>
#include <cstring>
#include <vector>
#include "cpu/code_check.h"
#include "guest_programs.h"
#include "support/elf_builder.h"

namespace {

constexpr uint32_t kAddiu = 0x25080001;   // addiu t0, t0, 1
constexpr uint32_t kEret = 0x42000018;    // eret: COP0 C0 24, a pause stub
constexpr uint32_t kCop2 = 0x48000000;    // primary 18, a pause stub
constexpr uint32_t kNi = 0x4C000000;      // primary 19, no instruction
constexpr uint32_t kBase = 0x00100000;

void put16(std::vector<uint8_t>& v, size_t at, uint16_t x) {
    v[at] = uint8_t(x);
    v[at + 1] = uint8_t(x >> 8);
}
void put32(std::vector<uint8_t>& v, size_t at, uint32_t x) {
    for (int i = 0; i < 4; i++) v[at + i] = uint8_t(x >> (8 * i));
}

// A one-segment ELF at 0x00100000: five words of code (.text, executable)
// followed by two data words that decode as a stub and as no instruction.
std::vector<uint8_t> fixture(bool withSections) {
    const uint32_t words[] = {kAddiu, kEret, 0, kCop2, kNi, kEret, kNi};
    const size_t codeOff = 0x80, shOff = 0x100;
    std::vector<uint8_t> f(shOff + 3 * 40, 0);
    memcpy(f.data(), "\x7f" "ELF\x01\x01\x01", 7);
    put16(f, 16, 2);          // executable
    put16(f, 18, 8);          // MIPS
    put32(f, 24, kBase);      // entry
    put32(f, 28, 52);         // program headers
    put32(f, 32, withSections ? shOff : 0);
    put16(f, 40, 52);
    put16(f, 42, 32);
    put16(f, 44, 1);
    put16(f, 46, 40);
    put16(f, 48, withSections ? 3 : 0);
    // the segment: 28 bytes of file at 0x80, loaded at kBase
    put32(f, 52, 1);
    put32(f, 56, codeOff);
    put32(f, 60, kBase);
    put32(f, 64, kBase);
    put32(f, 68, sizeof words);
    put32(f, 72, sizeof words);
    put32(f, 76, 5);          // readable, executable
    for (size_t i = 0; i < 7; i++) put32(f, codeOff + 4 * i, words[i]);
    // sections: null, .text (alloc + exec), .data (alloc + write)
    const struct { uint32_t flags, addr, offset, size; } sec[2] = {
        {0x6, kBase, codeOff, 20}, {0x3, kBase + 20, codeOff + 20, 8}};
    for (int i = 0; i < 2; i++) {
        const size_t h = shOff + 40 * (i + 1);
        put32(f, h + 4, 1);   // PROGBITS
        put32(f, h + 8, sec[i].flags);
        put32(f, h + 12, sec[i].addr);
        put32(f, h + 16, sec[i].offset);
        put32(f, h + 20, sec[i].size);
    }
    return f;
}

struct Found {
    uint32_t address, word;
    const char *table, *name, *kind;
};

void expectWords(const CodeCheckReport& r, const std::vector<Found>& want) {
    ASSERT_EQ(r.words.size(), want.size());
    for (size_t i = 0; i < want.size(); i++) {
        SCOPED_TRACE(i);
        EXPECT_EQ(r.words[i].address, want[i].address);
        EXPECT_EQ(r.words[i].word, want[i].word);
        EXPECT_STREQ(r.words[i].table, want[i].table);
        EXPECT_STREQ(r.words[i].name, want[i].name);
        EXPECT_STREQ(r.words[i].kind, want[i].kind);
    }
}

const std::vector<Found> kCodeFindings = {
    {kBase + 4, kEret, "cop0c0_opc", "ERET", "pause stub"},
    {kBase + 12, kCop2, "normal_opc", "COP2", "pause stub"},
    {kBase + 16, kNi, "normal_opc", "NI", "no instruction"},
};

TEST(CodeCheck, FlagsStubsInCodeButNotInData) {
    const std::vector<uint8_t> f = fixture(true);
    CodeCheckReport r;
    ASSERT_TRUE(CodeCheckImage(f.data(), f.size(), &r)) << r.error;
    EXPECT_EQ(r.codeWords, 5u);
    expectWords(r, kCodeFindings);
}

TEST(CodeCheck, WithoutSectionsTheWholeCodeSegmentIsCode) {
    const std::vector<uint8_t> f = fixture(false);
    CodeCheckReport r;
    ASSERT_TRUE(CodeCheckImage(f.data(), f.size(), &r)) << r.error;
    EXPECT_EQ(r.codeWords, 7u);
    std::vector<Found> want = kCodeFindings;
    want.push_back({kBase + 20, kEret, "cop0c0_opc", "ERET", "pause stub"});
    want.push_back({kBase + 24, kNi, "normal_opc", "NI", "no instruction"});
    expectWords(r, want);
}

// A program may jump into any executable segment, not only the one holding
// its entry point; a data segment between them is never code.
TEST(CodeCheck, EveryExecutableSegmentIsChecked) {
    const uint32_t words[] = {kAddiu, kAddiu, kEret, kNi, kAddiu, kCop2};
    ElfSpec s;
    s.entry = kBase;
    s.segments = {{PAYLOAD_AT, kBase, 8, 1, 5}, {PAYLOAD_AT + 8, 0x200000, 8, 1, 6},
                  {PAYLOAD_AT + 16, 0x300000, 8, 1, 5}};
    for (uint32_t w : words)
        for (int i = 0; i < 4; i++) s.payload.push_back(uint8_t(w >> (8 * i)));
    const Bytes f = buildElf(s);
    CodeCheckReport r;
    ASSERT_TRUE(CodeCheckImage(f.data(), f.size(), &r)) << r.error;
    EXPECT_EQ(r.codeWords, 4u);
    expectWords(r, {{0x300004, kCop2, "normal_opc", "COP2", "pause stub"}});
}

TEST(CodeCheck, CleanCodeHasNothingToReport) {
    std::vector<uint8_t> f = fixture(true);
    for (int i = 1; i < 5; i++) put32(f, 0x80 + 4 * i, kAddiu);
    CodeCheckReport r;
    ASSERT_TRUE(CodeCheckImage(f.data(), f.size(), &r));
    EXPECT_EQ(r.codeWords, 5u);
    EXPECT_TRUE(r.words.empty());
    testing::internal::CaptureStdout();
    CodeCheckPrint(r, stdout);
    fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "5 code words, 0 the interpreter stops on\n");
}

TEST(CodeCheck, PrintsOneLinePerWord) {
    const std::vector<uint8_t> f = fixture(true);
    CodeCheckReport r;
    ASSERT_TRUE(CodeCheckImage(f.data(), f.size(), &r));
    testing::internal::CaptureStdout();
    CodeCheckPrint(r, stdout);
    fflush(stdout);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "00100004: 42000018 cop0c0_opc ERET (pause stub)\n"
              "0010000c: 48000000 normal_opc COP2 (pause stub)\n"
              "00100010: 4c000000 normal_opc NI (no instruction)\n"
              "5 code words, 3 the interpreter stops on\n");
}

// Headers that point outside the file, or sizes that run past it, are refused
// or cut short; nothing is read beyond the image.
TEST(CodeCheck, DamagedFilesAreSafe) {
    struct Damage {
        const char* what;
        size_t at;
        uint32_t value;
        int width;
        bool checkable;
    };
    const Damage cases[] = {
        {"bad magic", 1, 'X', 1, false},
        {"64-bit class", 4, 2, 1, false},
        {"no program headers", 44, 0, 2, false},
        {"program headers past the end", 28, 0xFFFFFFF0, 4, false},
        {"section headers past the end", 32, 0x7FFFFFF0, 4, false},
        {"too many section headers", 48, 0xFFFF, 2, false},
        {"segment file bytes past the end", 68, 0x7FFFFFFF, 4, true},
        {"segment wraps around", 68, 0xFFFFFFF0, 4, false},
        {"code section past the end", 0x100 + 40 + 20, 0x10000000, 4, true},
        {"code section offset past the end", 0x100 + 40 + 16, 0xFFFFFFFC, 4, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::vector<uint8_t> f = fixture(true);
        if (c.width == 1) f[c.at] = uint8_t(c.value);
        if (c.width == 2) put16(f, c.at, uint16_t(c.value));
        if (c.width == 4) put32(f, c.at, c.value);
        CodeCheckReport r;
        EXPECT_EQ(CodeCheckImage(f.data(), f.size(), &r), c.checkable ? 1 : 0);
        if (!c.checkable) {
            EXPECT_STRNE(r.error, "");
        }
    }
    std::vector<uint8_t> f = fixture(true);
    CodeCheckReport r;
    // Every cut is read safely (the sanitizer build checks that); one that
    // ends inside the file header cannot be checked at all.
    for (size_t cut = 0; cut < f.size(); cut += 7) {
        SCOPED_TRACE(cut);
        std::vector<uint8_t> part(f.begin(), f.begin() + cut);
        const int checked = CodeCheckImage(part.data(), part.size(), &r);
        if (cut < 52) {
            EXPECT_EQ(checked, 0);
            EXPECT_STRNE(r.error, "");
        }
    }
    EXPECT_FALSE(CodeCheckFile("/nonexistent/program.elf", &r));
}

// Every guest program of the project runs only instructions the interpreter
// executes.
TEST(CodeCheck, EveryGuestProgramIsClean) {
    const std::vector<std::string> programs = SplitNames(ZOLV_GUEST_ELF_LIST);
    EXPECT_GE(programs.size(), 5u);
    for (const std::string& elf : programs) {
        SCOPED_TRACE(elf);
        CodeCheckReport r;
        ASSERT_TRUE(CodeCheckFile(elf.c_str(), &r)) << r.error;
        EXPECT_GT(r.codeWords, 50u);
        for (const CodeCheckWord& w : r.words)
            ADD_FAILURE() << std::hex << w.address << ": " << w.word << " " << w.table << " " << w.name << " ("
                          << w.kind << ")";
    }
}

// A program marked as stopping on purpose must really hold such a word, so
// the mark cannot hide a clean program from the test above.
TEST(CodeCheck, ProgramsMarkedAsStoppingDo) {
    const std::vector<std::string> programs = SplitNames(ZOLV_GUEST_STOPPING_ELF_LIST);
    EXPECT_FALSE(programs.empty()) << "the end-to-end guests that stop on purpose are not listed";
    for (const std::string& elf : programs) {
        SCOPED_TRACE(elf);
        CodeCheckReport r;
        ASSERT_TRUE(CodeCheckFile(elf.c_str(), &r)) << r.error;
        EXPECT_FALSE(r.words.empty());
    }
}

}  // namespace
