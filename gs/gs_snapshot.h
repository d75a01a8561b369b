// Snapshots: local memory saved as a 24-bit BMP, and the numbering of
// snapshot files that the video image's snapshots use too.
#pragma once
#include <cstddef>
#include <cstdint>

// The first of "<prefix>snap001.bmp", "<prefix>snap002.bmp", ... that cannot be
// opened for reading, into `out`. False when no name fits `size` or every
// number up to 999999 is taken.
bool GSnextSnapshotName(const char* prefix, char* out, size_t size);

// GSmakeSnapshot (gs.h) writes local memory as an image as wide as the shown
// frame buffer and as high as its derived height, under the next free
// snapshot name. `path` is put in front of the name as it is (a directory
// needs its trailing '/'). Failures are silent.
