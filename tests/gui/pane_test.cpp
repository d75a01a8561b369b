/*
 * Checks panes by drawing them into an off-screen surface and reading pixels back, and by looking
 * at their fields, their line list and what they print. The fixture paints the surface one blue
 * before each test, so a pixel that still reads blue was not drawn on. A test initialises a pane
 * at a chosen place and size, calls the draw, hit, scroll or text functions, and often probes both
 * sides of an edge. The pane record lives on the test's stack, but a text pane's lines do not, so
 * they have to be released before the test returns.
 */
#include <gtest/gtest.h>
#include <string>
#include <vector>
#include "font/bfont.h"
#include "gui/tagui.h"
#include "support/capture.h"

namespace {

// Colours are written 0xRRGGBB, the form in which RGBAt gives a pixel.
constexpr Uint32 kFrame = 0x002549, kTitleBar = 0x006589, kButton = 0xCCCCCC, kPlain = 0xAAAAAA;
// Has to match the three bytes SetUp fills the surface with, because the tests read this value as
// "nothing was drawn here".
constexpr Uint32 kBlue = 0x123456;
constexpr int kGlyph = 2;  // width of every fixture glyph

// A GUI record with a working surface and fixture fonts, no display: enough
// for the panes' own drawing.
class PaneTest : public testing::Test {
protected:
    // Static, so one record serves the whole suite and a pointer set in it stays until something
    // replaces it. SetUp and TearDown take care of the work surface and the fonts; the full-screen
    // test has to clear its own surface pointer.
    static taGUIcontext gui;
    SurfacePtr work;

    void SetUp() override {
        work = MakeTestSurface(400, 300, 32, 0);
        SDL_FillRect(work.get(), nullptr, SDL_MapRGB(work->format, 0x12, 0x34, 0x56));
        // The record only borrows the surface, which belongs to the work member. TearDown clears
        // this pointer so that it does not dangle once the fixture is gone.
        gui.workSurface = work.get();
        // '!' to '%' (codes 33 to 37) have glyphs; text lines are 11 rows apart.
        gui.titleFont = MakeStripFont({kGlyph, kGlyph, kGlyph, kGlyph, kGlyph}, 15);
        gui.textFont = MakeStripFont({kGlyph, kGlyph, kGlyph, kGlyph, kGlyph}, 11);
    }
    void TearDown() override {
        FreeFont(gui.titleFont);
        FreeFont(gui.textFont);
        gui.workSurface = nullptr;
    }

    Uint32 at(int x, int y) { return RGBAt(work.get(), x, y); }

    // Columns of row y, from x0 on, that hold the fixture fonts' white ink.
    int inkWidth(int x0, int x1, int y) {
        // Column x1 is not included: inkWidth(11, 309, y) looks at columns 11 to 308. White pixels
        // count wherever they stand, so a test that cares where the text starts has to probe a
        // column too.
        int n = 0;
        for (int x = x0; x < x1; x++) n += at(x, y) == 0xFFFFFF;
        return n;
    }
};
taGUIcontext PaneTest::gui;

// Frees the line list directly, not through the pane's Free slot, whose text version prints a
// message. InitSetsTheSlotsOfEachKind also calls it for panes whose lines pointer is null.
void releaseLines(taGUIwidget& w) { taGUIwidget_releaseLines(&w); }

}  // namespace

