// Standard output for unattended runs: progress and speed lines rewrite
// themselves with carriage returns and end without a line feed, so whoever
// needs a line of its own has to know whether standard output stands at the
// start of a line.
#pragma once

// Routes standard output through a stream that remembers its last byte and
// drops what it is given once the reader of a pipe has closed it. Called
// once, before anything is printed.
void ZolvTrackStdoutLines();

// Makes sure that what is printed next begins a line (a line feed is written
// only when the output stands in the middle of one).
void ZolvStartStdoutLine();
