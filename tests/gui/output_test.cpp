/*
 * Checks that each of the four print functions adds its text to its own pane, 1 to 4, and does
 * nothing while widgetCount says that this pane does not exist yet.
 */
#include <gtest/gtest.h>
#include "gui/tagui.h"
#include "shell/zolv_panes.h"
#include "support/capture.h"

TEST(OutputFunctions, EachWritesItsOwnPaneLiterally) {
    SetUpTestPanes();
    // The %s must arrive unchanged, which shows that the text is not used as a format string.
    PrintToEmuOutput("log 100%s");
    PrintToOpcodeOutput("op");
    PrintToRegistersOutput("reg");
    PrintToCOP1RegistersOutput("fpr");
    EXPECT_EQ(PaneLines(1), std::vector<std::string>{"log 100%s"});
    EXPECT_EQ(PaneLines(2), std::vector<std::string>{"op"});
    EXPECT_EQ(PaneLines(3), std::vector<std::string>{"reg"});
    EXPECT_EQ(PaneLines(4), std::vector<std::string>{"fpr"});
    EXPECT_EQ(ZolvGUI.widgets[1].contentDirty, 1);
}

TEST(OutputFunctions, DoNothingBeforeThePanesExist) {
    SetUpTestPanes();
    const uint32_t saved = ZolvGUI.widgetCount;
    // Lowering the count only hides the panes; their lines stay readable once it is restored.
    ZolvGUI.widgetCount = 2;  // only the video and log panes so far
    PrintToEmuOutput("early");
    PrintToOpcodeOutput("too early");
    PrintToRegistersOutput("too early");
    PrintToCOP1RegistersOutput("too early");
    ZolvGUI.widgetCount = saved;
    EXPECT_EQ(PaneLines(1), std::vector<std::string>{"early"});
    EXPECT_TRUE(PaneLines(2).empty());
    EXPECT_TRUE(PaneLines(3).empty());
    EXPECT_TRUE(PaneLines(4).empty());
    ZolvGUI.widgetCount = 0;
    PrintToEmuOutput("nowhere");
    ZolvGUI.widgetCount = saved;
    EXPECT_EQ(PaneLines(1), std::vector<std::string>{"early"});
}
