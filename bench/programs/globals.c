/* A state machine kept in global variables: a frame decoder fed one byte
   at a time, whose state, counters and flags are all globals that each
   call loads and stores, as code generated from a state chart often is. */
#include "bench_program.h"

/* Builds a byte stream of framed messages and decodes it with a state machine that takes one byte
   per call. A frame is 0xA5, 0x5A, a kind, a length, the escaped body and a one-byte sum.
   make_stream must run first; then the counters and the state are cleared, which puts the decoder
   back at its first state, and the bytes are fed in order. A matching sum hands the body to
   frame_done, and the counters are mixed into the result. */
enum { W_SYNC1, W_SYNC2, W_KIND, W_LEN, W_BODY, W_SUM };

uint32_t g_state, g_kind, g_len, g_got, g_sum, g_frames, g_bad, g_bytes, g_resyncs;
uint32_t g_kinds[4], g_last_kind, g_longest, g_escape, g_flags, g_total;
uint8_t g_body[32];

static NOINLINE void frame_done(void) {
    uint32_t i;
    g_frames++;
    g_kinds[g_kind & 3]++;
    if (g_len > g_longest) g_longest = g_len;
    for (i = 0; i < g_len; i++) g_total += g_body[i] ^ g_kind;
    g_last_kind = g_kind;
    g_flags |= 1u << (g_kind & 7);
}

static NOINLINE void feed(uint8_t c) {
    g_bytes++;
    switch (g_state) {
    case W_SYNC1:
        if (c == 0xA5) g_state = W_SYNC2;
        else g_resyncs++;
        break;
    case W_SYNC2:
        g_state = c == 0x5A ? W_KIND : W_SYNC1;
        break;
    case W_KIND:
        g_kind = c;
        g_sum = c;
        g_state = W_LEN;
        break;
    case W_LEN:
        /* The mask holds the length to 31, within g_body's 32 bytes; the sum still takes the whole
           byte. */
        g_len = c & 31;
        g_got = 0;
        g_sum += c;
        /* An empty body must skip W_BODY, which tests for the end only after storing a byte. */
        g_state = g_len ? W_BODY : W_SUM;
        break;
    case W_BODY:
        /* The escape byte is neither stored, counted nor summed: 0x7D, 0x5D arrives as the one
           body byte 0x7D. */
        if (c == 0x7D && !g_escape) {
            g_escape = 1;
            break;
        }
        if (g_escape) {
            c ^= 0x20;
            g_escape = 0;
        }
        g_body[g_got++] = c;
        g_sum += c;
        if (g_got == g_len) g_state = W_SUM;
        break;
    default:
        if ((uint8_t)g_sum == c) frame_done();
        else g_bad++;
        g_state = W_SYNC1;
        break;
    }
}

static uint8_t stream[600];

static NOINLINE uint32_t make_stream(uint32_t seed) {
    uint32_t n = 0, x = seed;
    /* A turn writes at most 1 + 4 + 2 * 15 + 1 = 36 bytes, within the 40 kept free. */
    while (n < sizeof stream - 40) {
        uint32_t len = (x >> 9) & 15, sum, i;
        x = x * 1103515245u + 12345u;
        if ((x >> 28) == 3) stream[n++] = (uint8_t)x;   /* noise */
        stream[n++] = 0xA5;
        stream[n++] = 0x5A;
        stream[n++] = (uint8_t)(x >> 16);
        stream[n++] = (uint8_t)len;
        sum = (uint8_t)(x >> 16) + len;
        for (i = 0; i < len; i++) {
            uint8_t b = (uint8_t)(x >> (i & 15)) + (uint8_t)i;
            if (b == 0x7D) {
                stream[n++] = 0x7D;
                stream[n++] = 0x7D ^ 0x20;
            } else {
                stream[n++] = b;
            }
            sum += b;
        }
        stream[n++] = (x >> 27) == 1 ? (uint8_t)~sum : (uint8_t)sum;
    }
    return n;
}

static uint32_t run(uint32_t seed) {
    const uint32_t n = make_stream(seed);
    uint32_t i;
    g_state = g_frames = g_bad = g_bytes = g_resyncs = g_longest = g_escape = g_flags = g_total = 0;
    for (i = 0; i < 4; i++) g_kinds[i] = 0;
    for (i = 0; i < n; i++) feed(stream[i]);
    return g_frames * 0x10001u + g_bad * 257u + g_resyncs * 31u + g_total + g_flags + g_longest +
           g_kinds[0] * 3u + g_kinds[3] * 5u + g_last_kind;
}

BENCH_MAIN(77, 0x002ea0c7)
