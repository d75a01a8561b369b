// Process entry of the emulator.
#include "shell/zolv.h"

int main() { return ZolvMain(); }
