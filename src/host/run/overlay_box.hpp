// Boxes the front end draws over the PC screen (the drive list, the
// search box, the key box), framed as the program frames its own, and
// where the program's key help stands on the screen.
#pragma once

#include <cstdint>

#include "host/terminal/overlay.hpp"
#include "machine/emulated/pc/pc.hpp"

namespace host {

// A double frame from (left, top) to (right, bottom), 0-based and
// inclusive, its inside blank, all in attr.
void DrawBox(Overlay &out, int left, int top, int right, int bottom,
             uint8_t attr);

// The program's key help: the row of its text and the inside of its
// frame there (first and last column), and the frame's attribute.
struct KeyHelpPlace {
  bool Shown = false;
  int Row = 0, Left = 0, Right = 0;
  uint8_t Attr = 0x1E;
};
KeyHelpPlace FindKeyHelp(const emu::Pc &pc);

// The highest 0-based row a box may use: the program never draws on the
// PC screen's last row, which a terminal one row short leaves out.
inline int LastUsableRow(const emu::Pc &pc) {
  return pc.Rows() - 2;
}

} // namespace host
