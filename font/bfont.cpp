// Fonts cut from BMP strips and every way of drawing text with them.
#include "font/bfont.h"
#include "font/pixel.h"
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>

// Null until a font is loaded or set, and again once that font is freed; the drawing calls then
// draw nothing and widths come out as 0.
BFont* CurrentFont = nullptr;
// Shared by the Print functions: each call overwrites the text of the one before.
char bfont_buffer[1024];

namespace {

// The glyph rectangles keep their column in a signed 16-bit field: a glyph
// starting further right could not be addressed.
constexpr int MAX_GLYPH_COLUMN = 32767;

// Plain char may be signed: 0xE9 can arrive as -23, and the cast turns it back into 233 instead of
// indexing before the table. A code that got no glyph keeps its zeroed rectangle, so it has no
// width.
const SDL_Rect& glyph(const BFont* font, int c) { return font->chars[uint8_t(c)]; }

// Draws `len` characters of `text` from column x; returns the column reached.
// With stopAtEdge, characters past the clip edge are not tried: their blits
// would be cut to nothing and advance by nothing, so a long line costs no
// more than what shows.
int drawText(SDL_Surface* s, BFont* font, int x, int y, const char* text, size_t len, bool stopAtEdge = true) {
    // SDL rectangles hold 16-bit positions.
    if (!s || !font || !font->surface || !text || y < -32768 || y > 32767) return x;
    const int right = s->clip_rect.x + s->clip_rect.w;
    // Before each character x is checked against the 16-bit range of SDL_Rect; text starting left
    // of that range is only measured until x comes back into it.
    for (size_t i = 0; i < len; i++) {
        if (x > MAX_GLYPH_COLUMN || (stopAtEdge && x >= right)) break;
        const uint8_t c = uint8_t(text[i]);
        if (x < -32768) {
            x += glyph(font, c).w;
            continue;
        }
        // The width set here is the advance of a space, which is not blitted. For other characters
        // SDL_BlitSurface replaces it with the width left after clipping.
        SDL_Rect dest = {Sint16(x), Sint16(y), glyph(font, ' ').w, Uint16(font->height > 0 ? font->height : 0)};
        if (c != ' ') {
            SDL_Rect src = glyph(font, c);
            SDL_BlitSurface(font->surface, &src, s, &dest);
        }
        // A glyph 10 wide at column 635 of a 640-wide clip area shows 5 columns and moves x to
        // 640, where the loop stops.
        x += dest.w;
    }
    return x;
}

// The null test has to come before strlen; drawText's own test would be too late.
int drawLine(SDL_Surface* s, BFont* font, int x, int y, const char* text) {
    return text ? drawText(s, font, x, y, text, strlen(text)) : x;
}

// Sums full glyph widths without clipping, so the result can exceed the distance drawText
// advances.
int widthOf(BFont* font, const char* text, size_t len) {
    if (!font || !text) return 0;
    int w = 0;
    for (size_t i = 0; i < len; i++) w += glyph(font, text[i]).w;
    return w;
}

// The surface must not be null. On 640 columns a text of 101 starts at 320 - 50 = 270; one of 700
// starts at -30.
int centredColumn(SDL_Surface* s, BFont* font, const char* text) {
    return s->w / 2 - TextWidthFont(font, text) / 2;
}

// Leaves the last column free: on 640 columns a text of 100 starts at 539 and ends in column 638.
int rightColumn(SDL_Surface* s, BFont* font, const char* text) {
    return s->w - TextWidthFont(font, text) - 1;
}

// Spreads the words of a line so that the last one ends at the right edge.
// Works on the pieces in place: nothing to allocate, nothing that can fail.
void drawJustified(SDL_Surface* s, BFont* font, int y, const char* text) {
    if (!s || !font || !text) return;
    int spaces = 0;
    for (const char* p = text; *p; p++) spaces += *p == ' ';
    const int freeWidth = s->w - (TextWidthFont(font, text) + 1);
    // Without spaces the division below would be by zero, and without spare width there is nothing
    // to spread; such a line is drawn from the left and clipped.
    if (spaces == 0 || freeWidth < 1) {
        drawLine(s, font, 0, y, text);
        return;
    }
    // Surface 200, text 179 with 3 spaces: freeWidth is 20, so q is 6 and r is 2.
    const int q = freeWidth / spaces, r = freeWidth % spaces;
    const int spaceWidth = glyph(font, ' ').w;
    int x = 0, piece = 0;
    const char* start = text;
    // The terminator also ends a piece, so the last word is drawn before the loop breaks. Two
    // spaces in a row give an empty piece, and both gaps are widened.
    for (const char* p = text;; p++) {
        if (*p != ' ' && *p != '\0') continue;
        const size_t len = size_t(p - start);
        drawText(s, font, x, y, start, len);
        if (*p == '\0') break;
        // The first r + 1 gaps get one pixel more, which also makes up for the 1 taken off in
        // freeWidth. In the example the gaps add 7 + 7 + 7 = 21, and 179 + 21 ends exactly at 200.
        x += widthOf(font, start, len) + q + spaceWidth + (piece < r + 1 ? 1 : 0);
        piece++;
        start = p + 1;
    }
}

// Returns the shared buffer, so the result holds only until the next call, and the buffer itself
// must not be among the arguments. Text beyond 1023 characters is cut; a null format gives an
// empty string.
const char* format(const char* fmt, va_list args) {
    if (!fmt) {
        bfont_buffer[0] = '\0';
        return bfont_buffer;
    }
    vsnprintf(bfont_buffer, sizeof bfont_buffer, fmt, args);
    bfont_buffer[sizeof bfont_buffer - 1] = '\0';
    return bfont_buffer;
}

// True only if a lock was taken here, so that callers unlock just what they locked.
bool lockIfNeeded(SDL_Surface* s) {
    if (!SDL_MUSTLOCK(s)) return false;
    return SDL_LockSurface(s) == 0;
}

}  // namespace

