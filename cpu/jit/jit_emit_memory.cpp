// Loads and stores of plain main RAM as host code. Any other address takes
// the slow path, where the instruction's executor does the whole access
// through the memory dispatchers. A store into a watched page reports
// itself, so that translations of the words it changed are dropped.
#include "cpu/jit/jit_internal.h"
#include "cpu/executors.h"
#include "memory/code_watch.h"
#include "memory/r5900_memory.h"

namespace jit {

using namespace Xbyak::util;

namespace {

constexpr auto NEAR = Xbyak::CodeGenerator::T_NEAR;

// eax = the effective address; jumps to `slow` unless it is plain main RAM
// (MipsIsPlainRam), and leaves the main RAM offset in rax. With x the
// address without bit 31, (a - 0x100000) & 0x7FFFFFFF is x - 0x100000 taken
// modulo 2^31, below 0x1F00000 exactly when x lies in 0x100000-0x1FFFFFF.
void effectiveAddress(Ctx& c, const DecodedInstruction& d, Xbyak::Label& slow) {
    auto& g = c.g;
    readGpr32(c, eax, d.base);
    if (d.disp != 0) g.add(eax, uint32_t(int32_t(d.disp)));
    g.lea(ecx, g.ptr[rax - 0x00100000]);
    g.and_(ecx, 0x7FFFFFFFu);
    g.cmp(ecx, 0x01F00000u);
    g.jae(slow, NEAR);
    g.and_(eax, MAIN_RAM_SIZE - 1);
}

enum class Ext : uint8_t { Sign, Zero };

template <uint32_t Bytes, Ext E>
bool load(Ctx& c, const Insn& in, const Where& w) {
    const DecodedInstruction& d = *in.d;
    auto& g = c.g;
    Xbyak::Label& slow = c.label();
    Xbyak::Label& join = c.label();
    effectiveAddress(c, d, slow);
    const Xbyak::RegExp at = r13 + rax;
    switch (Bytes) {
    case 1: if (E == Ext::Sign) g.movsx(rax, g.byte[at]); else g.movzx(eax, g.byte[at]); break;
    case 2: if (E == Ext::Sign) g.movsx(rax, g.word[at]); else g.movzx(eax, g.word[at]); break;
    case 4: if (E == Ext::Sign) g.movsxd(rax, g.dword[at]); else g.mov(eax, g.dword[at]); break;
    default: g.mov(rax, g.qword[at]); break;
    }
    if (d.rt != 0) g.mov(gpr(c, d.rt), rax);
    g.L(join);
    const int32_t holds = d.rt != 0 ? int32_t(d.rt) : -1;
    emitSlowPath(c, in, w, slow, join, holds);
    raxNowHolds(c, holds);
    // Past the join the load was served (a refused one pauses and leaves), so
    // a word or narrower value is extended into a uniform upper word.
    if (d.rt != 0) setKnown(c, d.rt, Bytes < 8);
    return true;
}

// The page byte of the first stored byte tells whether the store may touch
// translated words (see memory/code_watch.h).
void noteStore(uint32_t offset, uint32_t length) {
    if (MipsCodeWritten) MipsCodeWritten(offset, length);
}

template <uint32_t Bytes>
bool storeValue(Ctx& c, const Insn& in, const Where& w) {
    const DecodedInstruction& d = *in.d;
    auto& g = c.g;
    Xbyak::Label& slow = c.label();
    Xbyak::Label& join = c.label();
    Xbyak::Label& watched = c.label();
    readGpr(c, rdx, d.rt);   // before rax takes the address
    effectiveAddress(c, d, slow);
    const Xbyak::RegExp at = r13 + rax;
    switch (Bytes) {
    case 1: g.mov(g.byte[at], dl); break;
    case 2: g.mov(g.word[at], dx); break;
    case 4: g.mov(g.dword[at], edx); break;
    default: g.mov(g.qword[at], rdx); break;
    }
    g.mov(ecx, eax);
    g.shr(ecx, CODE_WATCH_PAGE_BITS);
    g.cmp(g.byte[r14 + rcx], 0);
    g.jne(watched, NEAR);
    g.L(join);
    emitSlowPath(c, in, w, slow, join, -1);
    // The store is done; only the translations need news of it. The path
    // state is the one after this instruction, which completed.
    PathState after = c.path;
    after.instrs += 1;
    const Insn insn = in;
    c.cold.push_back([&c, &watched, &join, w, after, insn] {
        c.g.L(watched);
        c.g.mov(edi, eax);
        c.g.mov(esi, Bytes);
        c.g.mov(rax, reinterpret_cast<uintptr_t>(&noteStore));
        c.g.call(rax);
        Xbyak::Label& broke = c.label();
        c.g.cmp(c.g.byte[rbp + int32_t(offsetof(Runtime, breakRequested))], 0);
        c.g.jne(broke, NEAR);
        c.g.jmp(join, NEAR);
        c.g.L(broke);
        emitLastExecuted(c, insn);
        if (w.takenSlot) emitSetPcToTarget(c, w);
        else {
            c.g.mov(rax, w.nextPc);
            c.g.mov(c.g.qword[rbx + OFF_PC], rax);
        }
        emitExitOther(c, after, EXIT_OTHER);
    });
    return true;
}

struct MemRow {
    Executor exec;
    EmitFn emit;
};

const MemRow kMemory[] = {
    {LB, load<1, Ext::Sign>},  {LBU, load<1, Ext::Zero>}, {LH, load<2, Ext::Sign>},
    {LHU, load<2, Ext::Zero>}, {LW, load<4, Ext::Sign>},  {LWU, load<4, Ext::Zero>},
    {LD, load<8, Ext::Zero>},  {SB, storeValue<1>},       {SH, storeValue<2>},
    {SW, storeValue<4>},       {SD, storeValue<8>},
};

}  // namespace

EmitFn memoryEmitter(Executor e) {
    for (const MemRow& r : kMemory)
        if (r.exec == e) return r.emit;
    return nullptr;
}

}  // namespace jit
