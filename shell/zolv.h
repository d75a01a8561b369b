// The emulator's spine: the program entry, the start-up, run and shutdown
// procedures that the GUI loop calls once per turn, and the event filter.
#pragma once
#include <cstdint>
#include <SDL/SDL.h>
#include "shell/zolv_panes.h"

struct taGUIcontext;

// Step counters of start-up and shutdown, and the count of start-up failures.
extern int32_t zolvInitState;
extern int32_t IsInitOK;
extern int32_t zolvEndingState;

// 1 once start-up gave up with a fatal message; the process then ends with 1.
extern uint8_t zolvFatalError;

// How long shutdown shows its last lines before the window goes (ms).
extern uint32_t zolvShutdownPauseMs;

// The work of one running turn, as a table so that it can be watched.
struct ZolvRunCalls {
    void (*stepCpu)();          // one guest instruction
    void (*dmaUpdate)();
    void (*gsUpdate)();         // frame pacing
    void (*handlerReturn)();    // end of DMA-completion handlers
};
extern ZolvRunCalls zolvRunCalls;

void taGUI_ZolvInitProc();
void taGUI_ZolvProc();
void taGUI_ZolvEndingProc();

// Event filter state: the first quit request is ignored while `boycott` is
// set; `WidgetID_Click` is the dragged pane, all ones when none.
extern int32_t boycott;
extern int32_t DragAndDrop;
extern uint32_t WidgetID_Click;

// Saves the video image as the next free snapNNN.bmp of the working
// directory, with a line in the log (F12).
void ZolvSaveVideoImage();

// What Escape does: pauses the CPU and installs the shutdown procedure.
void ZolvRequestShutdown();

// 0 drops the event (keys, mouse, quit), 1 lets SDL queue it.
int FilterEvents(const SDL_Event* event);


// " Zolv 0.04 - <executable>" into `out`.
void ZolvFormatCaption(char* out, size_t size);

// Fills the services record of the lower layers with the shell's answers
// (panes, pauses, frames, the video image). Done first thing at start-up.
void ZolvInstallServices();

// The services' copy of a "General:Elf" value read by the GS module: taken
// unless the command line named the executable.
void ZolvElfPathFromGs(const char* value);

// The whole program: window, GUI, the three phases, teardown. Returns the
// exit status; SDL, window and font failures end the process with 1 at once.
int ZolvMain();
