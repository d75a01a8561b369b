// Watched code: main RAM split into small pages, each with a byte saying
// whether something (the recompiler) holds a translation of code on it. Every
// store into main RAM asks the page's byte and, when it is set, reports the
// written bytes through MipsCodeWritten, so that stale translations are dropped
// whichever engine or path made the store.
#pragma once
#include <cstdint>
#include "memory/r5900_memory.h"

constexpr uint32_t CODE_WATCH_PAGE_BITS = 5;   // 32-byte pages
constexpr uint32_t CODE_WATCH_PAGES = MAIN_RAM_SIZE >> CODE_WATCH_PAGE_BITS;

// One byte per page, non-zero while a store starting on the page may touch
// watched code: the watcher also marks the page before each watched one, so
// a store running over into the next page is caught by its first page alone.
extern uint8_t MipsCodeWatch[CODE_WATCH_PAGES];

// Called with the physical offset and length of a store that touched a
// watched page; null while nobody watches.
extern void (*MipsCodeWritten)(uint32_t offset, uint32_t length);

// `offset` is the physical main RAM offset of a store of `length` bytes
// (at most 16, so it reaches at most one page further).
inline void MipsNoteRamStore(uint32_t offset, uint32_t length) {
    const uint32_t page = (offset & (MAIN_RAM_SIZE - 1)) >> CODE_WATCH_PAGE_BITS;
    if (__builtin_expect(MipsCodeWatch[page], 0) && MipsCodeWritten) MipsCodeWritten(offset, length);
}
