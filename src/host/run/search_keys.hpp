// The search line and the key box in a session: the keys they take, and
// what a choice in the line becomes for the program: for a folder in the
// tree, the move straight to it (then Enter, to leave in it); for one
// too deep for DOS, its parent opened as a drive with it highlighted
// (DriveMoves::OpenOn). Outside the tree they take nothing, but for the
// line during a scan: "/" typed while a drive is read opens it on what is
// read so far, and a choice made there waits for the tree (TakeChosen).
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
  bool Take(const Gesture &gesture, ProgramKeys &keys);
  // A key typed while the drive is read: whether the line takes it (it is
  // open, or the key is "/" and opens it).
  bool TakeWhileReading(const Gesture &gesture);
  // Once the tree is shown, the keys to a folder chosen in the line while
  // it was read, once; empty when none was.
  ProgramKeys TakeChosen();
  bool LineOpen() const { return line_.IsOpen(); }
  // The line, the box, over the PC screen.
  void Draw(Overlay &out) const;
  // The list brought up to date with what the drive has read since (for
  // about budget); true when it changed.
  bool Refresh(std::chrono::microseconds budget);
  // Whether the open line's index is still being made (Refresh goes on).
  bool Indexing() const { return line_.Indexing(); }
  // The host path of the match chosen in the open line; empty when none.
  std::string ChosenHost() const { return line_.ChosenHost(); }
  SearchLine &Line() { return line_; }

private:
  HostDrive *Drive() const;
  ProgramKeys Reach(const SearchLine::Outcome &chosen);

  emu::Pc &pc_;
  KeySequences &sequences_;
  DriveMoves &moves_;
  SearchLine line_;
  SearchLine::Outcome chosen_; // while a tree is read
  KeyBox box_;
};

} // namespace host
