// Snapshots: local memory saved as a 24-bit BMP, and the numbering of
// snapshot files that the video image's snapshots use too.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>

// Creates the first of "<prefix>snap001.bmp", "<prefix>snap002.bmp", ...
// that does not exist in any form (a file, a directory, a symbolic link,
// dangling or not) as a new file open for writing, its name into `out`.
// Creation is exclusive and follows no link in the file name, so a snapshot
// never writes through something that was already there. Null when no file
// was made: `out` is then empty when no name fits `size` or every number up
// to 999999 is taken, and otherwise holds the name that could not be created
// (errno says why).
FILE* GScreateSnapshotFile(const char* prefix, char* out, size_t size);

// GSmakeSnapshot (gs.h) writes local memory as an image as wide as the shown
// frame buffer and as high as its derived height, under the next free
// snapshot name. `path` is put in front of the name as it is (a directory
// needs its trailing '/'). Failures are silent.