TEST_F(PaneTest, InitSetsTheSlotsOfEachKind) {
    struct Case {
        uint8_t type;
        void (*internal)(taGUIwidget*, taGUIcontext*);
        void (*release)(taGUIwidget*);
        bool attach, addText;
    };
    // Type 7 has no kind of its own and gets the slots of type 0, so a pane with an unknown type
    // can still be drawn and freed.
    const Case cases[] = {
        {1, taGUIwidget_image_internal_draw, taGUIwidget_FreeImage, true, false},
        {2, taGUIwidget_text_internal_draw, taGUIwidget_FreeAllText, false, true},
        {0, taGUIwidget_default_internal_draw, taGUIwidget_FreeDefault, false, false},
        {7, taGUIwidget_default_internal_draw, taGUIwidget_FreeDefault, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.type));
        // The record starts with indeterminate contents, so the null pointers and flags checked
        // below have to come from taGUIwidget_init.
        taGUIwidget w;
        taGUIwidget_init(&w, c.type, 10, 20, 200, 170, "Pane");
        EXPECT_EQ(w.ExternalDraw, taGUIwidget_external_draw);
        EXPECT_EQ(w.IsClick, taGUIwidget_isClick_TitleBar);
        EXPECT_EQ(w.InternalDraw, c.internal);
        EXPECT_EQ(w.Free, c.release);
        EXPECT_EQ(w.AttachImage != nullptr, c.attach);
        EXPECT_EQ(w.AddText != nullptr, c.addText);
        EXPECT_EQ(w.lines != nullptr, c.addText);
        EXPECT_EQ(w.image, nullptr);
        EXPECT_EQ(w.contentDirty, 1);
        EXPECT_EQ(w.redrawAll, 1);
        EXPECT_EQ(w.openState, 1);
        EXPECT_STREQ(w.title, "Pane");
        releaseLines(w);
    }
}

TEST_F(PaneTest, VisibleLinesFollowTheHeight) {
    struct Case { int height; uint32_t lines; };
    // The count is (height - 22) / 11 rounded down, 22 being the rows above the content: 170 gives
    // 148 / 11 = 13, 33 gives exactly 1 and 32 gives 0. A height below 22 must also give 0, since
    // a negative result would turn into a huge number in the unsigned field.
    const Case cases[] = {{170, 13}, {400, 34}, {380, 32}, {33, 1}, {32, 0}, {22, 0}, {5, 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.height);
        taGUIwidget w;
        taGUIwidget_init(&w, 2, 0, 0, 100, c.height, "T");
        EXPECT_EQ(w.visibleLines, c.lines);
        releaseLines(w);
    }
}

TEST_F(PaneTest, LongTitlesAreCutTo55Characters) {
    const std::string longTitle(80, 'x');
    taGUIwidget w;
    // The limit is 55 characters with the terminator on top: 80 are cut to 55, and a title of
    // exactly 55 below comes through whole. Running init twice on one record loses nothing here
    // because type 0 holds no lines; a text pane would lose its list.
    taGUIwidget_init(&w, 0, 0, 0, 10, 10, longTitle.c_str());
    EXPECT_EQ(std::string(w.title), std::string(55, 'x'));
    taGUIwidget_init(&w, 0, 0, 0, 10, 10, std::string(55, 'y').c_str());
    EXPECT_EQ(std::string(w.title), std::string(55, 'y'));
}

TEST_F(PaneTest, FrameAndTitleBar) {
    taGUIwidget w;
    taGUIwidget_init(&w, 0, 20, 30, 200, 100, "!!!");
    w.savedHeight = 120;  // an open pane gets its saved height back
    taGUIwidget_external_draw(&w, &gui);
    EXPECT_EQ(w.height, 120);
    struct Probe { const char* what; int x, y; Uint32 want; };
    // With x 20, y 30, width 200 and the restored height 120, the frame runs through columns 20
    // and 220 and rows 30 and 150. The bar's lower edge is row y + 21 = 51. The button is 16 by 16
    // pixels from x + width - 22 = 198 and y + 3 = 33. Three title glyphs of 2 columns start at x
    // + 2, so they take columns 22 to 27 and column 28 is bar again.
    const Probe probes[] = {
        {"top left corner", 20, 30, kFrame},        {"top right corner", 220, 30, kFrame},
        {"bottom right corner", 220, 150, kFrame},  {"bottom left corner", 20, 150, kFrame},
        {"title bar's lower edge", 120, 51, kFrame}, {"title bar lower edge stops", 219, 51, kBlue},
        {"title bar", 100, 31, kTitleBar},          {"title bar bottom row", 100, 50, kTitleBar},
        {"title bar right end", 218, 31, kTitleBar}, {"close button", 198, 33, kButton},
        {"close button far corner", 213, 48, kButton}, {"right of the button", 214, 40, kTitleBar},
        {"above the button", 205, 32, kTitleBar},   {"content untouched", 100, 100, kBlue},
        {"outside", 221, 40, kBlue},                {"title glyph row", 22, 32, 0xFFFFFF},
        {"title's last glyph", 27, 45, 0xFFFFFF},   {"after the title", 28, 40, kTitleBar},
    };
    for (const auto& p : probes) {
        SCOPED_TRACE(p.what);
        EXPECT_EQ(at(p.x, p.y), p.want);
    }
}

