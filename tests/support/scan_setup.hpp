// The driver's set-up before its first scan, for the tests and the
// benchmarks that call ReadTree on their own: the console, the video
// adapter, the colours and the start directory, as ProgramMain has them
// when it first reads a tree.
#pragma once

namespace test {

// Mask "*.*" unless given (the driver's /q+ gives "*.").
void PrepareScan(const char *mask = "*.*");

} // namespace test
