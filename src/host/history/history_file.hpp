// The history file, "history" in the state folder, beside its lock file
// "lock". Every change is made under the lock (flock on the lock file, so
// a dirpick that dies lets go of it): the file is read again, changed,
// and written whole to a temporary file in the same folder that is then
// renamed over it, so that two dirpicks picking at once both count and a
// crash at any point leaves the old file or the new one, never a part.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host/errors/outcome.hpp"
#include "host/history/history_entries.hpp"

namespace host {

// The most of the file that is read; the rest of a bigger file is left
// out (and gone once the history is written again).
constexpr std::size_t HistoryReadLimit = 4u << 20;

// The state folder: $XDG_STATE_HOME/dirpick when XDG_STATE_HOME is an
// absolute path, else $HOME/.local/state/dirpick; empty when HOME is not
// absolute either. Either argument may be null (not set).
std::string HistoryFolder(const char *xdgStateHome, const char *home);

// The entries of the history file in folder as read (none when there is
// no file yet); fails when the file is there but cannot be read or is not
// a regular file.
Outcome<std::vector<HistoryEntry>> ReadHistory(const std::string &folder);

using HistoryChange = std::function<void(std::vector<HistoryEntry> &)>;

// Makes the folder if need be (mode 0700, as its parents), then under the
// lock reads the history, changes it, tidies it at now and writes it.
Done ChangeHistory(const std::string &folder, const HistoryChange &change,
                   int64_t now);

} // namespace host
