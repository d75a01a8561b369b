#include <gtest/gtest.h>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include "cpu/r5900.h"
#include "font/bfont.h"
#include "gui/tagui.h"
#include "shell/zolv.h"
#include "shell/zolv_config.h"
#include "support/capture.h"

namespace {

constexpr Uint32 kBackground = 0x006999;  // 0, 105, 153
// Painted over the display before a turn: a pixel that still holds it afterwards was not copied
// to.
constexpr Uint32 kSentinel = 0xFF00FF;

// The idle procedure takes no arguments, so the record it stops and the counters it updates have
// to live at namespace scope.
taGUIcontext gui;

// The main loop's idle procedure: runs `action` each turn and ends the loop
// after `turnsLeft` turns.
int turnsLeft = 0;
int turnsRun = 0;
void (*action)(int turn) = nullptr;
// The action runs before turnsRun goes up, so it sees 0 on the first turn. Setting running to 2
// does not cut the turn short: the loop still draws what the action asked for.
void countingIdle() {
    if (action) action(turnsRun);
    turnsRun++;
    if (--turnsLeft <= 0) gui.running = 2;
}

// Restarts the counters, so turnsRun covers this call alone, and puts running back to 1 because
// the previous call left it at 2. The count is lowered before it is tested, so n = 0 would still
// give one turn.
void runTurns(int n, void (*each)(int) = nullptr) {
    turnsLeft = n;
    turnsRun = 0;
    action = each;
    gui.IdleProc = countingIdle;
    gui.running = 1;
    gui.MainLoop(&gui);
}

// Takes rgb as 0xRRGGBB and maps it through the surface's own format. The work surface keeps red
// in its lowest byte, so writing the raw number there would swap red and blue. A null rectangle
// fills the whole surface.
void paint(SDL_Surface* s, Uint32 rgb, SDL_Rect* r = nullptr) {
    SDL_FillRect(s, r, SDL_MapRGB(s->format, Uint8(rgb >> 16), Uint8(rgb >> 8), Uint8(rgb)));
}

// The GUI as the emulator sets it up: display, record, the five panes of a
// 640 x 480 video image, style 0.
class GuiTest : public testing::Test {
protected:
    uint16_t savedW = 0, savedH = 0, savedBpp = 0;
    SDL_Surface* display = nullptr;

    void SetUp() override {
        // The three screen settings are globals that outlive the test, so TearDown has to put them
        // back for the tests that follow.
        savedW = taGUI_MainScreenW;
        savedH = taGUI_MainScreenH;
        savedBpp = taGUI_MainScreenBPP;
        taGUI_MainScreenW = 640;
        taGUI_MainScreenH = 480;
        taGUI_MainScreenBPP = 32;
        ASSERT_NE(OpenTestDisplay(), nullptr);
        SDL_SetVideoMode(800, 600, 32, 0);
        ASSERT_EQ(taGUI_Init(&gui), 1);
        // The video pane owns its image here: Destroy releases it.
        ZolvAddPanes(&gui, MakeTestSurface(640, 480, 32, 0).release(), 640, 480);
        gui.UpdateStyle(&gui);
        // Fetched only after UpdateStyle, which can set another video mode; a pointer taken
        // earlier might belong to the old one.
        display = SDL_GetVideoSurface();
    }
    void TearDown() override {
        // Destroy prints a report of what it frees; capturing it keeps that text out of the test
        // log.
        testing::internal::CaptureStdout();
        gui.Destroy(&gui);
        testing::internal::GetCapturedStdout();
        taGUI_MainScreenW = savedW;
        taGUI_MainScreenH = savedH;
        taGUI_MainScreenBPP = savedBpp;
    }

    void clearFlags() {
        for (uint32_t i = 0; i < gui.widgetCount; i++) gui.widgets[i].contentDirty = gui.widgets[i].redrawAll = 0;
    }
    // Settles the layout (one full redraw) and leaves no flag set.
    void settle() {
        // redrawAll is left alone here, because it is what makes the next turn draw the whole
        // layout. A content flag raised meanwhile would survive such a turn, hence the clearFlags
        // after it.
        for (uint32_t i = 0; i < gui.widgetCount; i++) gui.widgets[i].contentDirty = 0;
        runTurns(1);
        clearFlags();
    }
};

}  // namespace

