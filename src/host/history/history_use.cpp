/*
 * Connects a run to the history file: whether history is kept, recording a pick, listing the
 * folders picked before and weighing them for ranking. The three calls that reach the file each
 * wrap an inner function that does the work. An error result or a failed allocation there becomes
 * a message on standard error and an empty or neutral answer, rather than a failure for the
 * caller. Both readers tidy what they read at the current time before using it.
 */
#include "host/history/history_use.hpp"

#include <strings.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <new>
#include <set>
#include <unordered_map>

#include "host/history/folder_probe.hpp"
#include "host/history/history_file.hpp"
#include "host/history/history_text.hpp"

namespace host {
namespace {

int64_t Now() {
  return static_cast<int64_t>(std::time(nullptr));
}

// One line a run, however many times the history is reached.
void Ignored(const std::string &reason) {
  static bool said = false;
  if (said) return;
  said = true;
  std::fprintf(stderr,
               "dirpick: history ignored: %s (DIRPICK_HISTORY=off turns the "
               "history off)\n",
               reason.c_str());
}

// An unset variable or any other word leaves the history on. The whole word must match: "OFF"
// turns it off, "00" does not.
bool Off(const char *value) {
  if (value == nullptr) return false;
  for (const char *off : {"off", "no", "false", "0"})
    if (strcasecmp(value, off) == 0) return true;
  return false;
}

std::string LocalTime(int64_t seconds) {
  const auto t = static_cast<std::time_t>(seconds);
  std::tm local{};
  char text[32];
  // localtime_r gives null for a time it cannot convert, and when strftime returns 0 the contents
  // of text are undefined, so neither result may be printed.
  if (!localtime_r(&t, &local) ||
      std::strftime(text, sizeof text, "%Y-%m-%d %H:%M", &local) == 0)
    return "?";
  return text;
}

} // namespace

HistorySettings HistoryFromEnvironment(bool noHistory) {
  if (noHistory || Off(std::getenv("DIRPICK_HISTORY"))) return {};
  std::string folder =
      HistoryFolder(std::getenv("XDG_STATE_HOME"), std::getenv("HOME"));
  if (folder.empty()) return {};
  return {true, folder};
}

namespace {

void Record(const HistorySettings &settings, const std::string &folder) {
  // A folder not in this form would be written to the file only to be left out by ParseHistory at
  // the next read.
  if (!settings.On || !PlainAbsoluteFolder(folder)) return;
  const int64_t now = Now();
  Done changed = ChangeHistory(
      settings.Folder,
      [&](std::vector<HistoryEntry> &entries) {
        AddPick(entries, folder, now);
      },
      now);
  if (!changed) Ignored(changed.Error());
}

std::vector<HistoryEntry> Recent(const HistorySettings &settings) {
  if (!settings.On) return {};
  Outcome<std::vector<HistoryEntry>> read = ReadHistory(settings.Folder);
  if (!read) {
    Ignored(read.Error());
    return {};
  }
  std::vector<HistoryEntry> entries = std::move(*read), kept;
  Tidy(entries, Now());
  std::vector<std::string> folders;
  for (const HistoryEntry &entry : entries)
    folders.push_back(entry.Folder);
  // One answer per folder, in the order of entries, so the loop below can use the same index for
  // both.
  const std::vector<bool> goneNow =
      GoneFolders(folders, std::chrono::seconds(2));
  std::set<std::string> gone;
  for (std::size_t i = 0; i < entries.size(); ++i)
    if (goneNow[i])
      gone.insert(entries[i].Folder);
    else
      kept.push_back(std::move(entries[i]));
  // With nothing to drop, the file is not written again.
  if (gone.empty()) return kept;
  // Runs on the list ChangeHistory reads afresh, which another dirpick may have changed since the
  // read above, so entries are matched by folder and not by position.
  auto dropGone = [&](std::vector<HistoryEntry> &all) {
    std::erase_if(all, [&](const HistoryEntry &entry) {
      return gone.count(entry.Folder) != 0;
    });
  };
  // A failed write is only reported: the list in kept is still right, and the gone entries stay in
  // the file for a later run to drop.
  if (Done changed = ChangeHistory(settings.Folder, dropGone, Now()); !changed)
    Ignored(changed.Error());
  return kept;
}

FolderPreference Preference(const HistorySettings &settings) {
  // Shared, because the returned function may be copied and outlives this call; its copies all
  // look in the same map.
  auto preference =
      std::make_shared<std::unordered_map<std::string, uint32_t>>();
  if (settings.On) {
    Outcome<std::vector<HistoryEntry>> read = ReadHistory(settings.Folder);
    if (!read) Ignored(read.Error());
    const int64_t now = Now();
    if (read) {
      Tidy(*read, now);
      // Four times the score keeps quarter steps in a whole number: 2.6 gives 10.4, stored as 10.
      // A score of 0.1 gives 0.4, raised to 1 so that it still beats the 0 of a folder never
      // picked. The cap of 4e9 stays below 2^32, so the cast cannot overflow.
      for (const HistoryEntry &entry : *read)
        (*preference)[entry.Folder] = static_cast<uint32_t>(
            std::max(1.0, std::min(4.0 * Frecency(entry, now), 4e9)));
    }
  }
  return [preference](const std::string &folder) -> uint32_t {
    auto found = preference->find(folder);
    return found == preference->end() ? 0 : found->second;
  };
}

} // namespace

// The history is never worth a run: running out of memory on its account
// (a huge file, a thousand long folders) is said like any other fault.
void RecordPick(const HistorySettings &settings, const std::string &folder) {
  try {
    Record(settings, folder);
  } catch (const std::bad_alloc &) {
    Ignored("out of memory");
  }
}

std::vector<HistoryEntry> RecentFolders(const HistorySettings &settings) {
  try {
    return Recent(settings);
  } catch (const std::bad_alloc &) {
    Ignored("out of memory");
    return {};
  }
}

FolderPreference PickedFolderPreference(const HistorySettings &settings) {
  try {
    return Preference(settings);
  } catch (const std::bad_alloc &) {
    Ignored("out of memory");
    // Needs no map, so nothing more has to be allocated for one; each folder then counts as never
    // picked.
    return [](const std::string &) -> uint32_t { return 0; };
  }
}

std::string RecentListing(const std::vector<HistoryEntry> &entries, bool null) {
  // The ending decides the escaping: a path can hold a newline but not a NUL, so only lines that
  // end in a newline need the folder escaped.
  std::string out;
  for (const HistoryEntry &entry : entries)
    out += std::to_string(entry.Count) + '\t' + LocalTime(entry.Last) + '\t' +
           (null ? entry.Folder : EscapeFolder(entry.Folder)) +
           (null ? '\0' : '\n');
  return out;
}

} // namespace host
