// Where the emulator's data files (the font images) are found: relative to
// the working directory first, then in the installed tree next to the program.
#pragma once
#include <string>

// The first of: `relative` itself, <dir of exePath>/../share/zolv/<relative>,
// <installedDir>/<relative> that names a readable file; `relative` when none
// does, so that the caller's own failure message still names it.
std::string ZolvDataFileFrom(const std::string& relative, const std::string& exePath,
                             const std::string& installedDir);

// The same for this process: the running program and the install prefix it
// was built for.
std::string ZolvFindDataFile(const char* relative);
