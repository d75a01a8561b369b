// Minimal bodies until the font module is built.
#include "font/bfont.h"

BFont* CurrentFont = nullptr;
char bfont_buffer[1024];

BFont* LoadFont(const char*) { return nullptr; }
void FreeFont(BFont*) {}
int FontHeight(BFont* font) { return font ? font->height : 0; }
