// Small ELF32 files written byte by byte, and the loader run over them with
// what it printed.
#pragma once
#include <gtest/gtest.h>
#include <cstdint>
#include <string>
#include <vector>
#include "loader/elf_file.h"
#include "memory/r5900_memory.h"
#include "support/capture.h"
#include "support/elf_builder.h"

using Lines = std::vector<std::string>;

// A file under the test's temporary directory holding `bytes`.
std::string writeTempFile(const std::string& name, const Bytes& bytes);

class Loader : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Opens `file`, reads its headers and runs both copies; returns the new
    // log-pane lines and standard output of the whole load.
    struct Printed { Lines pane; std::string out; };
    Printed load(const Bytes& file, bool copies = true);
    Lines newPaneLines();

    uint8_t headerErrors = 0, programErrors = 0, sectionErrors = 0;

private:
    size_t seen = 0;
};
