// Integer executors: arithmetic, comparisons, logic, shifts, HI/LO, MULT1.
// The 32-bit forms that test their operands leave the destination alone when
// a test fails; every executor still moves on to the next word.
#include "cpu/cpu_internal.h"
#include "cpu/executors.h"

namespace {
using ull = unsigned long long;

// Dropping to an unsigned 32-bit word lets the sums and differences below wrap modulo 2^32, where
// signed overflow would be undefined in C++.
uint32_t lo32(uint64_t v) { return uint32_t(v); }

// Called last in each executor, so pc still names the current instruction while its trace line is
// made.
void next() { MipsCpu.pc += 4; }

// SRA and SRAV: a word with bit 31 clear shifts as one 64-bit value, so the
// ones of a loosely sign-extended upper half move into the low word.
uint64_t shiftRightArith(uint64_t rt, uint32_t s) {
    // With rt = 0xFFFFFFFF00000010, which passes IsSignExtended, and s = 4 the result is
    // 0x0FFFFFFFF0000001. When the upper half is zero this is a plain 32-bit shift.
    if ((rt & 0x80000000u) == 0) return rt >> s;
    // Here the upper half of rt plays no part: a low word of 0x80000000 shifted by 4 gives
    // 0xF8000000, extended to 0xFFFFFFFFF8000000.
    return signExtend32(uint32_t(int32_t(lo32(rt)) >> s));
}

}  // namespace

// There is no overflow trap: 0x7FFFFFFF + 1 wraps and is stored as 0xFFFFFFFF80000000. The write
// replaces bits 0-63 of rd only, so its upper 64 bits keep their old value.
void ADD() {
    const DecodedInstruction& d = cur();
    if (tracing()) traceInstruction(ADD);
    const uint64_t rs = gprLo(d.rs), rt = gprLo(d.rt);
    if (IsSignExtended(rs) && IsSignExtended(rt)) setGprLo(d.rd, signExtend32(lo32(rs) + lo32(rt)));
    next();
}

// Computes exactly what ADD does, since neither traps; the two differ only in the executor they
// name to the trace.
void ADDU() {
    const DecodedInstruction& d = cur();
    if (tracing()) traceInstruction(ADDU);
    const uint64_t rs = gprLo(d.rs), rt = gprLo(d.rt);
    if (IsSignExtended(rs) && IsSignExtended(rt)) setGprLo(d.rd, signExtend32(lo32(rs) + lo32(rt)));
    next();
}

void SUB() {
    const DecodedInstruction& d = cur();
    if (tracing()) traceInstruction(SUB);
    const uint64_t rs = gprLo(d.rs), rt = gprLo(d.rt);
    // The borrow wraps in 32 bits before the extension, so 0 - 1 gives 0xFFFFFFFF and then a
    // register of all ones.
    if (IsSignExtended(rs) && IsSignExtended(rt)) setGprLo(d.rd, signExtend32(lo32(rs) - lo32(rt)));
    next();
}

void SUBU() {
    const DecodedInstruction& d = cur();
    if (tracing()) traceInstruction(SUBU);
    const uint64_t rs = gprLo(d.rs), rt = gprLo(d.rt);
    if (IsSignExtended(rs) && IsSignExtended(rt)) setGprLo(d.rd, signExtend32(lo32(rs) - lo32(rt)));
    next();
}

void ADDI() {
    // Not the const cur() the other executors use, because this one writes the extended immediate
    // back into the decoded record.
    DecodedInstruction& d = *MipsCpu.currentDecoded;
    if (tracing()) traceInstruction(ADDI);
    const uint64_t rs = gprLo(d.rs);
    if (IsSignExtended(rs)) {
        // The record keeps the immediate zero-extended until the first run
        // that passes the test; from then on the trace shows it extended.
        d.imm = signExtend16(uint16_t(d.imm));
        // An immediate of 0xFFFF has become -1 by now, so rs = 5 gives 4. Repeated runs are
        // harmless, because the extension starts again from the low 16 bits each time.
        setGprLo(d.rt, signExtend32(lo32(rs) + lo32(d.imm)));
    }
    next();
}

