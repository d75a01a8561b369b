/*
 * Builds small font strips in memory, loads them through the BFont calls and checks glyph
 * positions, text widths and the exact columns where ink lands. makeFont draws a strip whose
 * layout gives the expected numbers, and inkColumns turns one row of a target into a set to
 * compare with span or spans. Loading a font also makes it the current one, which the calls
 * without a font argument depend on. The last tests cover recolouring, single pixels and the font
 * files under data.
 */
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>
#include "font/bfont.h"
#include "support/capture.h"

namespace {

constexpr Uint32 kMarker = 0xFF0000FF;   // red on the 32-bit test surfaces
constexpr Uint32 kGlyphRun = 0xFF00FF00; // anything but the marker
constexpr Uint32 kKey = 0xFF000000;      // transparent background
constexpr Uint32 kInk = 0xFFFFFFFF;
constexpr int kHeight = 5;

// A strip with one glyph per width: row 0 reads marker, run, marker, run, ...,
// marker. Glyph pixels are solid ink, except where `hole` is set: there the
// glyph has a transparent pixel at (its first column, row 2).
BFont* makeFont(const std::vector<int>& widths, bool hole = false) {
    // One column for the leading marker, then each glyph's width plus the marker after it: {3, 2}
    // gives 1 + 4 + 3 = 8.
    int w = 1;
    for (int gw : widths) w += gw + 1;
    SurfacePtr s = MakeTestSurface(w, kHeight, 32, kKey);
    // The whole row starts as marker; the runs painted over it below leave single marker columns
    // between glyphs.
    SDL_Rect top = {0, 0, Uint16(w), 1};
    SDL_FillRect(s.get(), &top, kMarker);
    int x = 1;
    for (int gw : widths) {
        SDL_Rect run = {Sint16(x), 0, Uint16(gw), 1};
        SDL_FillRect(s.get(), &run, kGlyphRun);
        SDL_Rect body = {Sint16(x), 1, Uint16(gw), kHeight - 1};
        SDL_FillRect(s.get(), &body, kInk);
        if (hole) {
            SDL_Rect h = {Sint16(x), 2, 1, 1};
            SDL_FillRect(s.get(), &h, kKey);
        }
        // Steps over the glyph and its closing marker, so widths {3, 2} put the glyphs at columns
        // 1 and 5.
        x += gw + 1;
    }
    // release() gives up ownership, so the strip is not destroyed when s goes out of scope.
    return LoadFontFromSurface(s.release());
}

// '!' 3 wide, '"' 2 wide: the strip marker, 3, marker, 2, marker.
BFont* smallFont() { return makeFont({3, 2}); }

// Columns of row 2 that hold ink.
std::set<int> inkColumns(SDL_Surface* s, int row = 2) {
    // A set of columns shows gaps, shifts and clipping in a single comparison, which a count of
    // pixels would not.
    std::set<int> out;
    for (int x = 0; x < s->w; x++)
        if (PixelAt(s, x, row) == kInk) out.insert(x);
    return out;
}

// Both ends are included: span(4, 6) is {4, 5, 6}.
std::set<int> span(int from, int to) {
    std::set<int> out;
    for (int x = from; x <= to; x++) out.insert(x);
    return out;
}

std::set<int> spans(std::initializer_list<std::pair<int, int>> ranges) {
    std::set<int> out;
    for (auto [from, to] : ranges) out.merge(span(from, to));
    return out;
}

}  // namespace

TEST(FontStrip, RunsBecomeGlyphsFromTheExclamationMark) {
    BFont* f = smallFont();
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->chars['!'].x, 1);
    EXPECT_EQ(f->chars['!'].y, 1);
    EXPECT_EQ(f->chars['!'].w, 3);
    EXPECT_EQ(f->chars['!'].h, kHeight);
    // The marker at 0, three columns of '!' and the marker at 4 put the second glyph at 5.
    EXPECT_EQ(f->chars['"'].x, 5);
    EXPECT_EQ(f->chars['"'].w, 2);
    EXPECT_EQ(f->chars[' '].x, 0);
    EXPECT_EQ(f->chars[' '].y, 0);
    // The strip has no run for the space; its expected width equals that of '!'.
    EXPECT_EQ(f->chars[' '].w, 3);
    // Only two runs exist, so codes from '#' on have no glyph and a width of 0.
    EXPECT_EQ(f->chars['#'].w, 0);
    EXPECT_EQ(FontHeight(f), kHeight);
    EXPECT_EQ(GetCurrentFont(), f);
    EXPECT_TRUE(f->surface->flags & SDL_SRCCOLORKEY);
    EXPECT_EQ(f->surface->format->colorkey, kKey);
    FreeFont(f);
}

