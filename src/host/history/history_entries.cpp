/*
 * Counts picks per folder and trims the list. AddPick updates an entry in place or appends one,
 * leaving the order alone; Tidy merges duplicates, drops the lowest scores when over the limit,
 * and sorts by time.
 */
#include "host/history/history_entries.hpp"

#include <algorithm>
#include <map>

namespace host {

double Frecency(const HistoryEntry &entry, int64_t now) {
  constexpr int64_t Hour = 3600, Day = 24 * Hour, Week = 7 * Day;
  const int64_t age = now > entry.Last ? now - entry.Last : 0;
  const double weight = age < Hour   ? 4.0
                        : age < Day  ? 2.0
                        : age < Week ? 0.5
                                     : 0.25;
  // Ten picks, the last two days ago, give 5; two picks within this hour give 8 and rank higher.
  return weight * entry.Count;
}

void AddPick(std::vector<HistoryEntry> &entries, const std::string &folder,
             int64_t now) {
  for (HistoryEntry &entry : entries)
    if (entry.Folder == folder) {
      entry.Count = std::min(entry.Count + 1, CountLimit);
      // A clock set back does not make the entry older.
      entry.Last = std::max(entry.Last, now);
      return;
    }
  entries.push_back({folder, 1, now});
}

namespace {

// Entries of one folder as one.
void Merge(std::vector<HistoryEntry> &entries) {
  std::map<std::string, HistoryEntry> byFolder;
  for (HistoryEntry &entry : entries) {
    auto [at, fresh] = byFolder.try_emplace(entry.Folder, entry);
    if (fresh) continue;
    // Added in 64 bits, so that two large counts cannot wrap round before the limit is applied.
    at->second.Count = static_cast<uint32_t>(std::min<uint64_t>(
        uint64_t{at->second.Count} + entry.Count, CountLimit));
    at->second.Last = std::max(at->second.Last, entry.Last);
  }
  entries.clear();
  for (auto &[folder, entry] : byFolder)
    entries.push_back(std::move(entry));
}

bool MoreRecent(const HistoryEntry &a, const HistoryEntry &b) {
  if (a.Last != b.Last) return a.Last > b.Last;
  return a.Folder < b.Folder;
}

} // namespace

void Tidy(std::vector<HistoryEntry> &entries, int64_t now, std::size_t limit) {
  // Merged first, so that duplicates take up no places under the limit and a folder is scored on
  // all its picks.
  Merge(entries);
  if (entries.size() > limit) {
    std::stable_sort(entries.begin(), entries.end(),
                     [now](const HistoryEntry &a, const HistoryEntry &b) {
                       double fa = Frecency(a, now), fb = Frecency(b, now);
                       if (fa != fb) return fa > fb;
                       return MoreRecent(a, b);
                     });
    entries.resize(limit);
  }
  // Needed even after the cut, which leaves the entries ordered by score. Folders are unique by
  // now, so no two entries tie.
  std::sort(entries.begin(), entries.end(), MoreRecent);
}

} // namespace host
