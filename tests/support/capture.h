// Test helpers: the five emulator panes without a window, reading back what
// was written to them, and small SDL surfaces to draw into and inspect.
#pragma once
#include <memory>
#include <cstdio>
#include <string>
#include <vector>
#include <SDL/SDL.h>

// Creates ZolvGUI's five panes from the emulator's own table, without drawing
// surfaces and all placed at (0, 0), releasing the panes of an earlier call.
void SetUpTestPanes();   // also installs the shell's services

// The panes made once per process: making them again would drop the lines of
// the earlier ones without releasing them.
void TestPanesOnce();

// The four guest memory blocks allocated; false when one could not be.
bool AllocateGuestMemory();

// Everything written to a temporary stream; closes it.
std::string ReadAndCloseStream(FILE* f);

// The lines of pane `index`, oldest first.
std::vector<std::string> PaneLines(unsigned index);

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// A software surface of the given depth (8, 16, 24 or 32 bits); 32-bit ones
// have the GUI working surface's masks (red in the lowest byte). Filled with
// the raw pixel value `fill`.
SurfacePtr MakeTestSurface(int w, int h, int bpp = 32, Uint32 fill = 0);

// Raw pixel value at (x, y); the point must lie on the surface.
Uint32 PixelAt(SDL_Surface* s, int x, int y);

// The pixel's colour as 0xRRGGBB.
Uint32 RGBAt(SDL_Surface* s, int x, int y);

// A font cut from a strip built in memory: one solid glyph of each given
// width, from "!" on, in `ink` (a raw 32-bit pixel) on a black, transparent
// background; `height` includes the marker row. Becomes the current font.
struct BFont;
BFont* MakeStripFont(const std::vector<int>& widths, int height, Uint32 ink = 0xFFFFFFFF);

// Starts SDL's video (the tests run with the dummy driver) and sets an
// 800 x 600 x 32 display if none is set yet; returns the display surface.
SDL_Surface* OpenTestDisplay();
