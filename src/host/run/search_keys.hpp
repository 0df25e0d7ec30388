// The search line and the key box in a session: the keys they take, and
// what a choice in the line becomes for the program: for a folder in the
// tree, Home and the Downs to it (then Enter, to leave in it); for one
// too deep for DOS, its parent opened as a drive with it highlighted
// (DriveMoves::OpenOn). Outside the tree they take nothing.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/run/drive_moves.hpp"
#include "host/run/key_box.hpp"
#include "host/run/key_sequences.hpp"
#include "host/run/search_line.hpp"
#include "host/terminal/gesture.hpp"
#include "host/terminal/overlay.hpp"
#include "machine/emulated/pc/pc.hpp"

namespace host {

class SearchKeys {
public:
  SearchKeys(emu::Pc &pc, KeySequences &sequences, DriveMoves &moves)
      : pc_(pc), sequences_(sequences), moves_(moves) {}

  // Whether the gesture is theirs (the line or the box is open, or it
  // opens one); keys: the program's keys it leads to, none when only the
  // terminal's screen changes.
  bool Take(const Gesture &gesture, std::vector<uint16_t> &keys);
  // The line, the box, over the PC screen.
  void Draw(Overlay &out) const;
  // The list brought up to date with what the drive has read since; true
  // when it changed.
  bool Refresh();
  // The host path of the match chosen in the open line; empty when none.
  std::string ChosenHost() const { return line_.ChosenHost(); }
  SearchLine &Line() { return line_; }

private:
  HostDrive *Drive() const;
  std::vector<uint16_t> Reach(const SearchLine::Outcome &chosen);

  emu::Pc &pc_;
  KeySequences &sequences_;
  DriveMoves &moves_;
  SearchLine line_;
  KeyBox box_;
};

} // namespace host