void ADDIU() {
    const DecodedInstruction& d = cur();
    if (tracing()) traceInstruction(ADDIU);
    const uint64_t rs = gprLo(d.rs);
    // Unlike ADDI, nothing is extended here: the record must already hold the immediate
    // sign-extended for negative values to work.
    if (IsSignExtended(rs)) setGprLo(d.rt, signExtend32(lo32(rs) + lo32(d.imm)));
    next();
}

void DADDIU() {
    const DecodedInstruction& d = cur();
    if (tracing()) traceInstruction(DADDIU);
    // A full 64-bit addition without an operand test. A negative immediate works through
    // wrap-around: adding 0xFFFFFFFFFFFFFFFF subtracts 1.
    setGprLo(d.rt, gprLo(d.rs) + d.imm);
    next();
}

void DADDU() {
    const DecodedInstruction& d = cur();
    if (tracing()) traceInstruction(DADDU);
    setGprLo(d.rd, gprLo(d.rs) + gprLo(d.rt));
    next();
}

void DSUBU() {
    const DecodedInstruction& d = cur();
    if (tracing()) traceInstruction(DSUBU);
    setGprLo(d.rd, gprLo(d.rs) - gprLo(d.rt));
    next();
}

void SLT() {
    const DecodedInstruction& d = cur();
    if (tracing()) traceInstruction(SLT);
    // The comparison covers all 64 bits as signed values, so a register of all ones is -1 and less
    // than zero; SLTU takes the same bits as the largest value.
    setGprLo(d.rd, int64_t(gprLo(d.rs)) < int64_t(gprLo(d.rt)) ? 1 : 0);
    next();
}

void SLTU() {
    const DecodedInstruction& d = cur();
    if (tracing()) traceInstruction(SLTU);
    setGprLo(d.rd, gprLo(d.rs) < gprLo(d.rt) ? 1 : 0);
    next();
}

void SLTI() {
    const DecodedInstruction& d = cur();
    if (tracing()) traceInstruction(SLTI);
    setGprLo(d.rt, int64_t(gprLo(d.rs)) < int64_t(d.imm) ? 1 : 0);
    next();
}

void SLTIU() {
    const DecodedInstruction& d = cur();
    if (tracing()) traceInstruction(SLTIU);
    // The immediate is compared as an unsigned 64-bit value. With an immediate of 1 the result is
    // 1 only when rs is zero, the usual test for zero.
    setGprLo(d.rt, gprLo(d.rs) < d.imm ? 1 : 0);
    next();
}

void AND() {
    const DecodedInstruction& d = cur();
    if (tracing()) traceInstruction(AND);
    setGprLo(d.rd, gprLo(d.rs) & gprLo(d.rt));
    next();
}

void OR() {
    const DecodedInstruction& d = cur();
    if (tracing()) traceInstruction(OR);
    setGprLo(d.rd, gprLo(d.rs) | gprLo(d.rt));
    next();
}

void XOR() {
    const DecodedInstruction& d = cur();
    if (tracing()) traceInstruction(XOR);
    setGprLo(d.rd, gprLo(d.rs) ^ gprLo(d.rt));
    next();
}

void ANDI() {
    const DecodedInstruction& d = cur();
    if (tracing()) traceInstruction(ANDI);
    // The immediate is used at its full 64-bit width, so a zero-extended one also clears bits
    // 16-63 of the result. ORI and XORI leave those bits of rs as they are for the same reason.
    setGprLo(d.rt, gprLo(d.rs) & d.imm);
    next();
}

void ORI() {
    const DecodedInstruction& d = cur();
    if (tracing()) traceInstruction(ORI);
    setGprLo(d.rt, gprLo(d.rs) | d.imm);
    next();
}

void XORI() {
    const DecodedInstruction& d = cur();
    if (tracing()) traceInstruction(XORI);
    setGprLo(d.rt, gprLo(d.rs) ^ d.imm);
    next();
}

