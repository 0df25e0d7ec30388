// The search line: "/" in the tree opens it over the key help, and what
// is typed there finds folders anywhere on the drive by a part of their
// real path (search_folders.hpp, host/search): the best matches in a box
// over the tree, the best one chosen.
//   Up, Down, PgUp, PgDn   choose another match
//   Enter                  leave in the chosen folder (as Enter in the tree)
//   Tab                    highlight it in the tree and close the line
//   Esc                    close the line, changing nothing
//   Backspace, Ctrl-U, Ctrl-W   edit: a character, all, the last word
// A folder too deep for DOS is reached as a drive of its own (as -> does).
// Drawn in the terminal only; what it leads to the front end gives the
// program as its own keys.
#pragma once

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "host/run/search_folders.hpp"
#include "host/terminal/gesture.hpp"
#include "host/terminal/overlay.hpp"
#include "machine/emulated/pc/pc.hpp"

namespace host {

class SearchLine {
public:
  // What a key in the line leads to.
  struct Outcome {
    enum Kind { Stay, Closed, Pick, Highlight, Break } What = Stay;
    std::string Dos;  // the folder's DOS path; empty when too deep for DOS
    std::string Host; // its host path
  };

  bool IsOpen() const { return open_; }
  // Opens the line on drive (nothing typed yet), the current drive, whose
  // letter is letter.
  void Open(HostDrive *drive, char letter);
  // A key while the line is open.
  Outcome Key(const Gesture &gesture, HostDrive *drive);
  // Brings the list up to date with what drive has read since (for about
  // budget); true when it changed.
  bool Refresh(HostDrive *drive, std::chrono::microseconds budget);
  // Whether the line is open on an index not yet up to date with what the
  // drive has read (a big tree's first "/" indexes it in slices, between
  // keys): Refresh brings it on.
  bool Indexing() const { return open_ && !indexed_; }
  // The box and the line over the PC screen (laid out from its size).
  void Draw(const emu::Pc &pc, Overlay &out) const;
  // What is typed in the line (UTF-8).
  std::string TypedText() const;
  // The host path of the chosen match; empty when none.
  std::string ChosenHost() const;

  // Folders preferred among equal matches (say, those picked before).
  void PreferFolders(SearchFolders::Preference preference) {
    folders_.Prefer(std::move(preference));
  }

  // The most matches shown at once.
  static constexpr std::size_t MostShown = 60;

private:
  static constexpr std::size_t Page = 10; // PgUp, PgDn
  void Find();
  // What the first "/" indexes before the line shows; the rest follows
  // in slices while the program waits.
  static constexpr std::chrono::microseconds OpenSlice{8000};
  void DrawLine(const emu::Pc &pc, Overlay &out, int row, int left, int right,
                uint8_t attr) const;
  void DrawList(const emu::Pc &pc, Overlay &out, int top, int bottom,
                uint8_t attr) const;
  bool Edit(const Gesture &gesture);
  Outcome Chosen(Outcome::Kind what) const;

  bool open_ = false;
  std::u32string typed_;
  std::size_t chosen_ = 0;
  std::size_t seen_ = 0; // the index's size when last found
  bool indexed_ = false; // up to date with what the drive has read
  std::vector<FolderIndex::Hit> hits_;
  SearchFolders folders_;
  char letter_ = 'C';
};

} // namespace host
