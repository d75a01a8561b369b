/* Control flow: jump tables and branch trees from switches, loops ending on
   every kind of comparison, calls through pointers, recursion, a sort with a
   comparison callback and a small bytecode machine. */
#include "guest.h"

/* Runs fixed integer inputs through one control-flow construct after another and records the
   outcomes as 64-bit entries in `results`. main drives the sequence and hands values to put, which
   appends them at the shared cursor `count` and drops them once the array is full. An entry's
   position depends on call order alone, so inserting or moving a put shifts the entries behind it.
   The ascending sort has to come before the binary search, which relies on it. */
uint64_t results[128];
static uint32_t count;

static void put(uint64_t v) {
    if (count < sizeof results / sizeof results[0]) results[count++] = v;
}

/* The values include the seven case labels of sparse. Their order matters to the pointer loop at
   the end of main: its signed running sum is -2 when it reaches 0x7FFFFFFF, so it does not
   overflow. */
int32_t values[16] = {5, -3, 0, 17, -42, 8, 8, -1, 1000, -1000, 3, 2, 1, 0x7FFFFFFF, -0x7FFFFFFF, 64};
int64_t wide[6] = {-1, 0, 1, 0x100000000ll, -0x100000000ll, 0x7FFFFFFFFFFFFFFFll};

typedef uint32_t (*Op)(uint32_t, uint32_t);

static uint32_t op_add(uint32_t a, uint32_t b) { return a + b; }
static uint32_t op_sub(uint32_t a, uint32_t b) { return a - b; }
static uint32_t op_mul(uint32_t a, uint32_t b) { return a * b; }
static uint32_t op_xor(uint32_t a, uint32_t b) { return a ^ b; }
/* Compares as signed but returns the bits unchanged: op_min(7, 0xFFFFFFFD) yields 0xFFFFFFFD,
   which is -3. */
static uint32_t op_min(uint32_t a, uint32_t b) { return (int32_t)a < (int32_t)b ? a : b; }

Op ops[5] = {op_add, op_sub, op_mul, op_xor, op_min};

/* a dense switch: the compiler makes a jump table of it */
static uint32_t dense(uint32_t k, uint32_t x) {
    switch (k) {
    case 0: return x + 1;
    case 1: return x * 3;
    case 2: return x ^ 0xFFu;
    case 3: return x >> 2;
    case 4: return x << 3;
    case 5: return x - 77;
    case 6: return x | 0x100u;
    case 7: return x & 0xF0F0u;
    case 8: return x + x;
    case 9: return 12345;
    default: return x;
    }
}

/* a sparse one becomes a tree of comparisons */
static uint32_t sparse(int32_t k) {
    switch (k) {
    case -1000: return 1;
    case -42: return 2;
    case -1: return 3;
    case 0: return 4;
    case 17: return 5;
    case 1000: return 6;
    case 0x7FFFFFFF: return 7;
    default: return 0;
    }
}

static uint32_t fib(uint32_t n) { return n < 2 ? n : fib(n - 1) + fib(n - 2); }

static uint32_t ackermann(uint32_t m, uint32_t n) {
    if (m == 0) return n + 1;
    if (n == 0) return ackermann(m - 1, 1);
    return ackermann(m - 1, ackermann(m, n - 1));
}

static int is_odd(uint32_t n);
static int is_even(uint32_t n) { return n == 0 ? 1 : is_odd(n - 1); }
static int is_odd(uint32_t n) { return n == 0 ? 0 : is_even(n - 1); }

typedef int (*Compare)(const int32_t*, const int32_t*);
/* Compares instead of subtracting, because 0x7FFFFFFF minus -0x7FFFFFFF would overflow an int. */
static int ascending(const int32_t* a, const int32_t* b) { return *a < *b ? -1 : *a > *b; }
static int descending(const int32_t* a, const int32_t* b) { return *b < *a ? -1 : *b > *a; }

static void insertion_sort(int32_t* v, int32_t n, Compare cmp) {
    int32_t i, j;
    for (i = 1; i < n; i++) {
        int32_t x = v[i];
        /* x holds a copy because the shifting overwrites v[i]. The strict > 0 keeps equal elements
           in their order, and j must be signed since it reaches -1 when x belongs at the front. */
        for (j = i - 1; j >= 0 && cmp(&v[j], &x) > 0; j--) v[j + 1] = v[j];
        v[j + 1] = x;
    }
}

/* v must be in ascending order. With n = 0, hi starts at -1 and the result is -1. */
static int32_t binary_search(const int32_t* v, int32_t n, int32_t key) {
    int32_t lo = 0, hi = n - 1;
    while (lo <= hi) {
        int32_t mid = lo + (hi - lo) / 2;
        if (v[mid] == key) return mid;
        if (v[mid] < key)
            lo = mid + 1;
        else
            hi = mid - 1;
    }
    return -1;
}

/* a stack machine: push, arithmetic, conditional jumps, halt */
enum { PUSH, ADD, SUB, MUL, DUP, SWAP, JNZ, DEC, HALT };
/* Offset 4, the first SWAP, is the loop head JNZ returns to. Each of the ten rounds turns acc into
   3 * acc + 1 and lowers n by one, so acc runs 1, 4, 13 and ends at 88573. */