void LUI() {
    const DecodedInstruction& d = cur();
    if (tracing()) traceInstruction(LUI);
    // No shift happens here: the record has to hold the immediate already moved to bits 16-31. A
    // word of 0x80000000 is stored as 0xFFFFFFFF80000000.
    setGprLo(d.rt, signExtend32(lo32(d.imm)));
    next();
}

// Shifts by an immediate amount

void SLL() {
    const DecodedInstruction& d = cur();
    if (tracing()) traceInstruction(SLL);
    // No operand test is needed, as only the low word of rt matters. An amount of zero still
    // sign-extends that word into rd.
    setGprLo(d.rd, signExtend32(lo32(gprLo(d.rt)) << d.sa));
    next();
}

void SRL() {
    const DecodedInstruction& d = cur();
    if (tracing()) traceInstruction(SRL);
    const uint64_t rt = gprLo(d.rt);
    // Zeros enter from the left, so the extended result can be negative only when the amount is
    // zero.
    if (IsSignExtended(rt)) setGprLo(d.rd, signExtend32(lo32(rt) >> d.sa));
    next();
}

void SRA() {
    const DecodedInstruction& d = cur();
    if (tracing()) traceInstruction(SRA);
    const uint64_t rt = gprLo(d.rt);
    if (IsSignExtended(rt)) setGprLo(d.rd, shiftRightArith(rt, d.sa));
    next();
}

void SLLV() {
    const DecodedInstruction& d = cur();
    if (tracing()) traceInstruction(SLLV);
    // The mask keeps the amount within 0-31, as a shift by the word's width or more is undefined
    // in C++; an amount of 33 shifts by 1.
    setGprLo(d.rd, signExtend32(lo32(gprLo(d.rt)) << (gprLo(d.rs) & 31)));
    next();
}

void SRLV() {
    const DecodedInstruction& d = cur();
    if (tracing()) traceInstruction(SRLV);
    const uint64_t rt = gprLo(d.rt);
    if (IsSignExtended(rt)) setGprLo(d.rd, signExtend32(lo32(rt) >> (gprLo(d.rs) & 31)));
    next();
}

void SRAV() {
    const DecodedInstruction& d = cur();
    if (tracing()) traceInstruction(SRAV);
    const uint64_t rt = gprLo(d.rt);
    if (IsSignExtended(rt)) setGprLo(d.rd, shiftRightArith(rt, uint32_t(gprLo(d.rs) & 31)));
    next();
}

void DSLL() {
    const DecodedInstruction& d = cur();
    if (tracing()) traceInstruction(DSLL);
    setGprLo(d.rd, gprLo(d.rt) << d.sa);
    next();
}

void DSRL() {
    const DecodedInstruction& d = cur();
    if (tracing()) traceInstruction(DSRL);
    setGprLo(d.rd, gprLo(d.rt) >> d.sa);
    next();
}

void DSLL32() {
    const DecodedInstruction& d = cur();
    if (tracing()) traceInstruction(DSLL32);
    // Covers the amounts DSLL cannot encode in its five-bit field: sa = 4 shifts by 36, and sa =
    // 31 gives 63, the largest valid shift.
    setGprLo(d.rd, gprLo(d.rt) << (d.sa + 32));
    next();
}

void DSRL32() {
    const DecodedInstruction& d = cur();
    if (tracing()) traceInstruction(DSRL32);
    setGprLo(d.rd, gprLo(d.rt) >> (d.sa + 32));
    next();
}

void DSRA32() {
    const DecodedInstruction& d = cur();
    if (tracing()) traceInstruction(DSRA32);
    // The signed cast makes the shift copy bit 63 downwards, where DSRL32 brings in zeros.
    setGprLo(d.rd, uint64_t(int64_t(gprLo(d.rt)) >> (d.sa + 32)));
    next();
}

void DSRLV() {
    const DecodedInstruction& d = cur();
    if (tracing()) traceInstruction(DSRLV);
    // Six bits of rs count here, against five in the 32-bit SRLV, because the operand is 64 bits
    // wide.
    setGprLo(d.rd, gprLo(d.rt) >> (gprLo(d.rs) & 63));
    next();
}

