// Keys a Linux user expects in the tree, given to the program as sequences
// of the keys it knows (Up, Down, Home, Enter, Esc), so its behaviour and
// screens stay its own:
//   PgDn, PgUp   a page's height of Downs or Ups
//   End          Downs to the last folder
//   letters      Downs (after Home when it wraps round) to the next folder
//                whose name starts with what was typed within a second, in
//                any script, case and accents aside; every printable key
//                (q too) searches, none leaves
//   mouse        wheel: three Ups or Downs; click on a folder's row: Ups or
//                Downs to it; double click: the same, then Enter
// and, when a tree opens, Downs from its root to the folder the user is in.
// Outside the tree (drive prompt, notices) keys pass as they are and the
// mouse does nothing.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "host/terminal/gesture.hpp"
#include "view/program_view.hpp"

namespace host {

using Clock = std::chrono::steady_clock;

class KeySequences {
public:
  // The program's keys for the gesture, to be given one per wait, while
  // the program waits for a key; empty when the gesture does nothing.
  std::vector<uint16_t> For(const Gesture &gesture, Clock::time_point now);
  // The Downs from the tree's root (just opened, highlighted) to the
  // folder with the DOS path dosPath ("C:\A\B"), or to the deepest folder
  // on its way that the tree shows; a long move like End's.
  // With inside, on the first folder inside it, if it has one.
  std::vector<uint16_t> OpenAt(const std::string &dosPath,
                               bool inside = false) const;
  // Whether letters typed now go on with a search (typed within a second).
  bool Searching(Clock::time_point now) const;

  // Makes ready what typing to find searches (the names of the list on
  // show), so no letter waits for it; at once when it is ready already.
  // Called while the program waits for a key, after the screen is shown.
  void Prepare();
  // A new tree has been read: the names of the list before are dropped
  // (the new list's handles start again where the old list's did).
  void NewList() { indexedHead_ = NoNode; }
  // The names typing to find searches (UTF-8): the folders' real names;
  // by default their 8.3 names.
  void UseNames(std::function<std::string(NodeRef)> nameOf);

private:
  std::vector<uint16_t> TypeToFind(char32_t typed, Clock::time_point now);
  int FindFrom(NodeRef start, const std::string &prefix, bool withStart);

  std::u32string typed_; // the characters typed so far
  Clock::time_point lastTyped_{};
  std::function<std::string(NodeRef)> nameOf_;
  // The names of the current list in list order, folded (a letter searches
  // 300k of them in milliseconds, not their nodes), and each node's place
  // among them, by handle (the emulated PC's handles are numbers from 1
  // up).
  NodeRef indexedHead_ = NoNode;
  std::vector<std::string> names_;
  std::vector<uint32_t> placeOf_;
};

} // namespace host
