// A standard output that knows whether it stands at the start of a line.
#include "shell/zolv_stdout_lines.h"
#include <cerrno>
#include <cstdio>
#include <unistd.h>

static bool tracking = false;
static bool midLine = false;   // the last byte written was not a line feed
static bool readerGone = false;   // a pipe whose reader has closed it

// Once whoever reads the output has gone (`zolv ... | head`), what is left to
// print has nobody to reach: it is dropped as written, so that the run goes
// on to its dumps, snapshot and status as it would without the pipe.
static ssize_t writeThrough(void*, const char* data, size_t size) {
    if (readerGone) return ssize_t(size);
    size_t done = 0;
    while (done < size) {
        const ssize_t n = write(STDOUT_FILENO, data + done, size - done);
        if (n < 0) {
            if (errno == EINTR) continue;
            if (errno == EPIPE) {
                readerGone = true;
                return ssize_t(size);
            }
            return done ? ssize_t(done) : -1;
        }
        done += size_t(n);
    }
    if (size) midLine = data[size - 1] != '\n';
    return ssize_t(size);
}

void ZolvTrackStdoutLines() {
    if (tracking) return;
    fflush(stdout);
    cookie_io_functions_t io{};
    io.write = writeThrough;
    FILE* tracked = fopencookie(nullptr, "w", io);
    if (!tracked) return;   // the output works as before, only less tidy
    setvbuf(tracked, nullptr, isatty(STDOUT_FILENO) ? _IOLBF : _IOFBF, BUFSIZ);
    stdout = tracked;
    tracking = true;
}

void ZolvStartStdoutLine() {
    if (!tracking) return;
    fflush(stdout);
    if (midLine) fputc('\n', stdout);
}
