// Process entry of the emulator.
#include "shell/zolv.h"
#include "shell/zolv_unattended.h"

int main(int argc, char** argv) {
    const int status = ZolvCommandLineBegin(argc, argv);
    if (status >= 0) return status;
    return ZolvCommandLineExitStatus(ZolvMain());
}