void MOVZ() {
    const DecodedInstruction& d = cur();
    if (tracing()) traceInstruction(MOVZ);
    // All 64 bits of rt are tested, not just the low word. When the test fails rd keeps its old
    // value.
    if (gprLo(d.rt) == 0) setGprLo(d.rd, gprLo(d.rs));
    next();
}

void MOVN() {
    const DecodedInstruction& d = cur();
    if (tracing()) traceInstruction(MOVN);
    if (gprLo(d.rt) != 0) setGprLo(d.rd, gprLo(d.rs));
    next();
}

void MFHI() {
    const DecodedInstruction& d = cur();
    if (tracing()) traceInstruction(MFHI);
    // HI and LO sit in the same array as the general registers. Only bits 0-63 are read, so the
    // half that MULT1 writes is not seen here.
    setGprLo(d.rd, gprLo(GPR_HI));
    next();
}

void MFLO() {
    const DecodedInstruction& d = cur();
    if (tracing()) traceInstruction(MFLO);
    setGprLo(d.rd, gprLo(GPR_LO));
    next();
}

void MULT() {
    const DecodedInstruction& d = cur();
    if (tracing()) traceInstruction(MULT);
    const uint64_t rs = gprLo(d.rs), rt = gprLo(d.rt);
    if (IsSignExtended(rs) && IsSignExtended(rt)) {
        // Both factors are widened first, so the product cannot overflow: its magnitude is at most
        // 2^62.
        const uint64_t p = uint64_t(int64_t(int32_t(lo32(rs))) * int64_t(int32_t(lo32(rt))));
        // For -2 * 3 the product is -6: LO becomes 0xFFFFFFFFFFFFFFFA and HI all ones.
        MipsCpu.gpr[GPR_LO].lo = signExtend32(lo32(p));
        MipsCpu.gpr[GPR_HI].lo = signExtend32(uint32_t(p >> 32));
        // The low half also goes to rd; with rd = 0 setGprLo drops it and only HI and LO change.
        setGprLo(d.rd, MipsCpu.gpr[GPR_LO].lo);
    }
    next();
}

void MULTU() {
    const DecodedInstruction& d = cur();
    if (tracing()) traceInstruction(MULTU);
    const uint64_t rs = gprLo(d.rs), rt = gprLo(d.rt);
    if (IsSignExtended(rs) && IsSignExtended(rt)) {
        // Both halves are sign-extended like every other 32-bit result:
        // compiled 64-bit arithmetic relies on it for its carries.
        const uint64_t p = uint64_t(lo32(rs)) * uint64_t(lo32(rt));
        // For 0xFFFFFFFF * 2 the product is 0x1FFFFFFFE, so LO becomes 0xFFFFFFFFFFFFFFFE and HI
        // becomes 1.
        MipsCpu.gpr[GPR_LO].lo = signExtend32(lo32(p));
        MipsCpu.gpr[GPR_HI].lo = signExtend32(uint32_t(p >> 32));
        setGprLo(d.rd, MipsCpu.gpr[GPR_LO].lo);
    }
    next();
}

void MULT1() {
    const DecodedInstruction& d = cur();
    if (tracing()) traceInstruction(MULT1);
    // Takes the low words without the operand test of MULT, so the result is written whatever the
    // upper halves hold.
    const uint64_t p = uint64_t(int64_t(int32_t(lo32(gprLo(d.rs)))) * int64_t(int32_t(lo32(gprLo(d.rt)))));
    // The second multiply pipeline owns bits 64-127 of HI and LO, so a MULT
    // result in bits 0-63 survives.
    MipsCpu.gpr[GPR_LO].hi = signExtend32(lo32(p));
    MipsCpu.gpr[GPR_HI].hi = signExtend32(uint32_t(p >> 32));
    setGprLo(d.rd, signExtend32(lo32(p)));
    next();
}

