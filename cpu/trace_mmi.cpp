// Trace lines of the multimedia set and of the shift-amount register, in the
// shape of the integer group: address, mnemonic, then the registers.
#include "cpu/mmi_lanes.h"

void traceMmiRdRsRt(const char* mnemonic) {
    const DecodedInstruction& d = cur();
    traceNames(mnemonic, gprName(d.rd), gprName(d.rs), gprName(d.rt));
}

void traceMmiRdRtRs(const char* mnemonic) {
    const DecodedInstruction& d = cur();
    traceNames(mnemonic, gprName(d.rd), gprName(d.rt), gprName(d.rs));
}

void traceMmiRdRt(const char* mnemonic) {
    const DecodedInstruction& d = cur();
    traceNames(mnemonic, gprName(d.rd), gprName(d.rt));
}

void traceMmiRdRtSa(const char* mnemonic) {
    const DecodedInstruction& d = cur();
    traceLine("%8.8llx: %s %s,%s,%ld", tracePc(), mnemonic, gprName(d.rd), gprName(d.rt), long(d.sa));
}

void traceMmiRd(const char* mnemonic) {
    traceLine("%8.8llx: %s %s", tracePc(), mnemonic, gprName(cur().rd));
}

void traceMmiRs(const char* mnemonic) {
    traceLine("%8.8llx: %s %s", tracePc(), mnemonic, gprName(cur().rs));
}

void traceMmiRsRt(const char* mnemonic) {
    const DecodedInstruction& d = cur();
    traceNames(mnemonic, gprName(d.rs), gprName(d.rt));
}