TEST_F(GuiTest, InitSetsUpTheRecord) {
    EXPECT_EQ(gui.workSurface->w, 800);
    EXPECT_EQ(gui.workSurface->h, 600);
    EXPECT_EQ(gui.workSurface->format->BitsPerPixel, 32);
    EXPECT_EQ(gui.workSurface->format->Rmask, 0x000000FFu);
    EXPECT_EQ(gui.workSurface->format->Amask, 0xFF000000u);
    EXPECT_EQ(gui.fullScreenSurface->w, 640);
    EXPECT_EQ(gui.fullScreenSurface->h, 480);
    EXPECT_EQ(FontHeight(gui.textFont), 11);
    EXPECT_EQ(GetCurrentFont(), gui.textFont);
    EXPECT_EQ(gui.running, 1);
    EXPECT_EQ(gui.style, 0);
    EXPECT_EQ(gui.widgetCount, 5u);
    EXPECT_EQ(gui.widgets[4].id, 4u);
    // Style 0 has this pane collapsed to 22 pixels, yet savedHeight keeps the open height it
    // returns to: 22 + 34 * 11 = 396.
    EXPECT_EQ(gui.widgets[4].savedHeight, 22 + 34 * 11);  // the title bar and the FPU view's lines
}

TEST_F(GuiTest, StylesPlaceTheFivePanes) {
    // openState is 1 for an open pane and 2 for a collapsed one. The heights are those right after
    // UpdateStyle, so they depend on the order of the cases. Pane 0 is collapsed to 22 in style 1,
    // still has 22 when style 2 opens it, and reaches 502 (22 + 480 image rows) in style 0 because
    // the turn drawn at the end of the style 2 case restored it.
    struct Pane { int x, y, openState, height; };
    struct Case { uint8_t style; int displayW, displayH; Pane panes[5]; bool fullScreen; };
    // One past the 800 pixel width: a pane parked here shows on neither display size.
    const int off = 801;
    const Case cases[] = {
        {1, 800, 600, {{0, 0, 2, 22}, {0, 430, 1, 170}, {450, 430, 1, 22}, {0, 22, 1, 22}, {180, 22, 1, 22}}, false},
        {2, 640, 480, {{79, 49, 1, 22}, {off, 430, 2, 22}, {off, 430, 2, 22}, {off, 22, 2, 22}, {off, 22, 2, 22}}, true},
        {0, 800, 600, {{0, 0, 1, 502}, {0, 410, 1, 22}, {off, 430, 2, 22}, {off, 22, 2, 22}, {off, 22, 2, 22}}, false},
    };
    // As F4 does it: style 0, 1, 2 and back to 0.
    for (const auto& c : cases) {
        SCOPED_TRACE(int(c.style));
        // With the flags down, the redrawAll checked below can only come from this UpdateStyle.
        clearFlags();
        gui.style = c.style;
        gui.UpdateStyle(&gui);
        EXPECT_EQ(video_screen, SDL_GetVideoSurface());
        EXPECT_EQ(video_screen->w, c.displayW);
        EXPECT_EQ(video_screen->h, c.displayH);
        for (int i = 0; i < 5; i++) {
            SCOPED_TRACE(i);
            const taGUIwidget& w = gui.widgets[i];
            EXPECT_EQ(w.x, c.panes[i].x);
            EXPECT_EQ(w.y, c.panes[i].y);
            EXPECT_EQ(w.openState, c.panes[i].openState);
            EXPECT_EQ(w.height, c.panes[i].height);
        }
        const taGUIwidget& video = gui.widgets[0];
        // Style 2 swaps the drawing functions of pane 0, so that the image has no frame around it.
        // The style 0 case comes after it and shows that the usual pair is put back.
        EXPECT_EQ(video.ExternalDraw, c.fullScreen ? taGUIwidget_null_external_draw : taGUIwidget_external_draw);
        EXPECT_EQ(video.InternalDraw,
                  c.fullScreen ? taGUIwidget_image_internal_draw_fullscreen : taGUIwidget_image_internal_draw);
        EXPECT_EQ(video.redrawAll, 1);
        // Heights come back when the layout is drawn (here the next turn):
        // panes keep the height they had until then.
        runTurns(1);
    }
    gui.style = 3;  // not a style: nothing moves
    clearFlags();
    const int x1 = gui.widgets[1].x;
    SDL_Surface* screenBefore = video_screen;
    gui.UpdateStyle(&gui);
    EXPECT_EQ(gui.widgets[1].x, x1);
    EXPECT_EQ(gui.widgets[0].redrawAll, 0);
    EXPECT_EQ(video_screen, screenBefore);
}

