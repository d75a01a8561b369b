// Rules every executor shares: operands come from the current decoded record,
// r0 reads as zero whatever is written to it, 32-bit results are sign-extended.
#pragma once
#include <cstdint>
#include "cpu/r5900.h"
#include "memory/emulator_flags.h"

inline const DecodedInstruction& cur() { return *MipsCpu.currentDecoded; }

inline uint64_t gprLo(uint32_t r) { return MipsCpu.gpr[r].lo; }

// Writes bits 0-63 of a general register; writes to r0 are discarded.
inline void setGprLo(uint32_t r, uint64_t v) {
    if (r != 0) MipsCpu.gpr[r].lo = v;
}

// Writes all 128 bits of a general register; writes to r0 are discarded.
inline void setGpr(uint32_t r, Quad v) {
    if (r != 0) MipsCpu.gpr[r] = v;
}

inline uint64_t signExtend32(uint32_t v) { return uint64_t(int64_t(int32_t(v))); }
inline uint64_t signExtend16(uint16_t v) { return uint64_t(int64_t(int16_t(v))); }
inline uint64_t signExtend8(uint8_t v) { return uint64_t(int64_t(int8_t(v))); }

// The operand test of the 32-bit instructions. It only asks that the upper word
// be uniform; whether it agrees with bit 31 is left unchecked, so the reset gp
// (0x0000000081F80000) counts as a valid word.
inline bool IsSignExtended(uint64_t v) {
    const uint32_t upper = uint32_t(v >> 32);
    return upper == 0 || upper == 0xFFFFFFFFu;
}

inline bool tracing() { return debug_op == 1; }

// Formats the current instruction's trace line into debugTempText.
void traceLine(const char* format, ...) __attribute__((format(printf, 1, 2)));

inline const char* gprName(uint32_t r) { return debug_r5900_reg[r & 31]; }
inline const char* fprName(uint32_t r) { return debug_r5900_cop1_reg[r & 31]; }
inline unsigned long long tracePc() { return (unsigned long long)MipsCpu.pc; }

// The current instruction's trace line, as the row of its executor `self`
// says it, into debugTempText (nothing for a row without a line).
void traceInstruction(Executor self);

// The branch-delay model of a taken branch or jump: shows its line, runs the
// delay slot as one nested step, then continues at target whatever the slot did
// (a slot that faults pauses on the branch: the branch's own step puts pc back).
void takeBranch(uint64_t target);
