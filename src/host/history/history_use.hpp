// What the program asks of the history: whether it is kept, a pick to
// record, the folders picked before. None of it fails a run: a history
// that cannot be read or written is ignored with one line on standard
// error ("dirpick: history ignored: REASON (DIRPICK_HISTORY=off turns
// the history off)"), the first reason of the run only.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host/history/history_entries.hpp"

namespace host {

struct HistorySettings {
  bool On = false;
  std::string Folder; // the state folder
};

// Off with --no-history (noHistory), with DIRPICK_HISTORY set to off, no,
// false or 0 (any case), or when no state folder can be named; else on in
// HistoryFolder(XDG_STATE_HOME, HOME).
HistorySettings HistoryFromEnvironment(bool noHistory);

// One more pick of folder (an absolute path of a folder that exists).
void RecordPick(const HistorySettings &settings, const std::string &folder);

// The folders picked before that are folders still, most recent first; an
// entry whose folder is gone is dropped from the file too. A folder that
// does not answer within 2 seconds (a dead mount) is listed and kept.
std::vector<HistoryEntry> RecentFolders(const HistorySettings &settings);

// How much each folder picked before counts for the search line: among
// matches that rank the same, the higher first. 0 for a folder never
// picked, else its picks weighed by their age (Frecency) as a whole
// number, at least 1. Reads the history once, now (so any line on
// standard error comes before the terminal is taken); the lookup is then
// a hash lookup of the folder's absolute host path.
using FolderPreference = std::function<uint32_t(const std::string &folder)>;
FolderPreference PickedFolderPreference(const HistorySettings &settings);

// The lines of --recent: "COUNT<TAB>YYYY-MM-DD HH:MM<TAB>FOLDER" (local
// time), each ending in a newline with the folder escaped as in the file,
// or, with null, ending in NUL with the folder as it is.
std::string RecentListing(const std::vector<HistoryEntry> &entries, bool null);

} // namespace host
