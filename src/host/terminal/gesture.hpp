// What the user did on the terminal: a key, a click or the wheel, read by
// the terminal and turned into the program's keys by the run.
#pragma once

#include <cstdint>

namespace host {

// A key or a mouse action on the terminal.
struct Gesture {
  enum Kind { Key, Click, DoubleClick, WheelUp, WheelDown };
  Kind What = Key;
  uint16_t Word = 0; // Key: its BIOS key word
  int Row = -1;      // mouse: the row of the PC screen, 0-based

  static Gesture Pressed(uint16_t word) { return {Key, word, -1}; }
  static Gesture Mouse(Kind what, int row) { return {what, 0, row}; }
};

} // namespace host
