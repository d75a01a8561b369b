// Proportional bitmap fonts cut from BMP strips, and text drawing.
#pragma once
#include <cstdint>
#include <SDL/SDL.h>

// Describes a font as one surface plus 256 glyph rectangles, and declares the calls that load it,
// measure text and draw it on an SDL surface. Many calls come in pairs: the form ending in Font is
// handed its font, while the other has no font parameter and so depends on state outside its
// arguments. Put forms take finished text, Print forms a printf format.
struct BFont {
    int32_t height;          // full image height, marker row included
    // Copying the struct copies only this pointer, so two copies must not both free the surface.
    SDL_Surface* surface;    // owned; colour key set
    // Indexes run from 0 to 255. Where plain char is signed, a byte such as 0xE9 reads as -23 and
    // must become unsigned before it indexes here.
    SDL_Rect chars[256];
};

extern BFont* CurrentFont;
// Room for 1023 characters and the terminator. There is one array for the whole program, so text
// left here lasts only until the next write.
extern char bfont_buffer[1024];

BFont* LoadFont(const char* filename);
BFont* LoadFontFromSurface(SDL_Surface* surface);
void InitFont(BFont* font);
void FreeFont(BFont* font);
BFont* GetCurrentFont();
void SetCurrentFont(BFont* font);
int FontHeight(BFont* font);
void SetFontHeight(BFont* font, int height);
int CharWidth(BFont* font, int c);
int TextWidth(const char* text);
int TextWidthFont(BFont* font, const char* text);
BFont* SetFontColor(BFont* font, uint8_t r, uint8_t g, uint8_t b);

void PutString(SDL_Surface* s, int x, int y, const char* text);
void PutStringFont(SDL_Surface* s, BFont* font, int x, int y, const char* text);
// The attribute counts parameters from 1: fmt is the 4th and the first variable argument the 5th.
// A parameter added before fmt must raise both numbers, as the font argument does in the next
// declaration. Text that may contain a percent sign belongs in an argument for %s, not in fmt.
void PrintString(SDL_Surface* s, int x, int y, const char* fmt, ...) __attribute__((format(printf, 4, 5)));
void PrintStringFont(SDL_Surface* s, BFont* font, int x, int y, const char* fmt, ...) __attribute__((format(printf, 5, 6)));
void LeftPutString(SDL_Surface* s, int y, const char* text);
void LeftPutStringFont(SDL_Surface* s, BFont* font, int y, const char* text);
void LeftPrintString(SDL_Surface* s, int y, const char* fmt, ...) __attribute__((format(printf, 3, 4)));
void LeftPrintStringFont(SDL_Surface* s, BFont* font, int y, const char* fmt, ...) __attribute__((format(printf, 4, 5)));
void CenteredPutString(SDL_Surface* s, int y, const char* text);
void CenteredPutStringFont(SDL_Surface* s, BFont* font, int y, const char* text);
void CenteredPrintString(SDL_Surface* s, int y, const char* fmt, ...) __attribute__((format(printf, 3, 4)));
void CenteredPrintStringFont(SDL_Surface* s, BFont* font, int y, const char* fmt, ...) __attribute__((format(printf, 4, 5)));
void RightPutString(SDL_Surface* s, int y, const char* text);
void RightPutStringFont(SDL_Surface* s, BFont* font, int y, const char* text);
void RightPrintString(SDL_Surface* s, int y, const char* fmt, ...) __attribute__((format(printf, 3, 4)));
void RightPrintStringFont(SDL_Surface* s, BFont* font, int y, const char* fmt, ...) __attribute__((format(printf, 4, 5)));
void JustifiedPutString(SDL_Surface* s, int y, const char* text);
void JustifiedPutStringFont(SDL_Surface* s, BFont* font, int y, const char* text);
void JustifiedPrintString(SDL_Surface* s, int y, const char* fmt, ...) __attribute__((format(printf, 3, 4)));
void JustifiedPrintStringFont(SDL_Surface* s, BFont* font, int y, const char* fmt, ...) __attribute__((format(printf, 4, 5)));
int PutChar(SDL_Surface* s, int x, int y, int c);
int PutCharFont(SDL_Surface* s, BFont* font, int x, int y, int c);

Uint32 GetPixel(SDL_Surface* s, int x, int y);
void PutPixel(SDL_Surface* s, int x, int y, Uint32 pixel);
