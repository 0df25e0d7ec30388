// Fixtures: drives for the emulated PC described in a text file.
//
//   # a comment (anywhere on a line)
//   dir      C:\TOOLS        [ATTR]  a directory, attribute in hex, default 10
//   file     C:\TOOLS\A.TXT  [ATTR]  a file, default 20
//   drive    D:                      a drive with an empty root
//   notready E:                      a drive that exists but does not answer
//   cd       C:\TOOLS                that drive's current directory
//   current  C:                      the current drive at start
//
// Within a directory the lines give the order the directory search returns
// the entries in; a parent is named before its children, and "dir" or
// "file" creates its drive when needed. "cd" and "current" name what was
// named before them. Names are upper-cased. Without "cd" a drive starts at
// its root; without "current" the first drive named is current.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

#include "machine/emulated/pc/pc.hpp"

namespace emu {

// "file:line: what is wrong".
struct FixtureError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The largest fixture file read: far more than any test needs (a folder
// of a million entries takes about 30 MiB).
constexpr std::size_t FixtureFileLimit = 64u * 1024 * 1024;

// Adds the fixture's drives to pc and sets their current directories and
// the current drive. Nothing is added when the fixture has an error.
// Takes time in proportion to the entries (n log n), however they are
// spread over the directories.
void LoadFixture(Pc &pc, const std::string &text, const std::string &name);
// Reads only a regular file of at most FixtureFileLimit bytes.
void LoadFixtureFile(Pc &pc, const std::string &path);

} // namespace emu
