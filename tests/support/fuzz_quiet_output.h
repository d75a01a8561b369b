// libFuzzer targets run the emulator's own code, which prints traces and
// reports on standard output: millions of inputs make gigabytes of lines that
// nobody reads (with -jobs or -fork each worker's output even goes to a log
// file). A target closes it itself, from LLVMFuzzerInitialize, whatever the
// command line says; libFuzzer reports on standard error. The output still
// goes through the formatting, so the traces are fuzzed too. It is pointed at
// /dev/null rather than closed: a descriptor 1 left free would be the next
// file the code under test opens, and its traces would land in that file.
#pragma once
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>

inline void FuzzCloseStandardOutput() {
    fflush(stdout);
    const int nowhere = open("/dev/null", O_WRONLY | O_CLOEXEC);
    if (nowhere < 0) return;
    dup2(nowhere, STDOUT_FILENO);
    close(nowhere);
}
