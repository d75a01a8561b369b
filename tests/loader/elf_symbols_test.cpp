// Function symbols read from guest executables' symbol tables.
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "loader/elf_image.h"
#include "loader/elf_symbols.h"

namespace {

std::vector<uint8_t> fileBytes(const std::string& path) {
    std::vector<uint8_t> bytes;
    char error[160];
    EXPECT_TRUE(ElfReadFileBytes(path.c_str(), &bytes, error, sizeof error)) << error;
    return bytes;
}

const ElfFunctionSymbol* named(const std::vector<ElfFunctionSymbol>& all, const char* name) {
    for (const ElfFunctionSymbol& s : all)
        if (s.name == name) return &s;
    return nullptr;
}

// control.c's functions, sorted, each found from any of its words.
TEST(ElfSymbols, FunctionsOfAGuestAreFoundByAddress) {
    const std::vector<uint8_t> b = fileBytes(std::string(ZOLV_BINARY_DIR) + "/samples/control.elf");
    const std::vector<ElfFunctionSymbol> all = ElfFunctionSymbols(b.data(), b.size());
    ASSERT_GT(all.size(), 5u);
    for (size_t i = 1; i < all.size(); ++i) EXPECT_LE(all[i - 1].address, all[i].address);
    const ElfFunctionSymbol* fib = named(all, "fib");
    const ElfFunctionSymbol* start = named(all, "_start");
    ASSERT_TRUE(fib && start && named(all, "main"));
    ASSERT_GT(fib->size, 8u);
    EXPECT_EQ(ElfSymbolAt(all, fib->address), fib);
    EXPECT_EQ(ElfSymbolAt(all, fib->address + fib->size - 4), fib);
    EXPECT_NE(ElfSymbolAt(all, fib->address + fib->size), fib);
    EXPECT_EQ(ElfSymbolAt(all, all.front().address - 4), nullptr);
    // data symbols are not functions
    EXPECT_EQ(named(all, "results"), nullptr);
}

// A sized symbol does not reach past its end; one of size 0 does.
TEST(ElfSymbols, SizesBoundTheLookup) {
    const std::vector<ElfFunctionSymbol> all = {{0x100, 0x10, "sized"}, {0x200, 0, "open"}};
    EXPECT_EQ(ElfSymbolAt(all, 0x10C)->name, "sized");
    EXPECT_EQ(ElfSymbolAt(all, 0x110), nullptr);
    EXPECT_EQ(ElfSymbolAt(all, 0x9000)->name, "open");
    EXPECT_EQ(ElfSymbolAt({}, 0x100), nullptr);
}

// Cut or damaged files give no symbols rather than reads out of bounds.
TEST(ElfSymbols, ACutFileGivesWhatItHoldsWhole) {
    std::vector<uint8_t> b = fileBytes(std::string(ZOLV_BINARY_DIR) + "/samples/control.elf");
    for (size_t keep : {size_t(0), size_t(20), b.size() / 2, b.size() - 1}) {
        SCOPED_TRACE(keep);
        const std::vector<uint8_t> cut(b.begin(), b.begin() + long(keep));
        for (const ElfFunctionSymbol& s : ElfFunctionSymbols(cut.data(), cut.size())) EXPECT_FALSE(s.name.empty());
    }
}

}  // namespace