// On success the font owns the surface and FreeFont releases it; on a null return it still belongs
// to the caller.
BFont* LoadFontFromSurface(SDL_Surface* surface) {
    if (!surface) return nullptr;
    BFont* font = static_cast<BFont*>(calloc(1, sizeof(BFont)));
    if (!font) return nullptr;
    font->surface = surface;
    InitFont(font);
    CurrentFont = font;
    return font;
}

// On failure the current font stays as it was; on success the new font replaces it without freeing
// the old one.
BFont* LoadFont(const char* filename) {
    if (!filename) return nullptr;
    BFont* font = static_cast<BFont*>(calloc(1, sizeof(BFont)));
    if (!font) return nullptr;
    font->surface = SDL_LoadBMP(filename);
    if (!font->surface) {
        free(font);
        return nullptr;
    }
    InitFont(font);
    CurrentFont = font;
    return font;
}

// Row 0 of the strip is a ruler. Pixels in the colour of the top left corner separate the glyphs,
// and each run of other colours gives the column and width of the next code. With marker pixels at
// 0, 1 and 10, the run from 2 to 9 makes '!' start at 2 with width 8. A missing image ends the
// process.
void InitFont(BFont* font) {
    if (!font || !font->surface) {
        fprintf(stderr, "BFont: The font has not been loaded!\n");
        exit(1);
    }
    SDL_Surface* s = font->surface;
    const bool locked = lockIfNeeded(s);
    const Uint32 marker = GetPixel(s, 0, 0);
    // The first run is '!', code 33; the space has no run of its own.
    int code = 33;
    int x = 0;
    while (x < s->w - 1) {
        if (GetPixel(s, x, 0) == marker) {
            x++;
            continue;
        }
        const int start = x;
        while (x < s->w && GetPixel(s, x, 0) != marker) x++;
        // Runs past the last code, or too far right to be addressed, are
        // passed over without a glyph.
        if (code <= 255 && start <= MAX_GLYPH_COLUMN) {
            SDL_Rect& r = font->chars[code];
            r.x = Sint16(start);
            // Starts below the ruler row, so the markers are not drawn.
            r.y = 1;
            r.w = Uint16(x - start);
            // From row 1 this reaches one row past the image; SDL clips the source rectangle to
            // the surface.
            r.h = Uint16(s->h);
        }
        code++;
    }
    // Only the width matters, borrowed from '!', because drawText never blits a space.
    SDL_Rect& space = font->chars[' '];
    space.x = 0;
    space.y = 0;
    space.w = font->chars['!'].w;
    space.h = Uint16(s->h);
    if (locked) SDL_UnlockSurface(s);
    font->height = s->h;
    // SDL ignores the colour key of a surface blitted with its alpha channel;
    // glyphs are see-through by the key alone.
    if (s->format->Amask) SDL_SetAlpha(s, 0, SDL_ALPHA_OPAQUE);
    // The bottom left pixel supplies the background colour that blits leave out.
    SDL_SetColorKey(s, SDL_SRCCOLORKEY, GetPixel(s, 0, s->h - 1));
}

