// Minimal bodies until the start-up, run and shutdown procedures are built.
#include "shell/zolv.h"

int32_t zolvInitState = 0;
int32_t IsInitOK = 0;
int32_t zolvEndingState = 0;

void taGUI_ZolvInitProc() {}
void taGUI_ZolvProc() {}
void taGUI_ZolvEndingProc() {}
int FilterEvents(const SDL_Event*) { return 1; }