// With every pane open the register panes show each line of their views and
// leave the log and the opcodes pane, below them, uncovered.
TEST_F(GuiTest, AllPanesShowEveryRegisterViewLine) {
    gui.style = 1;
    gui.UpdateStyle(&gui);
    // Opening a pane does not restore its height by itself; the layout has to be drawn once before
    // the sizes below mean anything.
    runTurns(1);
    struct View { unsigned pane; int lines; };
    const View views[] = {{3, MIPS_REG_VIEW_LINES}, {4, MIPS_FPU_VIEW_LINES}};
    for (const View& v : views) {
        SCOPED_TRACE(v.pane);
        const taGUIwidget& regs = gui.widgets[v.pane];
        EXPECT_EQ(regs.openState, 1);
        EXPECT_GE(regs.visibleLines, uint32_t(v.lines));
        EXPECT_GE(regs.height, TAGUI_TITLE_BAR + v.lines * FontHeight(gui.textFont)) << "drawn lines are font-high";
        for (unsigned below : {1u, 2u}) {
            SCOPED_TRACE(below);
            const taGUIwidget& other = gui.widgets[below];
            // Two rectangles are apart if one ends at or before the start of the other on either
            // axis. A pane 4 that starts at y = 22 and is 396 high ends at 418, which clears the
            // log pane at y = 430.
            const bool apart = regs.x + regs.width <= other.x || other.x + other.width <= regs.x ||
                               regs.y + regs.height <= other.y || other.y + other.height <= regs.y;
            EXPECT_TRUE(apart);
        }
    }
}

// Two colours separate the two steps of a turn: drawing would change the work surface, and copying
// alone would bring its 0x010203 to the display.
TEST_F(GuiTest, ATurnWithoutFlagsDrawsAndCopiesNothing) {
    settle();
    paint(display, kSentinel);
    paint(gui.workSurface, 0x010203);
    runTurns(3);
    EXPECT_EQ(turnsRun, 3);
    EXPECT_EQ(RGBAt(display, 0, 0), kSentinel);
    EXPECT_EQ(RGBAt(display, 100, 500), kSentinel);
    EXPECT_EQ(RGBAt(gui.workSurface, 100, 500), 0x010203u);
}

TEST_F(GuiTest, WithoutPaneDrawingNeitherContentNorLayoutIsDrawn) {
    settle();
    gui.drawsPanes = 0;
    paint(display, kSentinel);
    paint(gui.workSurface, 0x010203);
    gui.widgets[1].AddText(&gui.widgets[1], "hello");
    // One request of each kind, content and layout, since the switch has to hold back both.
    gui.widgets[0].redrawAll = 1;
    runTurns(3);
    gui.drawsPanes = 1;
    EXPECT_EQ(turnsRun, 3);   // the idle procedure still runs every turn
    EXPECT_EQ(RGBAt(display, 200, 500), kSentinel);
    EXPECT_EQ(RGBAt(display, 790, 300), kSentinel);
    // The work surface is unchanged too, so the drawing itself was skipped and not just the copy
    // to the display.
    EXPECT_EQ(RGBAt(gui.workSurface, 200, 500), 0x010203u);
    // Drawing switched on again shows what was asked for meanwhile.
    runTurns(1);
    EXPECT_EQ(RGBAt(display, 790, 300), kBackground);
}

TEST_F(GuiTest, NewContentRedrawsAndCopiesOnlyThatPane) {
    settle();
    paint(display, kSentinel);
    paint(gui.workSurface, 0x010203);
    gui.widgets[1].AddText(&gui.widgets[1], "hello");
    runTurns(1);
    const taGUIwidget& log = gui.widgets[1];
    EXPECT_EQ(log.contentDirty, 0);
    EXPECT_EQ(RGBAt(gui.workSurface, log.x + 200, log.y + 100), 0u);  // its content redrawn black
    // Row 5 lies in the 22 pixel title bar, row 100 in the content below it. The title bar keeps
    // the painted colour here, and the display receives that same colour with the copy.
    EXPECT_EQ(RGBAt(gui.workSurface, log.x + 200, log.y + 5), 0x010203u);  // frame not redrawn
    EXPECT_EQ(RGBAt(display, log.x + 200, log.y + 100), 0u);
    EXPECT_EQ(RGBAt(display, log.x + 200, log.y + 5), 0x010203u);  // the whole rectangle is copied
    EXPECT_EQ(RGBAt(display, log.x + log.width - 2, log.y + log.height - 1), 0u);
    // The copy covers columns x to x + width - 1, so the column at x + width still holds the
    // sentinel.
    EXPECT_EQ(RGBAt(display, log.x + log.width, log.y + 100), kSentinel);
    EXPECT_EQ(RGBAt(display, 100, 100), kSentinel);  // the video pane stays as it was
}