TEST(FontStrip, SurplusRunsPastCode255AreSkipped) {
    // 223 runs fill codes 33 to 255; seven more have no code left.
    std::vector<int> widths;
    for (int k = 0; k < 230; k++) widths.push_back(1 + k % 3);
    BFont* f = makeFont(widths);
    ASSERT_NE(f, nullptr);
    // Run k belongs to code 33 + k, so code 255 is run 222, whose width is 1 + 0 = 1.
    EXPECT_EQ(f->chars[255].w, 1 + 222 % 3);
    int x255 = 1;
    // Sums the 222 glyphs before it, each with its marker: 74 rounds of 1 + 2 + 3 make 444, plus
    // 222 markers and the first one, so column 667.
    for (int k = 0; k < 222; k++) x255 += widths[k] + 1;
    EXPECT_EQ(f->chars[255].x, x255);
    // Stops before 32, because the space gets a width although no run stands for it.
    for (int c = 0; c < 32; c++) EXPECT_EQ(f->chars[c].w, 0) << c;
    // Codes above 127 are unsigned: 0xC8 is code 200, run 167.
    EXPECT_EQ(CharWidth(f, char(0xC8)), 1 + 167 % 3);
    EXPECT_EQ(TextWidthFont(f, "\xC8\xC8"), 2 * (1 + 167 % 3));
    FreeFont(f);
}

