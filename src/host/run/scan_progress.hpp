// What the terminal tells about a scan beside the program's own screen:
// once a scan has run for half a second, how many folders have been read
// and that Ctrl-C cancels; once the tree shows, how many folders could not
// be read for want of descriptors (so a tree without them is never taken
// for the whole), else how many were left out as too deep for a DOS path.
// The program's screen, its output and its exit status do not change for
// it.
#pragma once

#include <chrono>
#include <cstdint>
#include <string>

namespace host {

class ScanProgress {
public:
  using Clock = std::chrono::steady_clock;

  // A folder has been read. The first one after a wait starts a scan.
  void FolderRead(Clock::time_point now);
  // The program waits for a key: the scan is over, tooDeep folders of the
  // current drive were left out and notRead could not be read.
  void ScanEnded(uint64_t tooDeep, uint64_t notRead = 0);

  // The note to show; empty for none.
  const std::string &Note() const { return note_; }

private:
  bool scanning_ = false;
  Clock::time_point start_{};
  uint64_t folders_ = 0;
  std::string note_;
};

// "12,345": the count with its thousands marked.
std::string Thousands(uint64_t n);

} // namespace host