TEST_F(PaneTest, CollapsedPanesKeepTheirHeight) {
    taGUIwidget w;
    taGUIwidget_init(&w, 0, 20, 30, 200, 22, "");
    w.savedHeight = 120;
    // State 2 keeps the height at 22 although savedHeight is 120, which puts the bottom line on
    // row 30 + 22 = 52. savedHeight has to survive the draw, because the pane gets it back once
    // openState is 1.
    w.openState = 2;
    taGUIwidget_external_draw(&w, &gui);
    EXPECT_EQ(w.height, 22);
    EXPECT_EQ(at(100, 52), kFrame);  // bottom line right under the title bar
    taGUIwidget_null_external_draw(&w, &gui);
    EXPECT_EQ(w.height, 22);
    w.openState = 1;
    // The null variant follows the same height rule as the full draw, so a pane that uses it opens
    // to its saved height as well.
    taGUIwidget_null_external_draw(&w, &gui);
    EXPECT_EQ(w.height, 120);
}

TEST_F(PaneTest, PlainPaneFillsItsContentArea) {
    taGUIwidget w;
    taGUIwidget_init(&w, 0, 20, 30, 200, 100, "");
    taGUIwidget_default_internal_draw(&w, &gui);
    // The content area is columns x + 1 to x + width - 2 and rows y + 22 to y + height - 1, here
    // 21 to 218 and 52 to 129. The four blue probes lie one pixel outside it, one on each side.
    EXPECT_EQ(at(21, 52), kPlain);
    EXPECT_EQ(at(218, 129), kPlain);
    EXPECT_EQ(at(20, 52), kBlue);
    EXPECT_EQ(at(219, 52), kBlue);
    EXPECT_EQ(at(100, 51), kBlue);
    EXPECT_EQ(at(100, 130), kBlue);
}

