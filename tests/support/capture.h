// Test helpers: the five emulator panes without a window, and reading back
// what was written to them or to standard output.
#pragma once
#include <string>
#include <vector>

// Creates ZolvGUI's five panes as the emulator does (no drawing surfaces),
// releasing any panes of an earlier call.
void SetUpTestPanes();

// The lines of pane `index`, oldest first.
std::vector<std::string> PaneLines(unsigned index);
