// The history's entries: a folder, how many times it was picked and when
// last, and how the entries are kept bounded.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace host {

struct HistoryEntry {
  std::string Folder; // an absolute path, as the host names it
  uint32_t Count = 0; // picks, at least 1
  int64_t Last = 0;   // the last pick, in seconds since 1970 (UTC)
};

// The most entries a history keeps, and the most picks an entry counts.
constexpr std::size_t HistoryLimit = 1000;
constexpr uint32_t CountLimit = 1000000;

// How much a folder counts now: its picks, weighed by how long ago the
// last one was (four times within the hour, twice within the day, a half
// within the week, a quarter after that). A pick "in the future" (a clock
// set back) counts as now.
double Frecency(const HistoryEntry &entry, int64_t now);

// One more pick of folder at now: its entry's count goes up, or a new
// entry is made.
void AddPick(std::vector<HistoryEntry> &entries, const std::string &folder,
             int64_t now);

// Entries of one folder made one (counts added, the latest time kept),
// then the limit kept by dropping the entries that count least now (the
// older of two that count the same), and the rest ordered most recent
// first (then by folder, so the order is the same on every run).
void Tidy(std::vector<HistoryEntry> &entries, int64_t now,
          std::size_t limit = HistoryLimit);

} // namespace host
