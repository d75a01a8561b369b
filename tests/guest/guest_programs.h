// The guest programs the build produced, by name, and where they are.
#pragma once
#include <sstream>
#include <string>
#include <vector>

inline std::vector<std::string> SplitNames(const char* list) {
    std::vector<std::string> names;
    std::stringstream s(list);
    std::string n;
    while (std::getline(s, n, ',')) names.push_back(n);
    return names;
}

inline std::string GuestElfPath(const std::string& name) {
    return std::string(ZOLV_BINARY_DIR) + "/samples/" + name + ".elf";
}
