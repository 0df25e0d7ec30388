// Every key in sight: ? or F1 in the tree opens a box that names every
// key of the tree, the search line and the drive prompt (the program's
// and the ones the terminal adds), in one column or two as the screen
// allows, 80x24 included; any key closes it. And the program's key help
// frame labelled, in the terminal, with / and ? too.
#pragma once

#include "host/terminal/overlay.hpp"
#include "machine/emulated/pc/pc.hpp"

namespace host {

class KeyBox {
public:
  bool IsOpen() const { return open_; }
  void Open() { open_ = true; }
  void Close() { open_ = false; }
  // The box over the PC screen, laid out from its size.
  void Draw(const emu::Pc &pc, Overlay &out) const;

private:
  bool open_ = false;
};

// " /=Search  ?=Keys " on the lower edge of the program's key help frame,
// in its colours.
void AddKeyHelp(const emu::Pc &pc, Overlay &out);

} // namespace host
