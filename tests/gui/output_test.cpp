#include <gtest/gtest.h>
#include "gui/tagui_widget.h"
#include "support/capture.h"

TEST(OutputFunctions, EachWritesItsOwnPaneLiterally) {
    SetUpTestPanes();
    PrintToEmuOutput("log 100%s");
    PrintToOpcodeOutput("op");
    PrintToRegistersOutput("reg");
    PrintToCOP1RegistersOutput("fpr");
    EXPECT_EQ(PaneLines(1), std::vector<std::string>{"log 100%s"});
    EXPECT_EQ(PaneLines(2), std::vector<std::string>{"op"});
    EXPECT_EQ(PaneLines(3), std::vector<std::string>{"reg"});
    EXPECT_EQ(PaneLines(4), std::vector<std::string>{"fpr"});
}
