/*
 * Keeps one note in step with a scan: each folder read is counted and may reword it, and the wait
 * for a key ends the count and replaces it.
 */
#include "host/run/scan_progress.hpp"

namespace host {
namespace {

// A scan shorter than this shows nothing: it would only flicker.
constexpr auto QuietFor = std::chrono::milliseconds(500);

} // namespace

std::string Thousands(uint64_t n) {
  std::string digits = std::to_string(n), out;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    // For 12345 the comma goes in at i = 2, with three digits left; i > 0 keeps 123456 from
    // starting with one.
    if (i > 0 && (digits.size() - i) % 3 == 0) out.push_back(',');
    out.push_back(digits[i]);
  }
  return out;
}

void ScanProgress::FolderRead(Clock::time_point now) {
  if (!scanning_) {
    scanning_ = true;
    start_ = now;
    folders_ = 0;
    // Otherwise the last wait's left-out count would stand through the quiet first half second.
    note_.clear();
  }
  ++folders_;
  if (now - start_ >= QuietFor)
    note_ = "Reading: " + Thousands(folders_) + " folders  Ctrl-C cancels";
}

void ScanProgress::ScanEnded(uint64_t tooDeep, uint64_t notRead) {
  scanning_ = false;
  note_.clear();
  if (notRead > 0)
    note_ = Thousands(notRead) + (notRead == 1 ? " folder" : " folders") +
            " not read: too many open files";
  else if (tooDeep == 1)
    note_ = "1 folder too deep for DOS left out";
  else if (tooDeep > 1)
    note_ = Thousands(tooDeep) + " folders too deep for DOS left out";
}

} // namespace host
