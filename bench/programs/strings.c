/* String and memory routines: length, copy, compare, search, reversal,
   number conversion both ways, and the runtime's block copies and fills. */
#include "bench_program.h"

/* Builds a text of words and decimal numbers, searches it, then copies it to a second buffer to be
   reversed, compared, reversed back and finally overwritten in part. The results go into one hash,
   as do all 512 bytes of that buffer. The copy replaces the whole buffer, so a pass does not see
   what the previous one left there. */
static char text[512];
static char work[512];

static NOINLINE uint32_t str_len(const char* s) {
    const char* p = s;
    while (*p) p++;
    return (uint32_t)(p - s);
}

static NOINLINE char* str_cpy(char* d, const char* s) {
    char* r = d;
    while ((*d++ = *s++) != 0) {}
    return r;
}

static NOINLINE int str_cmp(const char* a, const char* b) {
    while (*a && *a == *b) a++, b++;
    return (int)(uint8_t)*a - (int)(uint8_t)*b;
}

static NOINLINE const char* str_chr(const char* s, char c) {
    for (; *s; s++)
        if (*s == c) return s;
    return 0;
}

static NOINLINE const char* str_str(const char* hay, const char* needle) {
    const uint32_t n = str_len(needle);
    for (; *hay; hay++)
        if (*hay == *needle && memcmp(hay, needle, n) == 0) return hay;
    return 0;
}

static NOINLINE void str_rev(char* s) {
    char* e = s + str_len(s);
    while (s < --e) {
        const char t = *s;
        *s++ = *e;
        *e = t;
    }
}

static NOINLINE uint32_t to_dec(char* out, uint32_t v) {
    char tmp[12];
    uint32_t n = 0, i;
    /* The body runs once even for 0, giving "0"; digits come out lowest first, so 305 is held as
       503 until the copy. */
    do {
        tmp[n++] = (char)('0' + v % 10);
        v /= 10;
    } while (v);
    for (i = 0; i < n; i++) out[i] = tmp[n - 1 - i];
    out[n] = 0;
    return n;
}

static NOINLINE uint32_t from_dec(const char* s) {
    uint32_t v = 0;
    while (*s >= '0' && *s <= '9') v = v * 10 + (uint32_t)(*s++ - '0');
    return v;
}

static uint32_t run(uint32_t seed) {
    uint32_t i, at = 0, h = 0, x = seed;
    static const char* const words[] = {"alpha ", "beta ", "gamma ", "delta ", "epsilon ", "zeta "};
    text[0] = 0;
    /* A turn adds at most 8 + 4 + 1 characters, so at ends no higher than 412. */
    while (at < 400) {
        const char* w = words[x % 6];
        x = x * 69069u + 1u;
        str_cpy(text + at, w);
        at += str_len(w);
        at += to_dec(text + at, x >> 20);
        text[at++] = ' ';
        text[at] = 0;
    }
    h = str_len(text);
    for (i = 0; i < 8; i++) {
        const char* p = str_str(text, words[i % 6]);
        h = h * 31u + (p ? (uint32_t)(p - text) : 999u);
        p = str_chr(text + i * 40, (char)('0' + i));
        h = h * 31u + (p ? from_dec(p) : 7u);
    }
    memcpy(work, text, sizeof text);
    str_rev(work);
    h ^= (uint32_t)str_cmp(work, text) * 2654435761u;
    str_rev(work);
    h += str_cmp(work, text) == 0;
    memset(work + 100, 'x', 200);
    /* Source and target overlap by 295 bytes, which memcpy does not allow. */
    memmove(work + 10, work + 5, 300);
    for (i = 0; i < sizeof work; i++) h = h * 33u + (uint8_t)work[i];
    return h;
}

BENCH_MAIN(5, 0xc0a0bc51)
