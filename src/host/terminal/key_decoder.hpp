// Keys from what ncurses hands over. ncurses turns the key sequences its
// terminfo entry names into key codes; every other sequence comes as Esc
// and the rest as typed characters. The decoder reads those: the cursor
// keys, Home, End, PgUp, PgDn, Ins, Del and F1-F12 in the forms xterm,
// rxvt, the Linux console, screen and tmux send, in normal and in
// application mode alike (a terminal sends the normal forms before the
// program turns keypad mode on, and many send them always). A sequence it
// does not know (Ctrl-Left, Shift-F5, a mouse report ncurses did not take)
// is read whole and does nothing. A lone Esc, or Esc then another key, is
// Esc. What comes out keeps the order of what went in.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace host {

// A key sequence the decoder knows: the text after Esc and its key.
struct KnownSequence {
  const char *Text;
  uint16_t Word;
};
std::span<const KnownSequence> KnownSequences();

struct Decoded {
  enum Kind { Key, Resized, Mouse, Text };
  Kind What = Key;
  uint16_t Word = 0; // Key: a BIOS key word
  char32_t Char = 0; // Key, Text: the character typed, if it is one (Text:
                     // one a PC keyboard cannot type, such as д or 下)
};

class KeyDecoder {
public:
  // A character as get_wch gives it; what it completes is added to out.
  void Character(char32_t ch, std::vector<Decoded> &out);
  // An ncurses key code (KEY_DOWN, KEY_RESIZE, KEY_MOUSE, ...).
  void Code(int code, std::vector<Decoded> &out);
  // Nothing more has come: an Esc held back is Esc, part of a sequence is
  // dropped.
  void End(std::vector<Decoded> &out);
  // Whether an Esc or part of a sequence is held back.
  bool Holding() const { return !held_.empty(); }

private:
  void Finish(std::vector<Decoded> &out);

  std::u32string held_; // Esc and what followed it so far
  int reportLeft_ = 0;  // bytes still to come of an X10 mouse report
};

} // namespace host