TEST_F(GuiTest, ACollapsedPaneWithNewContentIsCopiedNotRedrawn) {
    settle();
    taGUIwidget& log = gui.widgets[1];
    // State and height are set together by hand: a height follows openState only when the layout
    // is drawn, and no redrawAll is raised here.
    log.openState = 2;
    log.height = 22;
    paint(display, kSentinel);
    paint(gui.workSurface, 0x010203);
    log.contentDirty = 1;
    runTurns(1);
    EXPECT_EQ(log.contentDirty, 0);
    EXPECT_EQ(RGBAt(gui.workSurface, log.x + 200, log.y + 30), 0x010203u);
    EXPECT_EQ(RGBAt(display, log.x + 200, log.y + 10), 0x010203u);
    // Row 30 is below the 22 pixel title bar, so the copy used the collapsed height and not the
    // open one.
    EXPECT_EQ(RGBAt(display, log.x + 200, log.y + 30), kSentinel);
}

TEST_F(GuiTest, ALayoutChangeRedrawsEverythingAndContentWaitsAnotherTurn) {
    settle();
    paint(display, kSentinel);
    gui.widgets[0].redrawAll = 1;                        // say, the video pane moved
    gui.widgets[1].AddText(&gui.widgets[1], "line");     // and the log got a line
    runTurns(1);
    EXPECT_EQ(gui.widgets[0].redrawAll, 0);
    EXPECT_EQ(gui.widgets[1].contentDirty, 1);
    EXPECT_EQ(RGBAt(display, 790, 300), kBackground);  // cleared and copied whole
    EXPECT_EQ(RGBAt(display, 5, 1), 0x006589u);         // the video pane's title bar
    EXPECT_EQ(RGBAt(display, 0, 0), 0x002549u);         // and its frame

    // Painting again between the turns wipes out the first turn's full copy, so whatever shows
    // next was copied by the second turn.
    paint(display, kSentinel);
    runTurns(1);
    EXPECT_EQ(gui.widgets[1].contentDirty, 0);
    EXPECT_EQ(RGBAt(display, 790, 300), kSentinel);  // only the log pane this time
    EXPECT_EQ(RGBAt(display, 200, 500), 0u);
}

TEST_F(GuiTest, FullScreenStyleCopiesTheScaledImageForAnyNewContent) {
    gui.style = 2;
    gui.UpdateStyle(&gui);
    settle();
    // Style 2 changed the video mode to 640 x 480, so the pointer that SetUp stored must be
    // replaced before anything is painted through it.
    display = SDL_GetVideoSurface();
    ASSERT_EQ(display->w, 640);
    paint(display, kSentinel);
    paint(gui.fullScreenSurface, 0x00FF00);
    // This pane sits at x = 801, outside the display, yet its flag alone must bring the whole
    // image across, from corner to corner.
    gui.widgets[3].contentDirty = 1;  // a collapsed, parked pane
    runTurns(1);
    EXPECT_EQ(RGBAt(display, 0, 0), 0x00FF00u);
    EXPECT_EQ(RGBAt(display, 639, 479), 0x00FF00u);
    EXPECT_EQ(gui.widgets[3].contentDirty, 0);
}

// A layout change with no frame coming (the guest has stopped): going to the
// full-screen layout shows the last video image, scaled, not the background.
TEST_F(GuiTest, TheFullScreenLayoutShowsTheLastImageWithoutANewFrame) {
    settle();
    taGUIwidget& video = gui.widgets[0];
    paint(video.image, 0x123456);
    SDL_Rect corner = {0, 0, 10, 10};
    paint(video.image, 0xABCDEF, &corner);
    gui.style = 2;
    gui.UpdateStyle(&gui);
    display = SDL_GetVideoSurface();
    ASSERT_EQ(display->w, 640);
    paint(display, kSentinel);
    ASSERT_EQ(video.contentDirty, 0);   // no frame since the last redraw
    runTurns(1);
    EXPECT_EQ(RGBAt(display, 320, 240), 0x123456u);
    EXPECT_EQ(RGBAt(display, 0, 0), 0xABCDEFu);
    EXPECT_EQ(RGBAt(display, 639, 479), 0x123456u);
    // And back to a framed layout: the working surface again.
    gui.style = 0;
    gui.UpdateStyle(&gui);
    display = SDL_GetVideoSurface();
    runTurns(1);
    EXPECT_EQ(RGBAt(display, 790, 300), kBackground);
    EXPECT_EQ(RGBAt(display, 320, 240), 0x123456u);
}