void FreeFont(BFont* font) {
    if (!font) return;
    // Drawing with the current font after its release would read freed memory.
    if (CurrentFont == font) CurrentFont = nullptr;
    SDL_FreeSurface(font->surface);
    free(font);
}

BFont* GetCurrentFont() { return CurrentFont; }
void SetCurrentFont(BFont* font) { CurrentFont = font; }
int FontHeight(BFont* font) { return font ? font->height : 0; }
// The glyph rectangles keep their own height, so the drawn size does not change; FontHeight and
// the row where SetFontColor looks up its key do.
void SetFontHeight(BFont* font, int height) {
    if (font) font->height = height;
}
int CharWidth(BFont* font, int c) { return font ? glyph(font, c).w : 0; }
int TextWidth(const char* text) { return TextWidthFont(CurrentFont, text); }
int TextWidthFont(BFont* font, const char* text) { return text ? widthOf(font, text, strlen(text)) : 0; }

// Builds a separate font, which the caller releases with FreeFont; the original and the current
// font stay untouched. Each channel is scaled by the colour: 200 with r = 128 gives 25600 / 255 =
// 100. White pixels take the colour itself and black ones stay black.
BFont* SetFontColor(BFont* font, uint8_t r, uint8_t g, uint8_t b) {
    if (!font || !font->surface) return nullptr;
    BFont* out = static_cast<BFont*>(calloc(1, sizeof(BFont)));
    if (!out) return nullptr;
    out->height = font->height;
    // The tint also runs over the ruler row, so the rectangles are taken from the source font and
    // not scanned again.
    memcpy(out->chars, font->chars, sizeof out->chars);
    SDL_Surface* src = font->surface;
    // Same pixel format as the source, so a key read from the copy can be compared with source
    // pixels.
    SDL_Surface* copy = SDL_ConvertSurface(src, src->format, src->flags);
    if (!copy) {
        // A font without an image would fail at its first use.
        free(out);
        return nullptr;
    }
    const bool srcLocked = lockIfNeeded(src);
    const bool copyLocked = lockIfNeeded(copy);
    const Uint32 key = GetPixel(copy, 0, out->height - 1);
    printf("looking...\n");
    for (int y = 0; y < src->h; y++) {
        for (int x = 0; x < src->w; x++) {
            const Uint32 pixel = GetPixel(src, x, y);
            // Background pixels keep their value, otherwise the colour key would no longer match
            // them.
            if (pixel == key) continue;
            uint8_t pr, pg, pb;
            SDL_GetRGB(pixel, src->format, &pr, &pg, &pb);
            PutPixel(copy, x, y, SDL_MapRGB(copy->format, uint8_t(pr * r / 255), uint8_t(pg * g / 255),
                                            uint8_t(pb * b / 255)));
        }
    }
    printf("unlooking...\n");
    if (copyLocked) SDL_UnlockSurface(copy);
    if (srcLocked) SDL_UnlockSurface(src);
    SDL_SetColorKey(copy, SDL_SRCCOLORKEY, key);
    out->surface = copy;
    return out;
}

void PutString(SDL_Surface* s, int x, int y, const char* text) { drawLine(s, CurrentFont, x, y, text); }
void PutStringFont(SDL_Surface* s, BFont* font, int x, int y, const char* text) { drawLine(s, font, x, y, text); }

void PrintString(SDL_Surface* s, int x, int y, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    drawLine(s, CurrentFont, x, y, format(fmt, args));
    va_end(args);
}

void PrintStringFont(SDL_Surface* s, BFont* font, int x, int y, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    drawLine(s, font, x, y, format(fmt, args));
    va_end(args);
}

// The aligned forms: one drawer per alignment, the Put forms drawing the
// text as it is and the Print forms a formatted one, with the current font
// or a given one.
namespace {

enum class Align : uint8_t { Left, Centred, Right, Justified };

void drawAligned(Align a, SDL_Surface* s, BFont* font, int y, const char* text) {
    switch (a) {
    case Align::Left: drawLine(s, font, 0, y, text); break;
    case Align::Centred: if (s) drawLine(s, font, centredColumn(s, font, text), y, text); break;
    case Align::Right: if (s) drawLine(s, font, rightColumn(s, font, text), y, text); break;
    case Align::Justified: drawJustified(s, font, y, text); break;
    }
}

void printAligned(Align a, SDL_Surface* s, BFont* font, int y, const char* fmt, va_list args) {
    drawAligned(a, s, font, y, format(fmt, args));
}

}  // namespace

