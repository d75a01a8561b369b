/*
 * Writes an ELF image to a temporary file, runs the loader over it and gathers what the load
 * printed. The log pane outlives each fixture, so a count of lines already seen separates new
 * output from old. The file stays open after a load, until the caller or tear-down closes it.
 */
#include "elf_fixture.h"
#include <cstdio>
#include <cstring>
#include <unistd.h>
#include "cpu/r5900.h"

std::string writeTempFile(const std::string& name, const Bytes& bytes) {
    const std::string path = testing::TempDir() + "zolv_" + std::to_string(getpid()) + "_" + name;
    FILE* f = fopen(path.c_str(), "wb");
    EXPECT_NE(f, nullptr) << path;
    if (f) {
        if (!bytes.empty()) fwrite(bytes.data(), 1, bytes.size(), f);
        fclose(f);
    }
    return path;
}

// The panes are made once per process: making them again would drop the
// lines of the earlier ones without releasing them.
void Loader::SetUp() {
    static bool panes = false;
    if (!panes) SetUpTestPanes();
    panes = true;
    ASSERT_TRUE(MipsMemoryAlloc() && MipsBiosMemoryAlloc());
    MipsCpu = MipsCpuRecord{};
    newPaneLines();
}

void Loader::TearDown() {
    ElfCloseFile();
    BiosCloseFile();
    FreeAllMemory();
}

Lines Loader::newPaneLines() {
    const Lines all = PaneLines(1);
    // Capped so that a pane shorter than before gives no lines, not a bad iterator.
    Lines fresh(all.begin() + std::min(seen, all.size()), all.end());
    seen = all.size();
    return fresh;
}

Loader::Printed Loader::load(const Bytes& file, bool copies) {
    const std::string path = writeTempFile("load.elf", file);
    // Discards earlier lines, so that the first one left is the opening line erased below.
    newPaneLines();
    testing::internal::CaptureStdout();
    EXPECT_TRUE(ElfOpenFile(path.c_str()));
    headerErrors = ElfLoadHeader();
    if (copies) {
        programErrors = CopyProgramToMemory();
        sectionErrors = CopySectionToMemory();
    }
    Printed p;
    p.out = testing::internal::GetCapturedStdout();
    p.pane = newPaneLines();
    p.pane.erase(p.pane.begin());   // the opening line, checked on its own
    return p;
}
