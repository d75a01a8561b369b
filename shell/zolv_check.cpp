// The executable check of the command line, on top of the code check.
#include "shell/zolv_check.h"
#include <cstdio>
#include "cpu/code_check.h"
#include "shell/zolv_config.h"

int ZolvCheckExecutable(const std::string& elfPath) {
    std::string path = elfPath;
    if (path.empty()) {
        if (ZolvLoadConfig() < 0) fputc('\n', stderr);   // its message has no line feed
        path = ElfToExecute;
    }
    if (path.empty()) {
        fprintf(stderr, "zolv: --check: no executable given and none in ./zolv.ini\n");
        return 1;
    }
    CodeCheckReport report{};
    if (!CodeCheckFile(path.c_str(), &report)) {
        fprintf(stderr, "zolv: --check: %s: %s\n", path.c_str(), report.error);
        return 1;
    }
    CodeCheckPrint(report, stdout);
    fflush(stdout);
    return report.words.empty() ? 0 : 1;
}
