// The history file's text: a first line that says what the file is, then
// one line per entry, its fields apart by tabs:
//
//   # dirpick history: picks, last pick (seconds since 1970, UTC), folder
//   3	1767062400	/home/u/src
//
// In the folder a backslash is written \\, a tab \t, a newline \n and any
// other control byte \xHH, so that every folder name, whatever bytes it
// holds, stays on its line. The file is read as untrusted input: a line
// that is not exactly such an entry (a count past the limit, a time of more
// than 12 digits, a folder that is not absolute or not written the one way
// a folder's path is, a bad escape, a NUL) is left out, and so is its
// folder.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "host/history/history_entries.hpp"

namespace host {

// The longest folder path an entry holds, in bytes.
constexpr std::size_t FolderPathLimit = 16384;

struct ParsedHistory {
  std::vector<HistoryEntry> Entries;
  std::size_t LeftOut = 0; // lines that were not entries
};

ParsedHistory ParseHistory(std::string_view text);

std::string FormatHistory(const std::vector<HistoryEntry> &entries);

// A folder written as in the file (escaped), and read back: false for a
// bad escape, a NUL or a control byte not escaped.
std::string EscapeFolder(std::string_view folder);
bool UnescapeFolder(std::string_view text, std::string &folder);

// Whether folder is written the one way an absolute folder path is: "/" or
// "/a/b", no empty, "." or ".." parts, no NUL, at most FolderPathLimit
// bytes.
bool PlainAbsoluteFolder(std::string_view folder);

} // namespace host
