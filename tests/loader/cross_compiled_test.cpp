// A program from the MIPS cross compiler must land in main RAM exactly as
// the cross binutils describe it.
#include <cstring>
#include <fstream>
#include <sstream>
#include "cpu/r5900.h"
#include "elf_fixture.h"

namespace {

// The ELF file, its flat image and the two text listings are read from the build tree, so they
// have to be built before the test runs.
const std::string dir = std::string(ZOLV_BINARY_DIR) + "/tests/loader/";

// A missing file is reported but still gives an empty string, so the caller goes on until its own
// checks for empty lists stop it.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << "missing " << path << " (built with the MIPS cross tools)";
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

struct LoadSegment { uint32_t paddr, filesz; };
// alloc means the section occupies memory, load that its bytes come from the file.
// Zero-initialised data has the first without the second.
struct SectionFacts { std::string name; uint32_t size, vma, lma; bool load, alloc; };

// "    LOAD off    0x... vaddr 0x... paddr 0x... align 2**4" then
// "         filesz 0x... memsz 0x... flags rwx"
std::vector<LoadSegment> loadSegments(const std::string& text, uint32_t* entry) {
    std::vector<LoadSegment> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        unsigned e, off, vaddr, paddr, filesz, memsz;
        // The entry is written only when this line is found, so the caller sets a starting value.
        if (sscanf(line.c_str(), "start address 0x%x", &e) == 1) *entry = e;
        // The second line of a pair is read only after the first has matched, because && stops
        // early. Other lines therefore do not swallow their neighbour.
        if (sscanf(line.c_str(), " LOAD off 0x%x vaddr 0x%x paddr 0x%x", &off, &vaddr, &paddr) == 3 &&
            std::getline(in, line) && sscanf(line.c_str(), " filesz 0x%x memsz 0x%x", &filesz, &memsz) == 2)
            out.push_back({paddr, filesz});
    }
    return out;
}

// "  0 .text  000004ec  00100000  00100000  00000060  2**4" then its flags.
std::vector<SectionFacts> sections(const std::string& text) {
    std::vector<SectionFacts> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        unsigned idx, size, vma, lma, off;
        char name[64];
        // Headings and flag lines fail to give all six fields and are passed over. The width 63
        // leaves room in name for the closing zero.
        if (sscanf(line.c_str(), " %u %63s %x %x %x %x", &idx, name, &size, &vma, &lma, &off) == 6 &&
            std::getline(in, line))
            out.push_back({name, size, vma, lma, line.find("LOAD") != std::string::npos,
                           line.find("ALLOC") != std::string::npos});
    }
    return out;
}

}  // namespace

TEST_F(Loader, CrossCompiledProgramMatchesWhatBinutilsSay) {
    const std::string elf = slurp(dir + "loader_fixture.elf");
    const std::string image = slurp(dir + "loader_fixture.bin");
    uint32_t entry = 0;
    const std::vector<LoadSegment> segs = loadSegments(slurp(dir + "loader_fixture.phdrs"), &entry);
    const std::vector<SectionFacts> secs = sections(slurp(dir + "loader_fixture.sections"));
    ASSERT_FALSE(segs.empty());
    ASSERT_FALSE(secs.empty());

    memset(MipsMemory + 0x100000, 0xEE, 0x10000);
    const Printed p = load(Bytes(elf.begin(), elf.end()));
    EXPECT_EQ(headerErrors, 0);
    // Zero also means that no segment went unrecorded, which the count comparison below depends
    // on.
    EXPECT_EQ(programErrors, 0);
    EXPECT_EQ(sectionErrors, 0);
    EXPECT_EQ(p.out, "");
    EXPECT_EQ(MipsCpu.entryPoint, entry);

    ASSERT_EQ(MipsCpu.programSectionCount, segs.size());
    for (size_t i = 0; i < segs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(MipsCpu.programStart[i], segs[i].paddr);
        EXPECT_EQ(MipsCpu.programEnd[i], segs[i].paddr + segs[i].filesz);
    }

    // objcopy's image starts at the lowest load address.
    const uint32_t base = segs[0].paddr;
    // The comparison takes the whole image as the first segment, so a fixture with file data in
    // further segments would fail here.
    ASSERT_EQ(image.size(), segs[0].filesz);
    EXPECT_EQ(0, memcmp(MipsMemory + base, image.data(), image.size()));

    // The fixture holds zero-initialised data on purpose: the section pass
    // must clear it over the 0xEE laid down above.
    bool cleared = false;
    for (const auto& s : secs) cleared = cleared || (s.alloc && !s.load && s.size > 0);
    EXPECT_TRUE(cleared) << "no section without file bytes in loader_fixture.elf";
    for (const auto& s : secs) {
        SCOPED_TRACE(s.name);
        // Debug information and symbol tables have no place in RAM to compare.
        if (!s.alloc) continue;
        ASSERT_GE(s.lma, base);
        ASSERT_LE(s.lma + s.size, base + 0x10000);
        if (s.load) {
            // Subtracting base turns a load address into an image offset: with base 0x100000, a
            // section at 0x100100 starts at offset 0x100. The bounds are asserted first because
            // memcmp would otherwise read past the image.
            ASSERT_LE(s.lma - base + s.size, image.size());
            EXPECT_EQ(0, memcmp(MipsMemory + s.lma, image.data() + (s.lma - base), s.size));
        } else {
            EXPECT_EQ(Bytes(MipsMemory + s.vma, MipsMemory + s.vma + s.size), Bytes(s.size, 0))
                << "a section without file bytes is cleared";
        }
    }
}