TEST(FontStrip, TextWidthsSumTheGlyphs) {
    BFont* f = smallFont();
    struct Case { const char* text; int want; };
    // With '!' and the space 3 wide and '"' 2 wide, "! !" is 3 + 3 + 3 = 9. The '#' has no glyph
    // and adds nothing, so "!#!" is 6.
    const Case cases[] = {{"! !", 9}, {"", 0}, {"\"\"", 4}, {"!#!", 6}, {"  ", 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(TextWidthFont(f, c.text), c.want);
        EXPECT_EQ(TextWidth(c.text), c.want);  // the last loaded font is current
    }
    FreeFont(f);
}

TEST(FontDrawing, EveryAlignmentStartsWhereItShould) {
    BFont* f = smallFont();
    // An odd width on an even surface pins down the rounding: 320 - 101 / 2 = 270 with integer
    // division, so the ink ends at 370.
    const std::string w101 = std::string(33, '!') + "\"";      // 33 * 3 + 2
    // Right alignment leaves the last column free: 640 - 100 - 1 = 539, so the ink ends at 638 and
    // not 639.
    const std::string w100 = std::string(32, '!') + "\"\"";    // 32 * 3 + 2 * 2
    // The lambdas capture nothing, so they convert to plain function pointers; whatever a case
    // needs besides the font and text is written into its lambda.
    struct Case { const char* what; int surfaceWidth; void (*draw)(SDL_Surface*, BFont*, const char*); std::string text; std::set<int> want; };
    // Justified text puts its last piece against the right edge. On 41 columns, three pieces of 3
    // leave 32 for two gaps of 16, so they start at 0, 19 and 38. Two spaces in a row count as one
    // gap. On 8 columns the 9-wide "! !" keeps its normal spacing, and its last column is clipped.
    const Case cases[] = {
        {"put at a column", 20, [](SDL_Surface* s, BFont* f, const char* t) { PutStringFont(s, f, 4, 1, t); },
         "! \"", spans({{4, 6}, {10, 11}})},
        {"print formatted", 20, [](SDL_Surface* s, BFont* f, const char* t) { PrintStringFont(s, f, 2, 1, "%s %s", t, t); },
         "!", spans({{2, 4}, {8, 10}})},
        {"left", 20, [](SDL_Surface* s, BFont* f, const char* t) { LeftPutStringFont(s, f, 1, t); }, "!!", span(0, 5)},
        {"centred, width 101 on 640", 640, [](SDL_Surface* s, BFont* f, const char* t) { CenteredPutStringFont(s, f, 1, t); },
         w101, span(270, 370)},
        {"right, width 100 on 640", 640, [](SDL_Surface* s, BFont* f, const char* t) { RightPutStringFont(s, f, 1, t); },
         w100, span(539, 638)},
        {"justified, one space", 40, [](SDL_Surface* s, BFont* f, const char* t) { JustifiedPutStringFont(s, f, 1, t); },
         "! !", spans({{0, 2}, {37, 39}})},
        {"justified, remainder to the first pieces", 41,
         [](SDL_Surface* s, BFont* f, const char* t) { JustifiedPutStringFont(s, f, 1, t); }, "! ! !",
         spans({{0, 2}, {19, 21}, {38, 40}})},
        {"justified, two spaces in a row", 40,
         [](SDL_Surface* s, BFont* f, const char* t) { JustifiedPutStringFont(s, f, 1, t); }, "!  !",
         spans({{0, 2}, {37, 39}})},
        {"justified without a space", 40, [](SDL_Surface* s, BFont* f, const char* t) { JustifiedPutStringFont(s, f, 1, t); },
         "!!", span(0, 5)},
        {"justified, too wide to spread", 8, [](SDL_Surface* s, BFont* f, const char* t) { JustifiedPutStringFont(s, f, 1, t); },
         "! !", spans({{0, 2}, {6, 7}})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh target for each case keeps ink from an earlier one out of the set.
        SurfacePtr target = MakeTestSurface(c.surfaceWidth, 8, 32, kKey);
        c.draw(target.get(), f, c.text.c_str());
        // The glyphs' row 1 lands on target row y + 1 = 2.
        EXPECT_EQ(inkColumns(target.get(), 2), c.want);
    }
    FreeFont(f);
}

TEST(FontDrawing, CurrentFontFormsMatchTheGivenFontForms) {
    BFont* f = smallFont();
    SetCurrentFont(f);
    struct Case { const char* what; void (*current)(SDL_Surface*); void (*given)(SDL_Surface*, BFont*); };
    // In the "print" case the given-font side draws the finished text "!5" to check the
    // formatting. The small font has no '5', so only the '!' leaves ink.
    const Case cases[] = {
        {"put", [](SDL_Surface* s) { PutString(s, 3, 1, "! !"); }, [](SDL_Surface* s, BFont* f) { PutStringFont(s, f, 3, 1, "! !"); }},
        {"print", [](SDL_Surface* s) { PrintString(s, 3, 1, "%s%d", "!", 5); }, [](SDL_Surface* s, BFont* f) { PutStringFont(s, f, 3, 1, "!5"); }},
        {"left", [](SDL_Surface* s) { LeftPrintString(s, 1, "%s", "!\""); }, [](SDL_Surface* s, BFont* f) { LeftPrintStringFont(s, f, 1, "%s", "!\""); }},
        {"left put", [](SDL_Surface* s) { LeftPutString(s, 1, "!\""); }, [](SDL_Surface* s, BFont* f) { LeftPutStringFont(s, f, 1, "!\""); }},
        {"centred", [](SDL_Surface* s) { CenteredPrintString(s, 1, "%s", "!!"); }, [](SDL_Surface* s, BFont* f) { CenteredPrintStringFont(s, f, 1, "%s", "!!"); }},
        {"centred put", [](SDL_Surface* s) { CenteredPutString(s, 1, "!!"); }, [](SDL_Surface* s, BFont* f) { CenteredPutStringFont(s, f, 1, "!!"); }},
        {"right", [](SDL_Surface* s) { RightPrintString(s, 1, "%s", "!!"); }, [](SDL_Surface* s, BFont* f) { RightPrintStringFont(s, f, 1, "%s", "!!"); }},
        {"right put", [](SDL_Surface* s) { RightPutString(s, 1, "!!"); }, [](SDL_Surface* s, BFont* f) { RightPutStringFont(s, f, 1, "!!"); }},
        {"justified", [](SDL_Surface* s) { JustifiedPrintString(s, 1, "%s", "! ! !"); }, [](SDL_Surface* s, BFont* f) { JustifiedPrintStringFont(s, f, 1, "%s", "! ! !"); }},
        {"justified put", [](SDL_Surface* s) { JustifiedPutString(s, 1, "! ! !"); }, [](SDL_Surface* s, BFont* f) { JustifiedPutStringFont(s, f, 1, "! ! !"); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SurfacePtr a = MakeTestSurface(41, 8, 32, kKey), b = MakeTestSurface(41, 8, 32, kKey);
        c.current(a.get());
        c.given(b.get(), f);
        // Two blank surfaces would also be equal, so this makes sure something was drawn.
        EXPECT_FALSE(inkColumns(a.get()).empty());
        EXPECT_EQ(inkColumns(a.get()), inkColumns(b.get()));
    }
    FreeFont(f);
}

TEST(FontDrawing, TransparentPixelsLeaveTheTargetAlone) {
    BFont* f = makeFont({3}, true);
    // The target is filled with a colour that is neither ink nor the transparent key, so a hole
    // copied by mistake would show.
    SurfacePtr target = MakeTestSurface(10, 8, 32, kMarker);
    // Strip row r lands on target row y + r - 1, as row 0 holds only markers. With y = 0 the hole
    // in strip row 2 lands on row 1, and the last strip row, 4, on row 3.
    PutStringFont(target.get(), f, 2, 0, "!");
    EXPECT_EQ(PixelAt(target.get(), 2, 0), kInk);    // glyph row 1
    EXPECT_EQ(PixelAt(target.get(), 2, 1), kMarker); // the hole
    EXPECT_EQ(PixelAt(target.get(), 3, 1), kInk);
    EXPECT_EQ(PixelAt(target.get(), 5, 0), kMarker); // past the glyph
    EXPECT_EQ(PixelAt(target.get(), 2, kHeight - 1), kMarker);  // only the glyph rows are copied
    FreeFont(f);
}

TEST(FontDrawing, FormattedTextIsCutTo1023Characters) {
    BFont* f = smallFont();
    // Wider than the 3 * 1023 = 3069 columns expected, so it is the text limit and not the surface
    // edge that ends the ink.
    SurfacePtr target = MakeTestSurface(3 * 1100, 8, 32, kKey);
    const std::string text(2000, '!');
    PrintStringFont(target.get(), f, 0, 1, "%s", text.c_str());
    // The formatted text stays in this shared buffer after the call, so the cut can be checked
    // there as well as on the surface.
    EXPECT_EQ(std::string(bfont_buffer).size(), 1023u);
    EXPECT_EQ(inkColumns(target.get()), span(0, 3 * 1023 - 1));
    FreeFont(f);
}

TEST(FontDrawing, PutCharReturnsTheAdvance) {
    BFont* f = smallFont();
    SurfacePtr target = MakeTestSurface(20, 8, 32, kKey);
    EXPECT_EQ(PutCharFont(target.get(), f, 0, 1, '!'), 3);
    EXPECT_EQ(PutCharFont(target.get(), f, 3, 1, ' '), 3);
    EXPECT_EQ(PutCharFont(target.get(), f, 6, 1, 'A'), 0);  // no glyph
    // Only columns 18 and 19 exist for the 3-wide glyph, and the returned advance is the clipped
    // width.
    EXPECT_EQ(PutCharFont(target.get(), f, 18, 1, '!'), 2);  // cut by the right edge
    EXPECT_EQ(PutChar(target.get(), 10, 1, '"'), 2);
    // Columns 3 to 5 are absent: the space advances without leaving ink.
    EXPECT_EQ(inkColumns(target.get()), spans({{0, 2}, {10, 11}, {18, 19}}));
    FreeFont(f);
}

TEST(FontColour, RecoloursACopyAndKeepsTheOriginal) {
    BFont* f = makeFont({3}, true);
    BFont* red = SetFontColor(f, 255, 0, 0);
    ASSERT_NE(red, nullptr);
    // The copy needs its own surface, or recolouring it would change the original too.
    ASSERT_NE(red->surface, f->surface);
    EXPECT_EQ(red->height, f->height);
    EXPECT_EQ(red->chars['!'].x, f->chars['!'].x);
    // Strip pixel (1, 1) is the first ink pixel of '!', and (1, 2) below it is the hole.
    EXPECT_EQ(RGBAt(red->surface, 1, 1), 0xFF0000u);
    EXPECT_EQ(RGBAt(f->surface, 1, 1), 0xFFFFFFu);
    EXPECT_EQ(PixelAt(red->surface, 1, 2), kKey);  // the hole stays transparent
    EXPECT_TRUE(red->surface->flags & SDL_SRCCOLORKEY);
    EXPECT_EQ(red->surface->format->colorkey, kKey);
    EXPECT_EQ(SetFontColor(nullptr, 1, 2, 3), nullptr);
    FreeFont(red);
    FreeFont(f);
}

TEST(FontPixels, GetAndPutEveryPixelSize) {
    struct Case { int bpp; Uint32 value; };
    // Each value fits its pixel size, so it must come back unchanged.
    const Case cases[] = {{8, 0xA5}, {16, 0xF81F}, {24, 0x00FF00}, {32, 0x11223344}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.bpp);
        SurfacePtr s = MakeTestSurface(4, 3, c.bpp, 0);
        PutPixel(s.get(), 2, 1, c.value);
        EXPECT_EQ(PixelAt(s.get(), 2, 1), c.value);
        EXPECT_EQ(GetPixel(s.get(), 2, 1), c.value);
        // The neighbours on both sides stay 0, which shows that the write covered exactly one
        // pixel's bytes.
        EXPECT_EQ(PixelAt(s.get(), 1, 1), 0u);
        EXPECT_EQ(PixelAt(s.get(), 3, 1), 0u);
    }
}

TEST(FontPixels, OutsideTheSurfaceNothingIsReadOrWritten) {
    // The fill is not 0, so a 0 from GetPixel cannot be a pixel of the surface.
    SurfacePtr s = MakeTestSurface(4, 3, 32, 0x01010101);
    struct Case { int x, y; };
    // One point just beyond each edge of the 4 x 3 surface, and one far outside.
    const Case cases[] = {{-1, 0}, {4, 0}, {0, -1}, {0, 3}, {1000, 1000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(GetPixel(s.get(), c.x, c.y), 0u);
        PutPixel(s.get(), c.x, c.y, 0xDEADBEEF);
    }
    // A stray write can land inside the surface: with rows of 16 bytes, (4, 0) has the same
    // address as (0, 1). So every pixel is checked.
    for (int y = 0; y < 3; y++)
        for (int x = 0; x < 4; x++) EXPECT_EQ(PixelAt(s.get(), x, y), 0x01010101u);
}

TEST(FontFiles, MissingFilesGiveNoFont) {
    // No name, no such file and no surface must each give a null font.
    EXPECT_EQ(LoadFont(nullptr), nullptr);
    EXPECT_EQ(LoadFont("data/no_such_font.bmp"), nullptr);
    EXPECT_EQ(LoadFontFromSurface(nullptr), nullptr);
}

TEST(FontFiles, ShippedFontsHoldEveryPrintableCharacter) {
    struct Case { const char* file; int minHeight, maxHeight; };
    // Text lines are 11 pixels apart; titles sit in a 20-pixel bar from its
    // second row, so at most 19 glyph rows fit under the marker row.
    const Case cases[] = {{"data/font_1.bmp", 8, 20}, {"data/font_2.bmp", 11, 11}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        BFont* f = LoadFont(c.file);
        ASSERT_NE(f, nullptr);
        // The height includes the marker row, as in the strips above.
        EXPECT_GE(FontHeight(f), c.minHeight);
        EXPECT_LE(FontHeight(f), c.maxHeight);
        // Covers codes 33 to 126; the space is checked apart because it has no run of its own.
        for (int ch = '!'; ch <= '~'; ch++) EXPECT_GT(CharWidth(f, ch), 0) << char(ch);
        EXPECT_GT(CharWidth(f, ' '), 0);
        EXPECT_EQ(GetCurrentFont(), f);
        FreeFont(f);
    }
}
