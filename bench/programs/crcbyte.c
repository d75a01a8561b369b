/* CRCs computed a byte at a time by small called functions, bit by bit:
   CRC-16/CCITT and CRC-32 over a buffer, as embedded code often does. */
#include "bench_program.h"

static uint8_t buffer[384];

static NOINLINE uint16_t crc16_byte(uint16_t crc, uint8_t byte) {
    uint32_t i;
    crc ^= (uint16_t)(byte << 8);
    for (i = 0; i < 8; i++) crc = (crc & 0x8000) ? (uint16_t)((crc << 1) ^ 0x1021) : (uint16_t)(crc << 1);
    return crc;
}

static NOINLINE uint32_t crc32_byte(uint32_t crc, uint8_t byte) {
    uint32_t i;
    crc ^= byte;
    for (i = 0; i < 8; i++) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1)));
    return crc;
}

static NOINLINE uint16_t crc16(const uint8_t* p, uint32_t n) {
    uint16_t crc = 0xFFFF;
    while (n--) crc = crc16_byte(crc, *p++);
    return crc;
}

static NOINLINE uint32_t crc32(const uint8_t* p, uint32_t n) {
    uint32_t crc = 0xFFFFFFFFu;
    while (n--) crc = crc32_byte(crc, *p++);
    return ~crc;
}

static uint32_t run(uint32_t seed) {
    uint32_t i;
    for (i = 0; i < sizeof buffer; i++) buffer[i] = (uint8_t)(i * seed + (i >> 3));
    return crc32(buffer, sizeof buffer) ^ ((uint32_t)crc16(buffer, sizeof buffer) << 7);
}

BENCH_MAIN(13, 0x566b4852)
