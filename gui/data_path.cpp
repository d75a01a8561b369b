// Finds data files for a program run from any directory.
#include "gui/data_path.h"
#include <unistd.h>

#ifndef ZOLV_DATA_DIR
#define ZOLV_DATA_DIR ""
#endif

static bool readable(const std::string& path) { return !path.empty() && access(path.c_str(), R_OK) == 0; }

std::string ZolvDataFileFrom(const std::string& relative, const std::string& exePath,
                             const std::string& installedDir) {
    if (readable(relative)) return relative;
    // An installed tree may have been moved or installed under another
    // prefix than the one built in, so the program's own place comes first.
    const size_t slash = exePath.rfind('/');
    if (slash != std::string::npos) {
        const std::string candidate = exePath.substr(0, slash) + "/../share/zolv/" + relative;
        if (readable(candidate)) return candidate;
    }
    if (!installedDir.empty()) {
        const std::string candidate = installedDir + "/" + relative;
        if (readable(candidate)) return candidate;
    }
    return relative;
}

std::string ZolvFindDataFile(const char* relative) {
    char exe[4096];
    const ssize_t n = readlink("/proc/self/exe", exe, sizeof exe - 1);
    const std::string exePath = n > 0 ? std::string(exe, size_t(n)) : std::string();
    return ZolvDataFileFrom(relative, exePath, ZOLV_DATA_DIR);
}