void DIV() {
    const DecodedInstruction& d = cur();
    if (tracing()) traceInstruction(DIV);
    const uint64_t rs = gprLo(d.rs), rt = gprLo(d.rt);
    // A divisor whose low word is zero leaves HI and LO alone even when its
    // upper half is not zero, so the host never divides by zero.
    if (lo32(rt) != 0 && IsSignExtended(rs) && IsSignExtended(rt)) {
        const int32_t n = int32_t(lo32(rs)), m = int32_t(lo32(rt));
        int32_t q, r;
        // This one quotient, 2^31, does not fit in an int32_t; the host division would be
        // undefined and can trap, so it is kept away from n / m.
        if (n == INT32_MIN && m == -1) {
            q = INT32_MIN;  // the quotient wraps, as the processor leaves it
            r = 0;
        } else {
            // C++ division truncates towards zero and the remainder takes the sign of the
            // dividend: -7 / 2 gives q = -3 and r = -1.
            q = n / m;
            r = n % m;
        }
        MipsCpu.gpr[GPR_LO].lo = signExtend32(uint32_t(q));
        MipsCpu.gpr[GPR_HI].lo = signExtend32(uint32_t(r));
    }
    next();
}

void DIVU() {
    const DecodedInstruction& d = cur();
    if (tracing()) traceInstruction(DIVU);
    const uint64_t rs = gprLo(d.rs), rt = gprLo(d.rt);
    // The same guard as in DIV, but unsigned division has no overflowing case. The results are
    // still sign-extended: 0xFFFFFFFF / 1 leaves all ones in LO.
    if (lo32(rt) != 0 && IsSignExtended(rs) && IsSignExtended(rt)) {
        MipsCpu.gpr[GPR_LO].lo = signExtend32(lo32(rs) / lo32(rt));
        MipsCpu.gpr[GPR_HI].lo = signExtend32(lo32(rs) % lo32(rt));
    }
    next();
}

// The doubleword forms: no operand test and, as with ADD, no overflow trap.
void NOR() {
    const DecodedInstruction& d = cur();
    if (tracing()) traceInstruction(NOR);
    setGprLo(d.rd, ~(gprLo(d.rs) | gprLo(d.rt)));
    next();
}

void DADD() {
    const DecodedInstruction& d = cur();
    if (tracing()) traceInstruction(DADD);
    // Adding as unsigned values makes an overflow wrap modulo 2^64, the same result as DADDU.
    setGprLo(d.rd, gprLo(d.rs) + gprLo(d.rt));
    next();
}

void DSUB() {
    const DecodedInstruction& d = cur();
    if (tracing()) traceInstruction(DSUB);
    setGprLo(d.rd, gprLo(d.rs) - gprLo(d.rt));
    next();
}

void DADDI() {
    const DecodedInstruction& d = cur();
    if (tracing()) traceInstruction(DADDI);
    setGprLo(d.rt, gprLo(d.rs) + d.imm);
    next();
}

void DSRA() {
    const DecodedInstruction& d = cur();
    if (tracing()) traceInstruction(DSRA);
    // Reaches amounts 0-31 and keeps the sign; DSRA32 takes over from 32.
    setGprLo(d.rd, uint64_t(int64_t(gprLo(d.rt)) >> d.sa));
    next();
}

void DSLLV() {
    const DecodedInstruction& d = cur();
    if (tracing()) traceInstruction(DSLLV);
    setGprLo(d.rd, gprLo(d.rt) << (gprLo(d.rs) & 63));
    next();
}

void DSRAV() {
    const DecodedInstruction& d = cur();
    if (tracing()) traceInstruction(DSRAV);
    // The amount is masked to 0-63 to stay defined on the host, and the sign bit fills the vacated
    // places.
    setGprLo(d.rd, uint64_t(int64_t(gprLo(d.rt)) >> (gprLo(d.rs) & 63)));
    next();
}

void MTHI() {
    const DecodedInstruction& d = cur();
    if (tracing()) traceInstruction(MTHI);
    // Only bits 0-63 change, so a MULT1 result in the upper half of HI survives. MTLO treats LO
    // the same way.
    MipsCpu.gpr[GPR_HI].lo = gprLo(d.rs);
    next();
}

void MTLO() {
    const DecodedInstruction& d = cur();
    if (tracing()) traceInstruction(MTLO);
    MipsCpu.gpr[GPR_LO].lo = gprLo(d.rs);
    next();
}
