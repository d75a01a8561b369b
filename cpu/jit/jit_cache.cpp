// The code cache: one block of memory holding the entry and exit routines and
// then the blocks, one after the other, mapped twice: a view the emitter
// writes, never executable, and a view the host runs, never writable. Code is
// emitted and patched in the first and runs from the second, so that neither
// building nor linking a block changes a page's protection.
#include <sys/mman.h>
#include <cstdio>
#include "cpu/jit/jit.h"
#include "cpu/jit/jit_internal.h"
#include "memory/code_watch.h"
#include "memory/r5900_memory.h"

namespace jit {

Runtime rt;
int32_t rtDistance = 0;
int32_t watchDistance = 0;
void (*cacheEnterRoutine)(const uint8_t*, uint64_t) = nullptr;

namespace {

uint8_t* base = nullptr;       // the written view
uint8_t* execBase = nullptr;   // the view that runs
uint8_t* blocksStart = nullptr;
uint8_t* cursor = nullptr;
bool failed = false;
uint32_t blockBytesLimit = 0;   // 0: up to the end of the mapping
const uint8_t* exitRoutine = nullptr;

// Maps the same JIT_CACHE_SIZE bytes twice; false (nothing left mapped) when
// the host refuses. Shared anonymous memory, its second view made by mremap:
// perf takes such memory for a JIT's (it reads "/dev/zero"), so that the
// perf map names the blocks in it, which it would not do for a named file.
bool mapViews() {
    void* w = mmap(nullptr, JIT_CACHE_SIZE, PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
    if (w == MAP_FAILED) {
        std::perror("jit: mmap");
        return false;
    }
    void* x = mremap(w, 0, JIT_CACHE_SIZE, MREMAP_MAYMOVE);
    if (x == MAP_FAILED || mprotect(x, JIT_CACHE_SIZE, PROT_READ | PROT_EXEC) != 0) {
        std::perror("jit: mremap");
        if (x != MAP_FAILED) munmap(x, JIT_CACHE_SIZE);
        munmap(w, JIT_CACHE_SIZE);
        return false;
    }
    base = static_cast<uint8_t*>(w);
    execBase = static_cast<uint8_t*>(x);
    return true;
}

// enter(entry, steps): saves the callee-saved registers the blocks use, loads
// their fixed values and jumps to the block. The exit routine stores the
// steps left and the instruction count and returns to enter's caller.
bool emitRoutines() {
    using namespace Xbyak::util;
    Xbyak::CodeGenerator g(4096, base);
    cacheEnterRoutine = reinterpret_cast<void (*)(const uint8_t*, uint64_t)>(execBase + (g.getCurr() - base));
    g.push(rbx);
    g.push(rbp);
    g.push(r12);
    g.push(r13);
    g.push(r14);
    g.push(r15);
    g.sub(rsp, 8);   // six pushes and the return address: realign for calls
    g.mov(rbx, reinterpret_cast<uintptr_t>(&MipsCpu));
    g.mov(r12, rsi);
    g.mov(rax, reinterpret_cast<uintptr_t>(&MipsMemory));
    g.mov(r13, qword[rax]);
    g.jmp(rdi);
    g.align(16);
    exitRoutine = g.getCurr();
    g.mov(qword[rtAt(offsetof(Runtime, stepsLeft))], r12);
    g.add(rsp, 8);
    g.pop(r15);
    g.pop(r14);
    g.pop(r13);
    g.pop(r12);
    g.pop(rbp);
    g.pop(rbx);
    g.ret();
    g.align(64);
    if (Xbyak::GetError()) return false;
    blocksStart = const_cast<uint8_t*>(g.getCurr());
    return true;
}

// The distance of a record from the CPU record, or false when it is too far
// for a 32-bit displacement.
bool distanceFromCpu(const void* p, int32_t& out) {
    const intptr_t d = reinterpret_cast<intptr_t>(p) - reinterpret_cast<intptr_t>(&MipsCpu);
    if (d < -(intptr_t(1) << 30) || d > (intptr_t(1) << 30)) return false;
    out = int32_t(d);
    return true;
}

}  // namespace

bool cacheReady() {
    if (base) return true;
    if (failed) return false;
    if (!distanceFromCpu(&rt, rtDistance) || !distanceFromCpu(&MipsCodeWatch[0], watchDistance)) {
        std::fprintf(stderr, "jit: the runtime records lie too far apart; the interpreter runs everything\n");
        failed = true;
        return false;
    }
    if (!mapViews()) {
        failed = true;
        return false;
    }
    if (!emitRoutines()) {
        munmap(base, JIT_CACHE_SIZE);
        munmap(execBase, JIT_CACHE_SIZE);
        base = execBase = nullptr;
        failed = true;
        return false;
    }
    cursor = blocksStart;
    return true;
}

uint8_t* cacheCursor() { return cursor; }
size_t cacheFree() {
    const uint8_t* end = base + JIT_CACHE_SIZE;
    if (blockBytesLimit != 0 && blocksStart + blockBytesLimit < end) end = blocksStart + blockBytesLimit;
    return cursor < end ? size_t(end - cursor) : 0;
}

void cacheLimit(uint32_t bytes) { blockBytesLimit = bytes; }
void cacheAdvance(uint8_t* newCursor) { cursor = newCursor; }
void cacheDropBlocks() { cursor = blocksStart; }
const uint8_t* cacheExitRoutine() { return exitRoutine; }
const uint8_t* cacheRunAddress(const uint8_t* emitted) { return execBase + (emitted - base); }

}  // namespace jit
