// The event filter fed with synthesized SDL events.
#include <gtest/gtest.h>
#include <string>
#include "cpu/r5900.h"
#include "gui/tagui.h"
#include "shell/zolv.h"
#include "shell/zolv_config.h"
#include "support/capture.h"

namespace {

SDL_Event key(Uint8 type, SDLKey sym) {
    SDL_Event e{};
    e.type = type;
    e.key.type = type;
    e.key.keysym.sym = sym;
    return e;
}

// The button number stays 0, which is none of SDL's buttons, so tests using this event depend on
// the position alone.
SDL_Event press(int x, int y) {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONDOWN;
    e.button.type = SDL_MOUSEBUTTONDOWN;
    e.button.x = Uint16(x);
    e.button.y = Uint16(y);
    return e;
}

// SDL 1.2 reports a wheel turn as a button press with a number of its own, so one event kind
// serves for the wheel and for the real buttons.
SDL_Event wheel(Uint8 button, int x, int y) {
    SDL_Event e = press(x, y);
    e.button.button = button;
    return e;
}

SDL_Event release() {
    SDL_Event e{};
    e.type = SDL_MOUSEBUTTONUP;
    return e;
}

SDL_Event move(int dx, int dy) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.xrel = Sint16(dx);
    e.motion.yrel = Sint16(dy);
    return e;
}

// Hit test answers chosen by the test, one per pane.
int hitAnswer[5];
int hitX, hitY;
// Replaces a pane's own hit test: 0 is a miss, 1 the title bar and 2 the close button. It is
// indexed by the pane's id, so ids must run from 0 to 4. The position is kept to show that the
// filter hands it over unchanged.
int scriptedHit(taGUIwidget* w, taGUIcontext*, int x, int y) {
    hitX = x;
    hitY = y;
    return hitAnswer[w->id];
}

int styleCalls;
uint8_t styleSeen;
void noteStyle(taGUIcontext* gui) {
    styleCalls++;
    styleSeen = gui->style;
}

class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetUpTestPanes();
        // With this start value one quit request is turned down and the next one is obeyed.
        boycott = 1;
        DragAndDrop = 0;
        // The largest value means that no pane is being dragged.
        WidgetID_Click = UINT32_MAX;
        MipsCpu.runMode = 0;
        debug_op = 0;
        ZolvGUI.style = 0;
        ZolvGUI.UpdateStyle = noteStyle;
        ZolvGUI.IdleProc = taGUI_ZolvProc;
        styleCalls = 0;
        for (uint32_t i = 0; i < 5; i++) {
            taGUIwidget& w = ZolvGUI.widgets[i];
            w.IsClick = scriptedHit;
            // The panes stand at x 20, 30, 40, 50 and 60. The drag tests count on pane 2 at 40 and
            // pane 3 at 50.
            w.x = 20 + 10 * int(i);
            w.y = 30;
            w.redrawAll = 0;
            w.openState = 1;
            hitAnswer[i] = 0;
        }
    }
    // Fills the answers from pane 0 on. A shorter list leaves the rest as they were, and more than
    // five values would run past the array.
    void answers(std::initializer_list<int> a) {
        int i = 0;
        for (int v : a) hitAnswer[i++] = v;
    }
};

