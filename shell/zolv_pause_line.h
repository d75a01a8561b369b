// The log's line for a CPU that has paused, and what the shell keeps of an
// ended program.
#pragma once
#include <cstdint>

// Called by the run procedure after the batch (and again at the end of its
// turn, for a pause the DMA or a handler's end made): the first time it sees
// a pause on record, it writes one line, "R5900: <why> at pc 0x........ after
// N instructions", the same facts as the summary line of an unattended run,
// with pc and the count as the batch left them.
void ZolvLogPause();

// The CPU is set running again (F2, F5): its next pause gets its own line.
void ZolvForgetLoggedPause();

// 1 once the program made the Exit call: there is nothing left to run.
extern uint8_t zolvProgramEnded;

// F2 or F5 on an ended program: says so in the log instead of running the
// Exit call again. Returns 1 when it did (the key then does nothing else).
uint8_t ZolvRefuseToRunEndedProgram();
