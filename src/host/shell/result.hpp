// What dirpick leaves for its shell once the program has ended: the folder
// on standard output and the exit status.
//
// Standard output names exactly the folder picked with Enter, or, when the
// run kept the start folder (Esc, a notice, the break key), the folder the
// shell is in, as its name is now; or nothing, with a non-zero status. The
// two are told apart by what the program did (EndedOnPick), never by
// comparing folders: a picked folder may well be the start folder's drive
// root, and the start folder may have been renamed meanwhile.
#pragma once

#include <functional>
#include <string>

#include "host/errors/outcome.hpp"

namespace host {

struct RunEnd {
  bool Picked = false; // Enter chose a folder
  int Code = 0;        // the program's exit code
  // The host folder the program made current, when it was picked and is
  // still a folder; else empty.
  std::string PickedFolder;
  // The folder dirpick (and so its shell) stands in now; empty when it
  // cannot be named (removed meanwhile).
  std::string WorkingFolder;
};

struct Result {
  std::string Folder;  // printed for the shell; empty: nothing is printed
  int Status = 0;      // dirpick's exit status
  std::string Message; // for stderr, or empty
};

// Exit status when the shell gets no folder, or not the one picked.
constexpr int NoFolderStatus = 1;

Result ResultOf(const RunEnd &end);

// The folder dirpick stands in, whatever the length of its path; empty when
// it cannot be named.
std::string WorkingFolder();
// folder itself when it names a folder now, else empty.
std::string StillAFolder(const std::string &folder);

// Writes the folder and its end (newline or NUL) to standard output; fails
// with the system's reason when the write fails (a full disk, a closed
// pipe).
Done WriteFolder(const std::string &folder, bool null);

// A line for standard error ("dirpick: ...", without the newline), which
// main writes.
using Say = std::function<void(const std::string &line)>;

// The end of a run once the program has ended: ResultOf's message said,
// its folder written to standard output (ended by a NUL with null), a pick
// recorded in the history (unless noHistory), and, when standard output
// is a terminal, the hint how to cd there with the shell function said.
// Returns dirpick's exit status.
int ReportEnd(const RunEnd &end, bool null, bool noHistory, const Say &say);

} // namespace host