TEST_F(GuiTest, TheLoopRunsWhileRunningIsOne) {
    // runTurns would set running to 1, so the loop is started by hand here. turnsLeft still gets a
    // value, which would end the loop if it did run.
    gui.running = 0;
    gui.IdleProc = countingIdle;
    turnsRun = 0;
    turnsLeft = 5;
    action = nullptr;
    gui.MainLoop(&gui);
    EXPECT_EQ(turnsRun, 0);  // not running: no turn at all

    settle();
    paint(display, kSentinel);
    // The turn that ends the loop still draws what it asked for.
    runTurns(1, [](int) { gui.widgets[1].AddText(&gui.widgets[1], "last"); });
    EXPECT_EQ(turnsRun, 1);
    EXPECT_EQ(RGBAt(display, 200, 500), 0u);
    // The previous run left running at 2; setting it to 1 is enough to start the loop again.
    runTurns(4);
    EXPECT_EQ(turnsRun, 4);
}

TEST_F(GuiTest, DestroyReleasesEveryPaneAndStopsOutput) {
    gui.widgets[1].AddText(&gui.widgets[1], "one");
    gui.widgets[1].AddText(&gui.widgets[1], "two");
    testing::internal::CaptureStdout();
    gui.Destroy(&gui);
    const std::string out = testing::internal::GetCapturedStdout();
    // Pane 0 reports a surface and the others their line counts, in pane order. The 2 for pane 1
    // matches the two lines added above.
    EXPECT_EQ(out,
              "\nDestroy taGUI\n"
              "Widget 0 : Free 1 SDL_Surface\n"
              "Widget 1 : Free 2 lines \n"
              "Widget 2 : Free 0 lines \n"
              "Widget 3 : Free 0 lines \n"
              "Widget 4 : Free 0 lines \n"
              "Destroy taGUI...Done\n");
    EXPECT_EQ(gui.widgetCount, 0u);
    EXPECT_EQ(gui.workSurface, nullptr);
    EXPECT_EQ(GetCurrentFont(), nullptr);
    // TearDown calls Destroy a second time and needs a valid record for it, even one without
    // panes.
    ASSERT_EQ(taGUI_Init(&gui), 1);  // for TearDown
}

TEST(GuiPanes, AddingCopiesThePaneAndRefusesThe257th) {
    // Static storage starts zeroed and keeps the record, with its 256 panes, off the stack.
    static taGUIcontext g;
    g.widgetCount = 0;
    // Set by hand because taGUI_Init is not called. It doubles as a guard: a 257th pane written
    // past the array would overwrite it.
    g.AddWidget = taGUI_AddWidget;
    taGUI_AddWidget(&g, nullptr);
    EXPECT_EQ(g.widgetCount, 0u);
    for (int i = 0; i < 256; i++) {
        // Position and height vary with i so that each slot can be recognised: the last one must
        // have x = 255 and a saved height of 40 + 255 = 295.
        taGUIwidget w;
        taGUIwidget_init(&w, 0, i, 0, 10, 40 + i, "plain");
        taGUI_AddWidget(&g, &w);
    }
    ASSERT_EQ(g.widgetCount, 256u);
    EXPECT_EQ(g.widgets[255].id, 255u);
    EXPECT_EQ(g.widgets[255].savedHeight, 40 + 255);
    EXPECT_STREQ(g.widgets[255].title, "plain");

    taGUIwidget extra;
    taGUIwidget_init(&extra, 2, 0, 0, 10, 40, "one too many");
    extra.AddText(&extra, "its lines go with it");
    testing::internal::CaptureStdout();
    taGUI_AddWidget(&g, &extra);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find("one too many"), std::string::npos);
    EXPECT_EQ(g.widgetCount, 256u);
    EXPECT_EQ(g.AddWidget, taGUI_AddWidget);  // the field after the array is intact
    EXPECT_EQ(g.widgets[255].x, 255);
}

