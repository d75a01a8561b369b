// --check: the words of an executable's code that the interpreter would not
// execute, listed without running anything.
#pragma once
#include <string>

// Checks `elfPath` ("General:Elf" of ./zolv.ini when empty), prints each word
// found and a summary line on standard output. Returns the exit status: 0
// when there is none, 1 when there are some or the file cannot be checked.
int ZolvCheckExecutable(const std::string& elfPath);
