// Keys a Linux user expects in the tree, given to the program as the keys
// it knows (Up, Down, Home, Enter, Esc) and as moves of its highlight
// straight to a folder (MoveKeyWord, machine/machine.hpp), which the
// program draws as the Downs or Ups to it would leave the screen, so its
// behaviour and screens stay its own:
//   PgDn, PgUp   a page's height down or up
//   End          to the last folder
//   letters      to the next folder (round the end to the top) whose name
//                starts with what was typed within a second, in any
//                script, case and accents aside; every printable key (q
//                too) searches, none leaves
//   mouse        wheel: three folders up or down; click on a folder's row:
//                to it; double click: the same, then Enter
// and, when a tree opens, from its root to the folder the user is in.
// A move of one folder is a Down or an Up. Outside the tree (drive prompt,
// notices) keys pass as they are and the mouse does nothing.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host/run/name_index.hpp"
#include "host/terminal/gesture.hpp"
#include "machine/machine.hpp"
#include "view/program_view.hpp"

namespace host {

using Clock = std::chrono::steady_clock;

// What the program is given at one of its waits: a key word, or with the
// word MoveKeyWord a move of the highlight straight to Move.
struct ProgramKey {
  uint16_t Word;
  MoveTarget Move{};
  bool operator==(const ProgramKey &other) const {
    return Word == other.Word && Move.Node == other.Move.Node &&
           Move.Place == other.Move.Place;
  }
};
using ProgramKeys = std::vector<ProgramKey>;

// Keys as they are, each given at a wait of its own.
ProgramKeys AsProgramKeys(const std::vector<uint16_t> &words);

class KeySequences {
public:
  // The program's keys for the gesture, to be given one per wait, while
  // the program waits for a key; empty when the gesture does nothing.
  ProgramKeys For(const Gesture &gesture, Clock::time_point now);
  // The move from the highlighted folder (a tree's root when it has just
  // opened) to the folder with the DOS path dosPath ("C:\A\B"), or to the
  // deepest folder on its way that the tree shows; none when that is the
  // highlighted one. With inside, on the first folder inside it, if it
  // has one.
  ProgramKeys OpenAt(const std::string &dosPath, bool inside = false) const;
  // Whether letters typed now go on with a search (typed within a second).
  bool Searching(Clock::time_point now) const;

  // Makes what typing to find searches (the list on show and its names)
  // for about budget; true when it is all made. Called while the program
  // waits for a key, after the screen is shown, until it is.
  bool Prepare(std::chrono::microseconds budget);
  // A new tree has been read: the index of the list before is dropped.
  void NewList() { index_.NewList(); }
  // The names typing to find searches (UTF-8): the folders' real names;
  // by default their 8.3 names.
  void UseNames(std::function<std::string(NodeRef)> nameOf);
  // The memory the index of names holds, in bytes.
  std::size_t IndexBytes() const { return index_.Bytes(); }

private:
  ProgramKeys TypeToFind(char32_t typed, Clock::time_point now);
  int64_t FindFrom(uint32_t from, const std::string &prefix, bool withStart);

  std::u32string typed_; // the characters typed so far
  Clock::time_point lastTyped_{};
  // The list on show in list order and its folded names: a letter
  // searches a million of them in milliseconds, not their nodes.
  NameIndex index_;
};

} // namespace host