TEST_F(PaneTest, ClicksHitTheTitleBarAndItsButtonZone) {
    taGUIwidget w;
    taGUIwidget_init(&w, 0, 100, 50, 200, 170, "");
    struct Case { const char* what; int x, y, want; };
    // 0 is a miss, 1 the drag zone and 2 the button zone. The button zone begins at x + width - 19
    // = 281 and runs to column 299, so it is not the box of the drawn button, which begins three
    // columns further left. Rows 51 to 71 count, and that takes in the bar's lower edge.
    const Case cases[] = {
        {"left frame column", 100, 60, 0},    {"first bar column", 101, 60, 1},
        {"last column of the drag zone", 280, 60, 1}, {"first button column", 281, 60, 2},
        {"last bar column", 299, 60, 2},      {"right frame column", 300, 60, 0},
        {"top frame row", 150, 50, 0},        {"first bar row", 150, 51, 1},
        {"last bar row", 150, 71, 1},         {"first content row", 150, 72, 0},
        {"far away", 5, 5, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(taGUIwidget_isClick_TitleBar(&w, &gui, c.x, c.y), c.want);
    }
}

TEST_F(PaneTest, TextPaneShowsTheNewestLines) {
    taGUIwidget w;
    taGUIwidget_init(&w, 2, 10, 20, 300, 170, "Log");
    // Line i is i + 1 glyphs long, so a drawn row tells which line it shows.
    for (int i = 0; i < 13; i++) taGUIwidget_addText(&w, std::string(size_t(i + 1), '!').c_str());
    // Thirteen lines fit into 170 rows, so the first 13 leave the view at the top and the 14th
    // moves it on by one.
    EXPECT_EQ(w.firstLine, 0u);
    taGUIwidget_addText(&w, std::string(14, '!').c_str());
    EXPECT_EQ(w.firstLine, 1u);
    EXPECT_EQ(w.contentDirty, 1);
    taGUIwidget_text_internal_draw(&w, &gui);
    for (int row = 0; row < 13; row++) {
        SCOPED_TRACE(row);
        // A glyph's first drawn row is font row 1, at y + 22 + row * 11.
        EXPECT_EQ(inkWidth(11, 309, 20 + 22 + row * 11), (row + 2) * kGlyph);
        EXPECT_EQ(at(13, 20 + 22 + row * 11), 0xFFFFFFu);  // lines start at x + 3
        EXPECT_EQ(at(12, 20 + 22 + row * 11), 0u);          // on black
    }
    EXPECT_EQ(at(13, 20 + 22 + 13 * 11), 0u);  // nothing below the 13th shown line
    EXPECT_EQ(at(100, 189), 0u);               // the content area is black to its bottom
    EXPECT_EQ(at(100, 190), kBlue);
    releaseLines(w);
}

TEST_F(PaneTest, TextIsDrawnLiterallyAndStopsAtThePaneEdge) {
    taGUIwidget w;
    taGUIwidget_init(&w, 2, 10, 20, 40, 100, "");
    taGUIwidget_addText(&w, "%%");      // a format would make one percent sign of it
    taGUIwidget_addText(&w, std::string(100, '!').c_str());
    taGUIwidget_text_internal_draw(&w, &gui);
    EXPECT_EQ(inkWidth(11, 49, 42), 2 * kGlyph);
    // A hundred glyphs would need 200 columns, but only columns 13 to 48 are there for them, which
    // makes 36.
    EXPECT_EQ(inkWidth(11, 49, 53), 49 - 13);  // from x + 3 to the content area's last column
    EXPECT_EQ(at(49, 53), kBlue);               // the frame column is not drawn over
    // Cutting a long line is silent: pane 0 has received no lines.
    EXPECT_EQ(PaneLines(0).size(), 0u);
    releaseLines(w);
}

TEST_F(PaneTest, ReleasingTextReportsTheLines) {
    taGUIwidget w;
    taGUIwidget_init(&w, 2, 0, 0, 100, 170, "");
    w.id = 3;
    for (int i = 0; i < 5; i++) taGUIwidget_addText(&w, "line");
    testing::internal::CaptureStdout();
    // The release prints the pane's id and line count itself, which is why the id is set
    // beforehand, and it leaves the list pointer null.
    taGUIwidget_FreeAllText(&w);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Widget 3 : Free 5 lines \n");
    EXPECT_EQ(w.lines, nullptr);
}

TEST_F(PaneTest, ImageIsCopiedIntoTheContentArea) {
    // The video pane's sizes: W + 2 by H + 22 leave exactly W x H for the image.
    SurfacePtr image = MakeTestSurface(64, 48, 32, 0);
    SDL_FillRect(image.get(), nullptr, SDL_MapRGBA(image->format, 0xFF, 0x80, 0x00, 0));  // alpha 0 still shows
    taGUIwidget w;
    // The content starts at x + 1 = 31 and y + 22 = 62, so the last image pixel is (94, 109). The
    // blue probes sit one pixel outside the image on each side.
    taGUIwidget_init(&w, 1, 30, 40, 64 + 2, 48 + 22, "");
    w.AttachImage(&w, image.get());
    taGUIwidget_image_internal_draw(&w, &gui);
    EXPECT_EQ(at(31, 62), 0xFF8000u);
    EXPECT_EQ(at(31 + 63, 62 + 47), 0xFF8000u);
    EXPECT_EQ(at(30, 62), kBlue);
    EXPECT_EQ(at(31, 61), kBlue);
    EXPECT_EQ(at(31 + 64, 62), kBlue);
    EXPECT_EQ(at(31, 62 + 48), kBlue);
    // The SurfacePtr still owns the image and frees it on return. The pane's Free must not run on
    // it, because an attached image would then be freed twice.
    w.image = nullptr;
}

TEST_F(PaneTest, FullScreenImageIsScaledToTheDisplay) {
    SurfacePtr image = MakeTestSurface(32, 24, 32, 0);
    SDL_Rect quarter = {0, 0, 16, 12};
    SDL_FillRect(image.get(), &quarter, SDL_MapRGB(image->format, 0, 255, 0));
    SurfacePtr display = MakeTestSurface(64, 48, 32, 0);
    SDL_Surface* savedScreen = video_screen;
    // The draw takes its target size from this global, so the test points it at a 64 by 48 surface
    // and puts the old one back at the end. fullScreenSurface starts out null, and the draw has to
    // create it in that size.
    video_screen = display.get();
    gui.fullScreenSurface = nullptr;
    taGUIwidget w;
    taGUIwidget_init(&w, 1, 0, 0, 34, 46, "");
    w.image = image.get();
    taGUIwidget_image_internal_draw_fullscreen(&w, &gui);
    ASSERT_NE(gui.fullScreenSurface, nullptr);
    EXPECT_EQ(gui.fullScreenSurface->w, 64);
    EXPECT_EQ(gui.fullScreenSurface->h, 48);
    // Both sides double, so the green quarter of 16 by 12 becomes 32 by 24. Its last pixel is (31,
    // 23), while column 32 and row 24 stay black.
    EXPECT_EQ(RGBAt(gui.fullScreenSurface, 31, 23), 0x00FF00u);
    EXPECT_EQ(RGBAt(gui.fullScreenSurface, 32, 23), 0u);
    EXPECT_EQ(RGBAt(gui.fullScreenSurface, 31, 24), 0u);
    SDL_FreeSurface(gui.fullScreenSurface);
    gui.fullScreenSurface = nullptr;
    video_screen = savedScreen;
    w.image = nullptr;
}

TEST_F(PaneTest, APaneFreesTheImageItOwnsAndNeverOneItOnlyShows) {
    // Shown only: the pane lets it go, its owner frees it (the leak checker
    // and the sanitizer build watch both ways).
    SDL_Surface* borrowed = SDL_CreateRGBSurface(SDL_SWSURFACE, 8, 8, 32, 0xFF0000, 0xFF00, 0xFF, 0xFF000000);
    ASSERT_NE(borrowed, nullptr);
    taGUIwidget w;
    taGUIwidget_init(&w, 1, 0, 0, 10, 30, "");
    w.id = 0;
    // showImage lends the surface, while AttachImage further down hands it over. FreeImage clears
    // the pointer in both cases, but may free the surface only in the second.
    taGUIwidget_showImage(&w, borrowed);
    EXPECT_EQ(taGUIwidget_currentImage(&w), borrowed);
    testing::internal::CaptureStdout();
    taGUIwidget_FreeImage(&w);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Widget 0 : Free 1 SDL_Surface\n");
    EXPECT_EQ(w.image, nullptr);
    SDL_FillRect(borrowed, nullptr, 0);   // still alive
    SDL_FreeSurface(borrowed);

    // Attached: the pane's own to free.
    taGUIwidget_init(&w, 1, 0, 0, 10, 30, "");
    // No other pointer to this surface is kept, so the pane's release is the one chance to free
    // it.
    w.AttachImage(&w, SDL_CreateRGBSurface(SDL_SWSURFACE, 4, 4, 32, 0, 0, 0, 0));
    testing::internal::CaptureStdout();
    taGUIwidget_FreeImage(&w);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(w.image, nullptr);
}

// A trace appends lines at every step: a pane keeps the newest ones, as far
// back as the wheel scrolls, and lets the oldest go.
TEST_F(PaneTest, ATextPaneKeepsABoundedHistory) {
    taGUIwidget w;
    taGUIwidget_init(&w, 2, 0, 0, 100, 22 + 11 * 4, "");
    const uint32_t total = TAGUI_TEXT_HISTORY + 1500;
    for (uint32_t i = 0; i < total; ++i) w.AddText(&w, std::to_string(i).c_str());
    EXPECT_EQ(w.lineCount, TAGUI_TEXT_HISTORY);
    std::vector<std::string> kept;
    // The list ends in a node whose text is null, and the walk stops there. lastLine is that end
    // node, which is why the newest line is found at lastLine->prev.
    for (taGUIline* l = w.lines; l && l->text; l = l->next) kept.push_back(l->text);
    ASSERT_EQ(kept.size(), size_t(TAGUI_TEXT_HISTORY));
    // With 1500 lines more than the history holds, "0" to "1499" are gone and "1500" is the
    // oldest. firstLine counts from the oldest line kept, not from the first one ever added, so
    // with four rows visible it ends at TAGUI_TEXT_HISTORY - 4.
    EXPECT_EQ(kept.front(), std::to_string(total - TAGUI_TEXT_HISTORY));
    EXPECT_EQ(kept.back(), std::to_string(total - 1));
    EXPECT_EQ(w.lastLine->prev->text, kept.back());
    EXPECT_EQ(w.lines->prev, nullptr);
    EXPECT_EQ(w.firstLine, TAGUI_TEXT_HISTORY - 4) << "the newest lines are shown";
    taGUIwidget_scrollText(&w, -int32_t(total));
    EXPECT_EQ(w.firstLine, 0u) << "the wheel reaches the oldest line kept";
    testing::internal::CaptureStdout();
    taGUIwidget_FreeAllText(&w);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Widget 0 : Free " + std::to_string(TAGUI_TEXT_HISTORY) + " lines \n");
}

TEST_F(PaneTest, SettingALineRewritesItOrAppendsTheMissingOnes) {
    taGUIwidget w;
    taGUIwidget_init(&w, 2, 0, 0, 100, 100, "");
    taGUIwidget_setLine(&w, 0, "a");
    taGUIwidget_setLine(&w, 1, "b");
    // Cleared so that the next call shows on its own that rewriting an existing line asks for a
    // redraw.
    w.contentDirty = 0;
    taGUIwidget_setLine(&w, 0, "A");
    EXPECT_EQ(w.contentDirty, 1);
    taGUIwidget_setLine(&w, 3, "d");   // past the end: blank lines fill the gap
    std::vector<std::string> lines;
    for (taGUIline* l = w.lines; l && l->text; l = l->next) lines.push_back(l->text);
    EXPECT_EQ(lines, (std::vector<std::string>{"A", "b", "", "d"}));
    EXPECT_EQ(w.lineCount, 4u);
    // A null text is stored as an empty string. A null pointer in the node would look like the end
    // of the list to a walk.
    taGUIwidget_setLine(&w, 1, nullptr);
    EXPECT_STREQ(w.lines->next->text, "");
    testing::internal::CaptureStdout();
    taGUIwidget_FreeAllText(&w);
    testing::internal::GetCapturedStdout();
}

TEST_F(PaneTest, ScrollingMovesTheViewWithinTheLines) {
    struct Case { const char* what; int lines; std::vector<int32_t> moves; uint32_t want; };
    // With 13 rows, firstLine stays between 0 and the line count less 13, or at 0 when the lines
    // all fit: the upper limit is 27 for 40 lines and 1 for 14. The limit applies after each move,
    // so -100 from 27 stops at 0 and a following 3 gives 3, with nothing left over from the
    // overshoot.
    const Case cases[] = {
        {"up from the newest lines", 40, {-3}, 24},
        {"up twice", 40, {-3, -3}, 21},
        {"up past the first line", 40, {-100}, 0},
        {"down from the newest lines stays", 40, {3}, 27},
        {"up, then down past the newest lines", 40, {-3, 9}, 27},
        {"down from the top", 40, {-100, 3}, 3},
        {"fewer lines than fit", 5, {-3, 3}, 0},
        {"exactly a pane full", 13, {3}, 0},
        {"one line more than fits", 14, {-3, 3}, 1},
        {"empty pane", 0, {-3, 3}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        taGUIwidget w;
        taGUIwidget_init(&w, 2, 10, 20, 300, 170, "Log");
        for (int i = 0; i < c.lines; i++) taGUIwidget_addText(&w, "line");
        for (int32_t m : c.moves) {
            w.contentDirty = 0;
            taGUIwidget_scrollText(&w, m);
            // The flag is set even when the limit keeps the view where it was, as in the empty
            // pane.
            EXPECT_EQ(w.contentDirty, 1);
        }
        EXPECT_EQ(w.firstLine, c.want);
        releaseLines(w);
    }
    taGUIwidget plain;
    taGUIwidget_init(&plain, 0, 10, 20, 300, 170, "");
    plain.contentDirty = 0;
    taGUIwidget_scrollText(&plain, -3);
    EXPECT_EQ(plain.firstLine, 0u);
    EXPECT_EQ(plain.contentDirty, 0) << "only text panes scroll";
}

TEST_F(PaneTest, AScrolledPaneShowsOlderLinesUntilTheNextLine) {
    taGUIwidget w;
    taGUIwidget_init(&w, 2, 10, 20, 300, 170, "Log");
    // Line i is i + 1 glyphs long, so a drawn row tells which line it shows.
    for (int i = 0; i < 40; i++) taGUIwidget_addText(&w, std::string(size_t(i + 1), '!').c_str());
    auto expectRowsFrom = [&](int first) {
        taGUIwidget_text_internal_draw(&w, &gui);
        for (int row = 0; row < 13; row++) {
            SCOPED_TRACE(row);
            EXPECT_EQ(inkWidth(11, 309, 20 + 22 + row * 11), (first + row + 1) * kGlyph);
        }
    };
    // Near the end and near the start of the list: the drawing walks from
    // whichever end is nearer.
    taGUIwidget_scrollText(&w, -3);
    {
        SCOPED_TRACE("three lines up");
        expectRowsFrom(24);
    }
    taGUIwidget_scrollText(&w, -30);
    {
        SCOPED_TRACE("at the top");
        expectRowsFrom(0);
    }
    // Adding a line gives up the scrolled position: the view jumps from 0 to 41 - 13 = 28.
    taGUIwidget_addText(&w, std::string(41, '!').c_str());
    EXPECT_EQ(w.firstLine, 41u - 13u);
    {
        SCOPED_TRACE("a new line shows the newest again");
        expectRowsFrom(28);
    }
    releaseLines(w);
}

TEST_F(PaneTest, ContentAreaHitTest) {
    taGUIwidget w;
    taGUIwidget_init(&w, 2, 100, 50, 200, 170, "");
    struct Case { const char* what; int x, y, want; };
    // The hit area is the one the pane fills when it draws: columns 101 to 298 and rows 50 + 22 =
    // 72 to 219. Row 71 still belongs to the title bar's own hit test, so the two tests share no
    // row.
    const Case cases[] = {
        {"first content column and row", 101, 72, 1}, {"last content column", 298, 100, 1},
        {"last content row", 150, 219, 1},            {"left frame column", 100, 100, 0},
        {"column past the content", 299, 100, 0},     {"bottom frame row", 150, 220, 0},
        {"title bar", 150, 71, 0},                    {"far away", 5, 5, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(taGUIwidget_isInContent(&w, c.x, c.y), c.want);
    }
    w.openState = 2;
    EXPECT_EQ(taGUIwidget_isInContent(&w, 150, 100), 0) << "a collapsed pane shows no content";
    releaseLines(w);
}
