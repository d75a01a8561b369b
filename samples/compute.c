/* A compute-bound mix repeated `iterations` times: a prime sieve, CRC-32 of
   a buffer, a small integer matrix product and a pseudo-random walk. The
   count is a data word, so a host can raise it in guest memory before the
   run to make the program last as long as it needs. */
#include "guest.h"

uint32_t iterations = 2;
uint64_t results[16];

static uint8_t sieve[4096];
static uint8_t data[1024];
static int32_t ma[12][12], mb[12][12], mc[12][12];
static uint32_t crc_table[256];

static void make_crc_table(void) {
    uint32_t i, k;
    for (i = 0; i < 256; i++) {
        uint32_t c = i;
        for (k = 0; k < 8; k++) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        crc_table[i] = c;
    }
}

static uint32_t crc32(const uint8_t* p, uint32_t n, uint32_t crc) {
    crc = guest_not32(crc);
    while (n--) crc = crc_table[(crc ^ *p++) & 0xFF] ^ (crc >> 8);
    return guest_not32(crc);
}

static uint32_t count_primes(void) {
    uint32_t i, j, n = 0;
    for (i = 0; i < sizeof sieve; i++) sieve[i] = 1;
    for (i = 2; i * i < sizeof sieve; i++)
        if (sieve[i])
            for (j = i * i; j < sizeof sieve; j += i) sieve[j] = 0;
    for (i = 2; i < sizeof sieve; i++) n += sieve[i];
    return n;
}

static int64_t matrix_trace(uint32_t seed) {
    int32_t i, j, k;
    int64_t t = 0;
    for (i = 0; i < 12; i++)
        for (j = 0; j < 12; j++) {
            seed = seed * 1103515245u + 12345u;
            ma[i][j] = (int32_t)(seed >> 20) - 2048;
            mb[j][i] = (int32_t)(seed & 0xFFF) - 2048;
        }
    for (i = 0; i < 12; i++)
        for (j = 0; j < 12; j++) {
            int32_t s = 0;
            for (k = 0; k < 12; k++) s += ma[i][k] * mb[k][j];
            mc[i][j] = s;
        }
    for (i = 0; i < 12; i++) t += mc[i][i] + (int64_t)mc[i][11 - i] * 3;
    return t;
}

static uint64_t walk(uint64_t x, uint32_t steps) {
    while (steps--) {
        x ^= x << 13;
        x ^= x >> 7;
        x ^= x << 17;
    }
    return x;
}

int main(void) {
    uint32_t it, i, crc = 0, primes = 0;
    int64_t trace = 0;
    uint64_t w = 0x0123456789ABCDEFull;

    make_crc_table();
    for (it = 0; it < iterations; it++) {
        for (i = 0; i < sizeof data; i++) data[i] = (uint8_t)(i * 7 + it);
        crc = crc32(data, sizeof data, crc);
        primes += count_primes();
        trace += matrix_trace(it + 1);
        w = walk(w, 500);
    }
    results[0] = crc;
    results[1] = primes;
    results[2] = (uint64_t)trace;
    results[3] = w;
    results[4] = iterations;
    return 0;
}
