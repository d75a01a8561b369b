/* A small bytecode interpreter: a stack machine dispatched by a dense
   switch (a jump table), running a program that adds up the lengths of
   the Collatz sequences of 1 .. limit-1. */
/* One pass is some 600 000 instructions. */
#define BENCH_DEFAULT_ITERATIONS 1
#include "bench_program.h"

enum {
    OP_PUSH, OP_LOAD, OP_STORE, OP_ADD, OP_SUB, OP_MUL, OP_AND, OP_SHR,
    OP_DUP, OP_DROP, OP_SWAP, OP_JMP, OP_JZ, OP_JNZ, OP_LT, OP_EQ,
    OP_INC, OP_ODD, OP_NOP, OP_HALT
};

/* Variables: 0 i, 1 n, 2 limit, 3 steps. Jump targets are word indexes. */
static const int32_t program[] = {
    OP_PUSH, 1, OP_STORE, 0,                          /*  0: i = 1 */
    OP_LOAD, 0, OP_LOAD, 2, OP_LT, OP_JZ, 56,         /*  4: while i < limit */
    OP_LOAD, 0, OP_STORE, 1,                          /* 11: n = i */
    OP_LOAD, 1, OP_PUSH, 1, OP_EQ, OP_JNZ, 49,        /* 15: while n != 1 */
    OP_LOAD, 1, OP_ODD, OP_JZ, 35,                    /* 22: odd: */
    OP_LOAD, 1, OP_PUSH, 3, OP_MUL, OP_INC, OP_JMP, 40, /* 27: 3n + 1 */
    OP_LOAD, 1, OP_PUSH, 1, OP_SHR,                   /* 35: even: n >> 1 */
    OP_STORE, 1,                                      /* 40: n = it */
    OP_LOAD, 3, OP_INC, OP_STORE, 3,                  /* 42: steps++ */
    OP_JMP, 15,                                       /* 47 */
    OP_LOAD, 0, OP_INC, OP_STORE, 0, OP_JMP, 4,       /* 49: i++ */
    OP_LOAD, 3, OP_DUP, OP_PUSH, 255, OP_AND, OP_SWAP, OP_DROP, /* 56 */
    OP_LOAD, 3, OP_ADD, OP_NOP, OP_HALT,              /* 65: steps + (steps & 255) */
};

static int32_t vars[4];
static int32_t stack[16];

static NOINLINE int32_t interpret(const int32_t* code) {
    uint32_t pc = 0, sp = 0;
    int32_t a, b;
    for (;;) {
        switch (code[pc++]) {
        case OP_PUSH: stack[sp++] = code[pc++]; break;
        case OP_LOAD: stack[sp++] = vars[code[pc++]]; break;
        case OP_STORE: vars[code[pc++]] = stack[--sp]; break;
        case OP_ADD: b = stack[--sp]; a = stack[--sp]; stack[sp++] = a + b; break;
        case OP_SUB: b = stack[--sp]; a = stack[--sp]; stack[sp++] = a - b; break;
        case OP_MUL: b = stack[--sp]; a = stack[--sp]; stack[sp++] = a * b; break;
        case OP_AND: b = stack[--sp]; a = stack[--sp]; stack[sp++] = a & b; break;
        case OP_SHR: b = stack[--sp]; a = stack[--sp]; stack[sp++] = (int32_t)((uint32_t)a >> b); break;
        case OP_DUP: a = stack[sp - 1]; stack[sp++] = a; break;
        case OP_DROP: --sp; break;
        case OP_SWAP: a = stack[sp - 1]; stack[sp - 1] = stack[sp - 2]; stack[sp - 2] = a; break;
        case OP_JMP: pc = (uint32_t)code[pc]; break;
        case OP_JZ: a = stack[--sp]; pc = a == 0 ? (uint32_t)code[pc] : pc + 1; break;
        case OP_JNZ: a = stack[--sp]; pc = a != 0 ? (uint32_t)code[pc] : pc + 1; break;
        case OP_LT: b = stack[--sp]; a = stack[--sp]; stack[sp++] = a < b; break;
        case OP_EQ: b = stack[--sp]; a = stack[--sp]; stack[sp++] = a == b; break;
        case OP_INC: stack[sp - 1] += 1; break;
        case OP_ODD: stack[sp - 1] &= 1; break;
        case OP_NOP: break;
        case OP_HALT: return stack[sp - 1];
        default: return -1;
        }
    }
}

static uint32_t run(uint32_t seed) {
    vars[0] = vars[1] = vars[3] = 0;
    vars[2] = (int32_t)seed;
    return (uint32_t)interpret(program);
}

BENCH_MAIN(60, 0x0000063c)
