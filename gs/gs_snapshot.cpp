// GSmakeSnapshot and the snapshot names.
#include "gs/gs_snapshot.h"
#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <unistd.h>
#include <vector>
#include "gs/gs.h"
#include "gs/gs_state.h"

// Saves local memory, read from word 0 and not from the shown buffer's base, as a 24-bit BMP.
// GSmakeSnapshot builds the header, has GScreateSnapshotFile claim a numbered name, then writes
// the rows through the returned stream, which the caller must close. The exclusive open is itself
// the test for a free name, so nothing can take it in between.
FILE* GScreateSnapshotFile(const char* prefix, char* out, size_t size) {
    if (!out || size == 0) return nullptr;
    out[0] = '\0';
    if (!prefix) return nullptr;
    for (long n = 1; n <= 999999; n++) {
        const int length = snprintf(out, size, "%ssnap%03ld.bmp", prefix, n);
        if (length < 0 || size_t(length) >= size) break;
        // O_EXCL fails on any existing name, a link included, wherever it
        // points; O_NOFOLLOW says the same for systems that read it alone.
        const int fd = open(out, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0) {
            FILE* f = fdopen(fd, "wb");
            // A failed fdopen leaves the descriptor with us; the empty file stays on disk.
            if (!f) close(fd);
            return f;
        }
        if (errno != EEXIST) return nullptr;
    }
    out[0] = '\0';
    return nullptr;
}

static void putLe(uint8_t* at, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; i++) at[i] = uint8_t(value >> (8 * i));
}

void GSmakeSnapshot(const char* path) {
    if (!gsdspfb || !vRamUL) return;
    const uint32_t w = uint32_t(gsdspfb->fbw > 0 ? gsdspfb->fbw : 0);
    const uint32_t h = uint32_t(gsdspfb->fbh > 0 ? gsdspfb->fbh : 0);
    uint8_t header[54] = {'B', 'M'};
    // Header, pixels and the 2 tail bytes: 640 by 448 gives 860160 + 56 = 860216.
    putLe(header + 2, 3 * w * h + 56, 4);
    putLe(header + 10, 54, 4);
    putLe(header + 14, 40, 4);
    putLe(header + 18, w & 0xFFFF, 4);
    putLe(header + 22, h & 0xFFFF, 4);
    putLe(header + 26, 1, 2);
    putLe(header + 28, 24, 2);
    putLe(header + 38, 2834, 4);
    putLe(header + 42, 2834, 4);

    char name[4096];
    FILE* f = GScreateSnapshotFile(path, name, sizeof name);
    if (!f) return;
    fwrite(header, 1, sizeof header, f);
    // One row buffer as wide as the frame buffer, however wide that is.
    std::vector<uint8_t> row(size_t(3) * w);
    // BMP rows run bottom to top; comparing before the decrement ends the unsigned count after row
    // 0.
    for (uint32_t y = h; y-- > 0;) {
        for (uint32_t x = 0; x < w; x++) {
            const uint32_t c = vramWord(int64_t(y) * w + x);
            // BMP wants blue first, here bits 16-23: 0x00112233 is stored as 11 22 33.
            row[3 * x] = uint8_t(c >> 16);
            row[3 * x + 1] = uint8_t(c >> 8);
            row[3 * x + 2] = uint8_t(c);
        }
        if (w) fwrite(row.data(), 1, row.size(), f);
    }
    const uint8_t tail[2] = {0, 0};
    fwrite(tail, 1, 2, f);
    fclose(f);
}