uint8_t program[] = {PUSH, 1, PUSH, 10, /* acc, n */
                     SWAP, PUSH, 3, MUL, PUSH, 1, ADD, SWAP, DEC, DUP, JNZ, 4, HALT};

/* The code must keep the stack between 0 and 16 entries, since sp is not checked. An opcode
   without a case, HALT among them, ends the run. For `program`, two pushes, ten rounds of 9 steps
   and HALT make 93 steps, so the result is 88573093. */
static uint32_t run_machine(const uint8_t* code) {
    uint32_t stack[16];
    int32_t sp = 0;
    uint32_t pc = 0, steps = 0;
    for (;;) {
        uint8_t op = code[pc++];
        steps++;
        switch (op) {
        case PUSH: stack[sp++] = code[pc++]; break;
        case ADD: sp--; stack[sp - 1] += stack[sp]; break;
        case SUB: sp--; stack[sp - 1] -= stack[sp]; break;
        case MUL: sp--; stack[sp - 1] *= stack[sp]; break;
        case DUP: stack[sp] = stack[sp - 1]; sp++; break;
        case SWAP: { uint32_t t = stack[sp - 1]; stack[sp - 1] = stack[sp - 2]; stack[sp - 2] = t; } break;
        case JNZ: sp--; if (stack[sp] != 0) pc = code[pc]; else pc++; break;
        case DEC: stack[sp - 1]--; break;
        default: return stack[0] * 1000u + steps;
        }
    }
}

int main(void) {
    uint32_t i, j;
    int32_t sorted[16];

    for (i = 0; i < 12; i++) {
        uint32_t h = 0;
        for (j = 0; j < 16; j++) h = h * 33 + dense((i + j) % 12, (uint32_t)values[j]);
        put(h);
    }
    /* Adding 1 as unsigned lets 0x7FFFFFFF wrap without signed overflow. For -1 the two lookups
       give 3 and 4, stored as 0x403. */
    for (i = 0; i < 16; i++) put(sparse(values[i]) | (uint64_t)sparse((int32_t)((uint32_t)values[i] + 1u)) << 8);

    /* each sign test the compiler branches on */
    for (i = 0; i < 16; i++) {
        int32_t v = values[i];
        uint32_t m = 0;
        if (v < 0) m |= 1;
        if (v >= 0) m |= 2;
        if (v <= 0) m |= 4;
        if (v > 0) m |= 8;
        if (v == 8) m |= 16;
        if (v != values[(i + 1) % 16]) m |= 32;
        if ((uint32_t)v > 100u) m |= 64;
        m |= (uint32_t)(v > 3 ? 128 : 0);
        put(m);
    }
    for (i = 0; i < 6; i++) {
        uint32_t m = 0;
        for (j = 0; j < 6; j++) {
            /* Each j appends two bits, the signed comparison above the unsigned one. The row for
               -1 comes out as 0x2A2: it is below 0 as signed, but never below anything as
               unsigned. */
            m = m << 2 | (uint32_t)(wide[i] < wide[j]) << 1 | (uint32_t)((uint64_t)wide[i] < (uint64_t)wide[j]);
        }
        put(m | (uint64_t)(wide[i] > 0) << 40 | (uint64_t)(wide[i] < 0) << 41 | (uint64_t)(wide[i] == 0) << 42);
    }

    /* calls through pointers */
    for (i = 0; i < 5; i++) {
        uint32_t acc = 7;
        for (j = 0; j < 16; j++) acc = ops[(i + j) % 5](acc, (uint32_t)values[j]);
        put(acc);
    }

    put(fib(18));
    put(ackermann(2, 3) | (uint64_t)ackermann(3, 3) << 32);
    put((uint32_t)is_even(77) | (uint32_t)is_odd(77) << 1 | (uint32_t)is_even(100) << 2);

    memcpy(sorted, values, sizeof sorted);
    insertion_sort(sorted, 16, ascending);
    for (i = 0; i < 16; i++) put((uint32_t)sorted[i]);
    /* 17 is found at index 12 and 4 is absent, so the upper half holds -1 as 0xFFFFFFFF. */
    put((uint32_t)binary_search(sorted, 16, 17) | (uint64_t)(uint32_t)binary_search(sorted, 16, 4) << 32);
    insertion_sort(sorted, 16, descending);
    put((uint32_t)sorted[0] | (uint64_t)(uint32_t)sorted[15] << 32);

    put(run_machine(program));

    /* a counted loop that ends on a down-counter reaching zero, and one on a
       pointer reaching its end */
    {
        uint32_t n = 1000, a = 1, b = 0;
        do {
            uint32_t t = a + b;
            b = a;
            a = t;
        } while (--n);
        put(a);
        const int32_t* p = values;
        int32_t s = 0;
        while (p != values + 16) s += *p++;
        put((uint32_t)s);
    }

    put(count);
    return 0;
}
