// The pause line of the log: why the CPU stopped, where, and after how much.
#include "shell/zolv_pause_line.h"
#include <string>
#include "cpu/pause.h"
#include "cpu/r5900.h"
#include "memory/services.h"
#include "shell/zolv_run_end.h"

uint8_t zolvProgramEnded = 0;

namespace {

uint8_t pauseLogged = 0;

}  // namespace

void ZolvLogPause() {
    if (MipsPause.kind == PauseKind::None || pauseLogged) return;
    pauseLogged = 1;
    const ZolvRunOutcome why = ZolvDescribePause();
    if (why.reason == ZolvEndReason::ExitCall) zolvProgramEnded = 1;
    // The pane cuts a line at its edge: the facts come first, no more words.
    const std::string line = "R5900: " + ZolvStopFacts(why.detail, MipsCpu.pc, MipsCpu.instructionCount);
    Services.log(line.c_str());
}

void ZolvForgetLoggedPause() { pauseLogged = 0; }

uint8_t ZolvRefuseToRunEndedProgram() {
    if (!zolvProgramEnded) return 0;
    Services.log("R5900: the program has ended, nothing left to run");
    return 1;
}
