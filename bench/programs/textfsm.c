/* A state machine over text: a scanner that sorts the tokens of a buffer
   into integers, decimals, hexadecimal numbers, words and errors, one
   character at a time. */
#include "bench_program.h"

/* Joins sample tokens picked by the seed into one text, then scans it a character at a time and
   hashes the final state and length of each token. next depends only on its state and character;
   scan keeps the state, resets it at a space, comma or end, and counts the state a token finished
   in. S_BAD has no way out before a separator, so one wrong character spoils the whole token. */
enum state { S_START, S_INT, S_DOT, S_FRAC, S_ZERO, S_HEX, S_WORD, S_BAD };

static char input[640];
static uint32_t counts[8];

static const char* const pieces[] = {
    "12 ", "3.25 ", "0x1F ", "abc ", "7a ", "0.5 ", "1.2.3 ", "x9 ", "0 ", "0xZ ", "-4 ", "total, "};

static NOINLINE void make_input(uint32_t seed) {
    uint32_t at = 0, x = seed;
    /* The longest piece has 7 characters, so at ends by 638 and the terminator still fits. */
    while (at < sizeof input - 8) {
        const char* p = pieces[(x >> 8) % 12];
        x = x * 1103515245u + 12345u;
        while (*p) input[at++] = *p++;
    }
    input[at] = 0;
}

static int is_digit(char c) { return c >= '0' && c <= '9'; }
static int is_alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
static int is_hex(char c) { return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

static NOINLINE enum state next(enum state s, char c) {
    switch (s) {
    case S_START:
        if (c == '0') return S_ZERO;
        if (is_digit(c)) return S_INT;
        if (is_alpha(c)) return S_WORD;
        return S_BAD;
    case S_ZERO:
        if (c == 'x') return S_HEX;
        if (c == '.') return S_DOT;
        return is_digit(c) ? S_INT : S_BAD;
    case S_INT:
        if (c == '.') return S_DOT;
        return is_digit(c) ? S_INT : S_BAD;
    /* A dot needs a digit after it: 1.2.3 goes through S_INT, S_DOT and S_FRAC, then S_BAD at the
       second dot. */
    case S_DOT: return is_digit(c) ? S_FRAC : S_BAD;
    case S_FRAC: return is_digit(c) ? S_FRAC : S_BAD;
    case S_HEX: return is_hex(c) ? S_HEX : S_BAD;
    case S_WORD: return is_alpha(c) || is_digit(c) ? S_WORD : S_BAD;
    default: return S_BAD;
    }
}

static NOINLINE uint32_t scan(const char* p) {
    enum state s = S_START;
    uint32_t i, h = 0, len = 0;
    for (i = 0; i < 8; i++) counts[i] = 0;
    for (;; p++) {
        const char c = *p;
        if (c == ' ' || c == ',' || c == 0) {
            /* len is 0 at the space after "total,", which is no token. A lone 0 is counted as an
               integer, though the hash below still uses S_ZERO. */
            if (len) counts[s == S_ZERO ? S_INT : s]++;
            h = h * 31u + (uint32_t)s * 8u + len;
            s = S_START;
            len = 0;
            if (!c) break;
            continue;
        }
        s = next(s, c);
        len++;
    }
    for (i = 0; i < 8; i++) h = h * 131u + counts[i];
    return h;
}

static uint32_t run(uint32_t seed) {
    make_input(seed);
    return scan(input);
}

BENCH_MAIN(2024, 0x4c1d7bb5)
