// The end of an unattended run: the reason, status and summary, and the
// snapshot, register and memory outputs taken before shutdown frees them.
#include "shell/zolv_run_end.h"
#include <cerrno>
#include <cstring>
#include "cpu/r5900.h"
#include "shell/zolv_guest_read.h"

// ZolvCommandLineExitStatus calls this only for a run that went through the shutdown, and answers
// UserEnded itself with the emulator's own status.
int ZolvExitStatusOf(const ZolvRunOutcome& outcome) {
    switch (outcome.reason) {
    case ZolvEndReason::ExitCall: return outcome.exitCode;
    case ZolvEndReason::Paused: return ZOLV_STATUS_PAUSED;
    case ZolvEndReason::InstructionLimit:
    case ZolvEndReason::FrameLimit: return ZOLV_STATUS_LIMIT;
    // For a signal, exitCode holds the signal number instead of a0: SIGTERM, 15, gives 143.
    case ZolvEndReason::Signal: return 128 + outcome.exitCode;
    case ZolvEndReason::StartupFailed:
    case ZolvEndReason::UserEnded: break;
    }
    return 1;
}

std::string ZolvStopFacts(const std::string& detail, uint64_t pc, uint64_t instructions) {
    char text[96];
    // At least eight digits, padded with zeros; a pc above 32 bits prints longer. Even 16 digits
    // and a 20-digit count need 66 bytes, and detail, of any length, stays out of the buffer.
    snprintf(text, sizeof text, " at pc 0x%8.8llx after %llu instructions", (unsigned long long)pc,
             (unsigned long long)instructions);
    return detail + text;
}

void ZolvPrintSummary(FILE* stream, const ZolvRunOutcome& outcome) {
    // The pc and count are read from the live CPU, not from the outcome, so this has to run before
    // anything changes them.
    fprintf(stream, "zolv: %s\n", ZolvStopFacts(outcome.detail, MipsCpu.pc, MipsCpu.instructionCount).c_str());
    fflush(stream);
}

bool ZolvWriteSnapshot(const std::string& path, SDL_Surface* image, FILE* err) {
    if (!image) {
        fprintf(err, "zolv: no video image to write to %s\n", path.c_str());
        return false;
    }
    if (SDL_SaveBMP(image, path.c_str()) != 0) {
        fprintf(err, "zolv: cannot write the snapshot %s: %s\n", path.c_str(), SDL_GetError());
        return false;
    }
    return true;
}

void ZolvPrintRegisters(FILE* out) {
    char line[112];
    for (int i = 0; i < MIPS_REG_VIEW_LINES; ++i) {
        MipsCpuFormatRegLine(i, line, sizeof line);
        fprintf(out, "%s\n", line);
    }
    for (int i = 0; i < MIPS_FPU_VIEW_LINES; ++i) {
        MipsCpuFormatFPRLine(i, line, sizeof line);
        fprintf(out, "%s\n", line);
    }
    // The summary follows on standard error; flushing first keeps the registers ahead of it on a
    // shared terminal.
    fflush(out);
}

// An empty list succeeds and writes nothing, so the shutdown calls this unconditionally.
bool ZolvWriteMemoryDumps(const std::vector<ZolvMemoryDump>& dumps, FILE* err) {
    // Every range is checked first, so that a refused one leaves no dump at all.
    for (const ZolvMemoryDump& d : dumps) {
        std::string why;
        if (!ZolvCheckGuestRange(d.address, d.length, why)) {
            fprintf(err, "zolv: refusing to dump 0x%x:%u to %s: %s; no dump written\n", unsigned(d.address),
                    unsigned(d.length), d.path.c_str(), why.c_str());
            return false;
        }
    }
    bool ok = true;
    for (const ZolvMemoryDump& d : dumps) {
        FILE* f = fopen(d.path.c_str(), "wb");
        bool written = f && ZolvWriteGuestRange(d.address, d.length, f);
        // Buffered bytes may reach the disk only at fclose, so a full disk can show up here first.
        if (f && fclose(f) != 0) written = false;
        if (!written) {
            fprintf(err, "zolv: cannot write the memory dump %s: %s\n", d.path.c_str(), strerror(errno));
            // The remaining dumps are still tried.
            ok = false;
        }
    }
    return ok;
}