TEST_F(InputTest, KeysControlTheInterpreter) {
    struct Case {
        const char* what;
        Uint8 type;
        SDLKey sym;
        uint8_t modeBefore, traceBefore;
        uint8_t modeAfter, traceAfter;
        bool shutsDown;
    };
    // Mode 0 runs, 1 pauses and 2 asks for a single step. F5 acts on its release and the other
    // keys on the press, so rows with the opposite event expect no change.
    const Case cases[] = {
        {"Escape pauses and starts shutdown", SDL_KEYDOWN, SDLK_ESCAPE, 0, 0, 1, 0, true},
        {"F1 pauses", SDL_KEYDOWN, SDLK_F1, 0, 0, 1, 0, false},
        {"F2 runs", SDL_KEYDOWN, SDLK_F2, 1, 0, 0, 0, false},
        {"F3 switches the trace on", SDL_KEYDOWN, SDLK_F3, 0, 0, 0, 1, false},
        {"F3 switches any trace value off", SDL_KEYDOWN, SDLK_F3, 0, 7, 0, 0, false},
        {"F5 held down does nothing yet", SDL_KEYDOWN, SDLK_F5, 1, 0, 1, 0, false},
        {"F5 released steps once", SDL_KEYUP, SDLK_F5, 1, 0, 2, 0, false},
        {"F1 released does nothing", SDL_KEYUP, SDLK_F1, 0, 0, 0, 0, false},
        {"Escape released does nothing", SDL_KEYUP, SDLK_ESCAPE, 0, 0, 0, 0, false},
        {"other keys do nothing", SDL_KEYDOWN, SDLK_a, 2, 1, 2, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        MipsCpu.runMode = c.modeBefore;
        debug_op = c.traceBefore;
        ZolvGUI.IdleProc = taGUI_ZolvProc;
        const SDL_Event e = key(c.type, c.sym);
        EXPECT_EQ(FilterEvents(&e), 0);
        EXPECT_EQ(MipsCpu.runMode, c.modeAfter);
        EXPECT_EQ(debug_op, c.traceAfter);
        EXPECT_EQ(ZolvGUI.IdleProc, c.shutsDown ? taGUI_ZolvEndingProc : taGUI_ZolvProc);
        EXPECT_EQ(styleCalls, 0);
    }
}

TEST_F(InputTest, F4CyclesTheThreeStyles) {
    const SDL_Event f4 = key(SDL_KEYDOWN, SDLK_F4);
    // The style counts up and wraps after 2, so four presses from 0 give 1, 2, 0 and 1.
    for (uint8_t want : {1, 2, 0, 1}) {
        EXPECT_EQ(FilterEvents(&f4), 0);
        EXPECT_EQ(ZolvGUI.style, want);
        EXPECT_EQ(styleSeen, want) << "UpdateStyle sees the new style";
    }
    EXPECT_EQ(styleCalls, 4);
    ZolvGUI.style = 9;
    EXPECT_EQ(FilterEvents(&f4), 0);
    EXPECT_EQ(ZolvGUI.style, 0) << "an out-of-range style starts over";
}

TEST_F(InputTest, SecondQuitRequestStartsShutdown) {
    const SDL_Event quit = [] { SDL_Event e{}; e.type = SDL_QUIT; return e; }();
    testing::internal::CaptureStdout();
    EXPECT_EQ(FilterEvents(&quit), 0);
    EXPECT_EQ(ZolvGUI.IdleProc, taGUI_ZolvProc) << "the first request is ignored";
    EXPECT_EQ(FilterEvents(&quit), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(ZolvGUI.IdleProc, taGUI_ZolvEndingProc);
    EXPECT_EQ(MipsCpu.runMode, 0) << "unlike Escape, quitting does not pause";
    // The line is printed for both requests, also for the one that does start the shutdown.
    EXPECT_EQ(out, "Quit event filtered out -- try again.\nQuit event filtered out -- try again.\n");
}

TEST_F(InputTest, OtherEventsGoOnIntoTheQueue) {
    for (Uint8 type : {SDL_ACTIVEEVENT, SDL_VIDEOEXPOSE, SDL_VIDEORESIZE, SDL_USEREVENT}) {
        // SDL drops an event when its filter returns 0 and queues it on 1, so the handled events
        // in the other tests end in the filter.
        SDL_Event e{};
        e.type = type;
        EXPECT_EQ(FilterEvents(&e), 1) << int(type);
    }
}

TEST_F(InputTest, DraggingATitleBarMovesTheTopmostPane) {
    // Panes 0 and 3 both report their title bar. Later panes lie on top, so the last hit has to
    // win and pane 0 must not move.
    answers({1, 0, 0, 1, 0});
    const SDL_Event p = press(123, 45);
    EXPECT_EQ(FilterEvents(&p), 0);
    EXPECT_EQ(hitX, 123);
    EXPECT_EQ(hitY, 45);
    EXPECT_EQ(DragAndDrop, 1);
    EXPECT_EQ(WidgetID_Click, 3u) << "the later of two hit panes is dragged";

    const SDL_Event m1 = move(-100, 7);   // pane 3 is at x 50: clamped to 0
    EXPECT_EQ(FilterEvents(&m1), 0);
    EXPECT_EQ(ZolvGUI.widgets[3].x, 0);
    EXPECT_EQ(ZolvGUI.widgets[3].y, 37);
    EXPECT_EQ(ZolvGUI.widgets[3].redrawAll, 1);
    // Movement adds to the clamped position, not to where the mouse would be: 0 + 600 gives x 600,
    // and 37 - 37 gives y 0.
    const SDL_Event m2 = move(600, -37);  // no bound on the right; y reaches 0
    FilterEvents(&m2);
    EXPECT_EQ(ZolvGUI.widgets[3].x, 600);
    EXPECT_EQ(ZolvGUI.widgets[3].y, 0);
    EXPECT_EQ(ZolvGUI.widgets[0].x, 20) << "the other hit pane stays";

    const SDL_Event r = release();
    EXPECT_EQ(FilterEvents(&r), 0);
    EXPECT_EQ(DragAndDrop, 0);
    EXPECT_EQ(WidgetID_Click, UINT32_MAX);
    // The same motion would clamp x to 0 if the drag were still on.
    FilterEvents(&m1);
    EXPECT_EQ(ZolvGUI.widgets[3].x, 600) << "no drag after the release";
}

TEST_F(InputTest, PressOutsideEveryTitleBarEndsADrag) {
    answers({0, 0, 1, 0, 0});
    const SDL_Event p = press(5, 5);
    FilterEvents(&p);
    ASSERT_EQ(WidgetID_Click, 2u);
    // The second press comes without a release between, so the miss itself has to let go of pane
    // 2.
    answers({0, 0, 0, 0, 0});
    FilterEvents(&p);
    EXPECT_EQ(DragAndDrop, 0);
    EXPECT_EQ(WidgetID_Click, UINT32_MAX);
    const SDL_Event m = move(10, 10);
    FilterEvents(&m);
    EXPECT_EQ(ZolvGUI.widgets[2].x, 40);
    EXPECT_EQ(ZolvGUI.widgets[2].y, 30);
}

TEST_F(InputTest, CloseButtonCollapsesAndReopensAPane) {
    taGUIwidget& log = ZolvGUI.widgets[1];
    ASSERT_EQ(log.height, 170);
    answers({0, 2, 0, 0, 0});
    const SDL_Event p = press(400, 15);
    FilterEvents(&p);
    EXPECT_EQ(log.height, 22);
    // Collapsing leaves the title bar's 22 rows and stores the full height, from which the next
    // press on the button restores it.
    EXPECT_EQ(log.savedHeight, 170);
    EXPECT_EQ(log.openState, 2);
    EXPECT_EQ(log.redrawAll, 1);
    EXPECT_EQ(DragAndDrop, 0) << "the button is not a drag";
    log.redrawAll = 0;
    FilterEvents(&p);
    EXPECT_EQ(log.height, 170);
    EXPECT_EQ(log.openState, 1);
    EXPECT_EQ(log.redrawAll, 1);
}

// The same through the panes' own title-bar hit test.
TEST(InputWithPanes, TopmostTitleBarIsDraggedAndTheButtonCollapses) {
    SetUpTestPanes();  // all five at (0, 0), widths 322, 450, 250, 180, 180
    DragAndDrop = 0;
    WidgetID_Click = UINT32_MAX;
    // The narrowest pane is 180 wide, so (100, 10) lies in all five title bars and the last pane
    // has to win.
    const SDL_Event onAll = press(100, 10);
    FilterEvents(&onAll);
    EXPECT_EQ(DragAndDrop, 1);
    EXPECT_EQ(WidgetID_Click, 4u);
    const SDL_Event up = release();
    FilterEvents(&up);

    taGUIwidget& log = ZolvGUI.widgets[1];
    log.x = 300;
    log.y = 300;
    // Ten pixels in from the right edge: 300 + 450 - 10 is 740.
    const SDL_Event onButton = press(300 + 450 - 10, 310);
    FilterEvents(&onButton);
    EXPECT_EQ(log.openState, 2);
    EXPECT_EQ(log.height, 22);
    EXPECT_EQ(DragAndDrop, 0);
    // The bar covers rows 300 to 321, so 322 is the first row below it.
    const SDL_Event belowBar = press(400, 300 + 22);
    FilterEvents(&belowBar);
    EXPECT_EQ(log.openState, 2) << "a press below the bar is no hit";
    EXPECT_EQ(DragAndDrop, 0);
}

// The wheel over a pane's content, through the panes' own hit tests.
class WheelTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetUpTestPanes();  // widths 322, 450, 250, 180, 180; heights 262, 170, 170, 407, 396
        DragAndDrop = 0;
        WidgetID_Click = UINT32_MAX;
        place(0, 0, 0);
        place(1, 0, 300);    // log: content columns 1 to 448, rows 322 to 469
        place(2, 600, 450);
        place(3, 600, 0);
        place(4, 700, 100);  // over the right part of pane 3
        for (unsigned i = 1; i < 5; i++)
            for (int n = 0; n < 40; n++) ZolvGUI.widgets[i].AddText(&ZolvGUI.widgets[i], "line");
        // Adding text marks the panes, so the flags are cleared here; a flag seen after an event
        // then comes from that event.
        for (unsigned i = 0; i < 5; i++) ZolvGUI.widgets[i].contentDirty = ZolvGUI.widgets[i].redrawAll = 0;
    }
    static void place(unsigned i, int x, int y) {
        ZolvGUI.widgets[i].x = x;
        ZolvGUI.widgets[i].y = y;
    }
    static uint32_t first(unsigned i) { return ZolvGUI.widgets[i].firstLine; }
};

