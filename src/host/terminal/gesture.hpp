// What the user did on the terminal: a key, a click or the wheel, read by
// the terminal and turned into the program's keys by the run.
#pragma once

#include <cstdint>

namespace host {

// A key or a mouse action on the terminal.
struct Gesture {
  // Text: a character a PC keyboard cannot type (д, 下), which only
  // typing to find takes.
  enum Kind { Key, Click, DoubleClick, WheelUp, WheelDown, Text };
  Kind What = Key;
  uint16_t Word = 0; // Key: its BIOS key word
  char32_t Char = 0; // Key, Text: the character typed, if it is one
  int Row = -1;      // mouse: the row of the PC screen, 0-based

  static Gesture Pressed(uint16_t word, char32_t typed = 0) {
    return {Key, word, typed, -1};
  }
  static Gesture Typed(char32_t typed) { return {Text, 0, typed, -1}; }
  static Gesture Mouse(Kind what, int row) { return {what, 0, 0, row}; }
};

} // namespace host