TEST(GuiInit, FailsWithoutADisplay) {
    // The statement runs in a child process, so shutting down video does not reach the other
    // tests. EXPECT_EXIT matches its pattern against stderr, hence the dup2 that sends stdout
    // there. Exit code 3 means that taGUI_Init returned 0.
    EXPECT_EXIT(
        {
            SDL_QuitSubSystem(SDL_INIT_VIDEO);
            dup2(2, 1);
            static taGUIcontext g;
            exit(taGUI_Init(&g) == 0 ? 3 : 4);
        },
        testing::ExitedWithCode(3), "CreateRGBSurface failed");
}

TEST(GuiInit, AMissingFontImageEndsTheProcess) {
    struct Case { const char* what; bool withFont1; const char* message; };
    const Case cases[] = {
        {"no font at all", false, "Couldnt load Font1\n"},
        {"only the title font", true, "Couldnt load Font2\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        char dir[] = "/tmp/zolv-gui-XXXXXX";
        ASSERT_NE(mkdtemp(dir), nullptr);
        const std::string data = std::string(dir) + "/data";
        if (c.withFont1) {
            ASSERT_EQ(mkdir(data.c_str(), 0700), 0);
            ASSERT_EQ(symlink(ZOLV_SOURCE_DIR "/data/font_1.bmp", (data + "/font_1.bmp").c_str()), 0);
        }
        // The working directory changes only in the child. The codes 9 (chdir failed) and 0
        // (taGUI_Init returned) both differ from the expected 1, so neither can pass for the font
        // error.
        EXPECT_EXIT(
            {
                OpenTestDisplay();
                if (chdir(dir) != 0) exit(9);
                dup2(2, 1);
                static taGUIcontext g;
                taGUI_Init(&g);
                exit(0);
            },
            testing::ExitedWithCode(1), c.message);
        if (c.withFont1) {
            // rmdir removes only empty directories, so the order is link, data, then the temporary
            // directory. unlink takes away the link and leaves the real font image alone.
            unlink((data + "/font_1.bmp").c_str());
            rmdir(data.c_str());
        }
        rmdir(dir);
    }
}

TEST(GuiPanes, ThePaneOnTopIsFoundAtAPoint) {
    static taGUIcontext g;
    g.widgetCount = 0;
    // Pane 1 overlaps pane 0's lower right part; the frame's lines are at
    // x + width and y + height.
    const struct { int x, y, w, h; } panes[] = {{10, 10, 100, 100}, {60, 60, 100, 50}};
    for (const auto& p : panes) {
        taGUIwidget w;
        taGUIwidget_init(&w, 0, p.x, p.y, p.w, p.h, "");
        taGUI_AddWidget(&g, &w);
    }
    struct Case { const char* what; int x, y; int want; };
    // Both edges count as inside: pane 0 covers 10 to 110 on each axis, pane 1 covers x 60 to 160
    // and y 60 to 110. At (70, 70) both match and the pane added later wins; (110, 20) is above
    // pane 1 and goes to pane 0; (100, 111) is one row below both.
    const Case cases[] = {
        {"pane 0 alone", 20, 20, 0},        {"its top left corner", 10, 10, 0},
        {"where both are", 70, 70, 1},      {"pane 1's right line", 160, 110, 1},
        {"pane 0's right line", 110, 20, 0}, {"past pane 1", 161, 70, -1},
        {"below pane 1", 100, 111, -1},     {"left of pane 0", 9, 20, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        taGUIwidget* hit = taGUI_WidgetAt(&g, c.x, c.y);
        EXPECT_EQ(hit ? int(hit->id) : -1, c.want);
    }
}

// The tests run on SDL's dummy driver, as headless runs do: there a depth of
// less than whole bytes per pixel is asked for as the next whole byte.
TEST(GuiDisplayDepth, DummyDriverGetsWholeBytesPerPixel) {
    OpenTestDisplay();
    char driver[32] = "";
    ASSERT_NE(SDL_VideoDriverName(driver, sizeof driver), nullptr);
    ASSERT_STREQ(driver, "dummy");
    const uint16_t saved = taGUI_MainScreenBPP;
    // Pairs of requested and expected depth. 15 and 12 bits both need two bytes and become 16;
    // whole-byte depths and 0 pass through unchanged.
    const int cases[][2] = {{32, 32}, {24, 24}, {16, 16}, {15, 16}, {12, 16}, {8, 8}, {0, 0}};
    for (const auto& c : cases) {
        taGUI_MainScreenBPP = uint16_t(c[0]);
        EXPECT_EQ(taGUI_DisplayDepth(), c[1]) << "Video:Bpp " << c[0];
    }
    taGUI_MainScreenBPP = saved;
}