TEST_F(WheelTest, TurnsOverAContentAreaScrollThatPaneByThreeLines) {
    // 40 lines: the log and the opcodes show 13 (from line 27), CpuRegs 35
    // (from 5), FPR1Regs 34 (from 6).
    struct Case { const char* what; Uint8 button; int x, y; unsigned pane; uint32_t want; };
    // A turn moves three lines: 27 becomes 24 for the log, 5 becomes 2 for CpuRegs and 6 becomes 3
    // for FPR1Regs. Downward the log already stands at its last position, 40 - 13 = 27, and stays
    // there.
    const Case cases[] = {
        {"up over the log", SDL_BUTTON_WHEELUP, 200, 400, 1, 24},
        {"up at the log's first content pixel", SDL_BUTTON_WHEELUP, 1, 322, 1, 24},
        {"up at its last content pixel", SDL_BUTTON_WHEELUP, 448, 469, 1, 24},
        {"down over the newest lines", SDL_BUTTON_WHEELDOWN, 200, 400, 1, 27},
        {"up over the opcodes", SDL_BUTTON_WHEELUP, 650, 500, 2, 24},
        {"up over CpuRegs", SDL_BUTTON_WHEELUP, 650, 200, 3, 2},
        {"up where FPR1Regs covers CpuRegs", SDL_BUTTON_WHEELUP, 750, 200, 4, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Called again for every row, since a scroll left over from the row before would shift the
        // expected first line.
        SetUp();
        const SDL_Event e = wheel(c.button, c.x, c.y);
        EXPECT_EQ(FilterEvents(&e), 0);
        for (unsigned i = 1; i < 5; i++) {
            SCOPED_TRACE(i);
            const uint32_t unmoved = ZolvGUI.widgets[i].lineCount - ZolvGUI.widgets[i].visibleLines;
            EXPECT_EQ(first(i), i == c.pane ? c.want : unmoved);
            // The pane under the mouse is marked for a redraw even when the turn down could not
            // move it.
            EXPECT_EQ(ZolvGUI.widgets[i].contentDirty, i == c.pane ? 1 : 0);
            EXPECT_EQ(ZolvGUI.widgets[i].redrawAll, 0);
        }
        EXPECT_EQ(DragAndDrop, 0);
    }
}

TEST_F(WheelTest, TurnsElsewhereAndOtherButtonsScrollNothing) {
    struct Case { const char* what; Uint8 button; int x, y; };
    // The background point (500, 200) is right of the video pane's 322 columns, above the log at
    // row 300 and left of the panes at column 600. The log's content starts at column 1, so column
    // 0 belongs to its frame.
    const Case cases[] = {
        {"left button over the log", SDL_BUTTON_LEFT, 200, 400},
        {"right button over the log", SDL_BUTTON_RIGHT, 200, 400},
        {"middle button over the log", SDL_BUTTON_MIDDLE, 200, 400},
        {"wheel over the log's left frame line", SDL_BUTTON_WHEELUP, 0, 400},
        {"wheel over the log's bottom frame line", SDL_BUTTON_WHEELUP, 200, 470},
        {"wheel over the video pane", SDL_BUTTON_WHEELUP, 100, 100},
        {"wheel over the background", SDL_BUTTON_WHEELUP, 500, 200},
        {"wheel over CpuRegs' title bar where FPR1Regs' body covers it", SDL_BUTTON_WHEELUP, 750, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        const SDL_Event e = wheel(c.button, c.x, c.y);
        EXPECT_EQ(FilterEvents(&e), 0);
        for (unsigned i = 1; i < 5; i++) {
            SCOPED_TRACE(i);
            EXPECT_EQ(first(i), ZolvGUI.widgets[i].lineCount - ZolvGUI.widgets[i].visibleLines);
            EXPECT_EQ(ZolvGUI.widgets[i].contentDirty, 0);
        }
    }
}

TEST_F(WheelTest, TurnsOverATitleBarStillDragAndCollapseAsPresses) {
    const SDL_Event onBar = wheel(SDL_BUTTON_WHEELDOWN, 100, 310);
    FilterEvents(&onBar);
    EXPECT_EQ(DragAndDrop, 1);
    EXPECT_EQ(WidgetID_Click, 1u);
    // Ends the drag begun by the turn above, so the button is tried from a clean start.
    const SDL_Event up = release();
    FilterEvents(&up);

    const SDL_Event onButton = wheel(SDL_BUTTON_WHEELUP, 440, 310);
    FilterEvents(&onButton);
    EXPECT_EQ(ZolvGUI.widgets[1].openState, 2);
    EXPECT_EQ(ZolvGUI.widgets[1].height, 22);
    // Collapsed, the log has no content to scroll.
    const SDL_Event overOldContent = wheel(SDL_BUTTON_WHEELUP, 200, 400);
    // Row 400 lay in the log's content while it was open. Now the pane ends after 22 rows, so the
    // first line stays at 40 - 13 = 27.
    FilterEvents(&overOldContent);
    EXPECT_EQ(first(1), 27u);
}

// With scripted hit tests a wheel turn has to give what a press gives in
// DraggingATitleBarMovesTheTopmostPane: pane 3 is taken, although panes 0 and 3 are both hit.
TEST_F(InputTest, WheelTurnsAskEveryPaneLikeAnyPress) {
    answers({1, 0, 0, 1, 0});
    const SDL_Event e = wheel(SDL_BUTTON_WHEELUP, 123, 45);
    EXPECT_EQ(FilterEvents(&e), 0);
    EXPECT_EQ(hitX, 123);
    EXPECT_EQ(hitY, 45);
    EXPECT_EQ(DragAndDrop, 1);
    EXPECT_EQ(WidgetID_Click, 3u);
}

}  // namespace