void LeftPutString(SDL_Surface* s, int y, const char* text) { drawAligned(Align::Left, s, CurrentFont, y, text); }
void LeftPutStringFont(SDL_Surface* s, BFont* font, int y, const char* text) { drawAligned(Align::Left, s, font, y, text); }
void CenteredPutString(SDL_Surface* s, int y, const char* text) { drawAligned(Align::Centred, s, CurrentFont, y, text); }
void CenteredPutStringFont(SDL_Surface* s, BFont* font, int y, const char* text) {
    drawAligned(Align::Centred, s, font, y, text);
}
void RightPutString(SDL_Surface* s, int y, const char* text) { drawAligned(Align::Right, s, CurrentFont, y, text); }
void RightPutStringFont(SDL_Surface* s, BFont* font, int y, const char* text) { drawAligned(Align::Right, s, font, y, text); }
void JustifiedPutString(SDL_Surface* s, int y, const char* text) { drawAligned(Align::Justified, s, CurrentFont, y, text); }
void JustifiedPutStringFont(SDL_Surface* s, BFont* font, int y, const char* text) {
    drawAligned(Align::Justified, s, font, y, text);
}

// C variadics cannot be forwarded, so each Print form opens its own list.
void LeftPrintString(SDL_Surface* s, int y, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    printAligned(Align::Left, s, CurrentFont, y, fmt, args);
    va_end(args);
}
void LeftPrintStringFont(SDL_Surface* s, BFont* font, int y, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    printAligned(Align::Left, s, font, y, fmt, args);
    va_end(args);
}
void CenteredPrintString(SDL_Surface* s, int y, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    printAligned(Align::Centred, s, CurrentFont, y, fmt, args);
    va_end(args);
}
void CenteredPrintStringFont(SDL_Surface* s, BFont* font, int y, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    printAligned(Align::Centred, s, font, y, fmt, args);
    va_end(args);
}
void RightPrintString(SDL_Surface* s, int y, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    printAligned(Align::Right, s, CurrentFont, y, fmt, args);
    va_end(args);
}
void RightPrintStringFont(SDL_Surface* s, BFont* font, int y, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    printAligned(Align::Right, s, font, y, fmt, args);
    va_end(args);
}
void JustifiedPrintString(SDL_Surface* s, int y, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    printAligned(Align::Justified, s, CurrentFont, y, fmt, args);
    va_end(args);
}
void JustifiedPrintStringFont(SDL_Surface* s, BFont* font, int y, const char* fmt, ...) {
    va_list args;
    va_start(args, fmt);
    printAligned(Align::Justified, s, font, y, fmt, args);
    va_end(args);
}

int PutChar(SDL_Surface* s, int x, int y, int c) { return PutCharFont(s, CurrentFont, x, y, c); }

// Returns the advance, not the column reached. With the edge test off, a glyph past the clip edge
// still goes through the blit and yields 0, while a space yields its full width.
int PutCharFont(SDL_Surface* s, BFont* font, int x, int y, int c) {
    const char ch = char(c);
    return drawText(s, font, x, y, &ch, 1, false) - x;
}

// Out-of-range reads answer 0 without touching memory: there is no pixel there.
Uint32 GetPixel(SDL_Surface* s, int x, int y) {
    if (x < 0) printf("x too small in GetPixel!\n");
    if (s && x >= s->w) printf("x too big in GetPixel!\n");
    if (!s || !s->pixels || x < 0 || y < 0 || x >= s->w || y >= s->h) return 0;
    const Uint32 raw = ReadRawPixel(s, x, y);
    switch (s->format->BytesPerPixel) {
    case 1: case 2: case 4: return raw;
    case 3: {
        // Three bytes name no pixel value of their own: the colour they hold,
        // mapped in the surface's format.
        const SDL_PixelFormat* f = s->format;
        return SDL_MapRGB(s->format, uint8_t(raw >> f->Rshift), uint8_t(raw >> f->Gshift), uint8_t(raw >> f->Bshift));
    }
    default: return 0xFFFFFFFF;
    }
}

void PutPixel(SDL_Surface* s, int x, int y, Uint32 pixel) {
    if (!s || !s->pixels || x < 0 || y < 0 || x >= s->w || y >= s->h) return;
    WriteRawPixel(s, x, y, pixel);
}
