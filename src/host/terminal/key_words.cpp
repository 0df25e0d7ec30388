/*
 * Turns one keystroke into a BIOS key word by two routes. ncurses key codes are looked up in a
 * table, while typed characters pass through fixed cases, then ranges, then code page 437. Either
 * route returns an empty optional when it finds no key.
 */
#include "host/terminal/key_words.hpp"

#include <curses.h>

#include "machine/emulated/pc/cp437.hpp"
#include "machine/emulated/pc/keys.hpp"

namespace host {
namespace {

namespace key = emu::key;

struct FunctionKey {
  int Key;
  uint16_t Word;
};

// Enter, Backspace and Tab come as characters on most terminals; some send
// the keypad codes instead.
const FunctionKey FunctionKeys[] = {
    {KEY_UP, key::Up},
    {KEY_DOWN, key::Down},
    {KEY_LEFT, key::Left},
    {KEY_RIGHT, key::Right},
    {KEY_HOME, key::Home},
    {KEY_END, key::End},
    {KEY_PPAGE, key::PgUp},
    {KEY_NPAGE, key::PgDn},
    {KEY_IC, key::Ins},
    {KEY_DC, key::Del},
    {KEY_A1, key::Home},
    {KEY_A3, key::PgUp},
    {KEY_B2, key::KeypadCentre},
    {KEY_C1, key::End},
    {KEY_C3, key::PgDn},
    {KEY_F(1), key::F1},
    {KEY_F(2), key::F2},
    {KEY_F(3), key::F3},
    {KEY_F(4), key::F4},
    {KEY_F(5), key::F5},
    {KEY_F(6), key::F6},
    {KEY_F(7), key::F7},
    {KEY_F(8), key::F8},
    {KEY_F(9), key::F9},
    {KEY_F(10), key::F10},
    {KEY_F(11), key::F11},
    {KEY_F(12), key::F12},
    {KEY_ENTER, key::Enter},
    {KEY_BACKSPACE, key::Backspace},
    {KEY_BTAB, key::ShiftTab},
};

// The scan code fills the high byte and ch the low one. c only picks the key: Ctrl-A passes 'a'
// with ch 1.
uint16_t CharacterKeyWord(char c, uint8_t ch) {
  return static_cast<uint16_t>(key::ScanCodeOf(c) << 8 | ch);
}

} // namespace

std::optional<uint16_t> FunctionKeyWord(int key) {
  for (const FunctionKey &k : FunctionKeys)
    if (k.Key == key) return k.Word;
  return std::nullopt;
}

std::optional<uint16_t> CharacterWord(char32_t ch) {
  // These cases must come before the ranges below: Tab (0x09) also lies within 0x01 to 0x1A and
  // would otherwise become Ctrl-I.
  switch (ch) {
  case '\r':
  case '\n':
    return key::Enter;
  case 0x1B:
    return key::Esc;
  case '\t':
    return key::Tab;
  case 0x08:
  case 0x7F:
    return key::Backspace;
  case SecondF10:
    return key::F10;
  case 0x03:
    return BreakWord; // Ctrl-C when the terminal does not make it a signal
  default:
    break;
  }
  if (ch >= 0x01 && ch <= 0x1A) // Ctrl-letter: the letter's key
    return CharacterKeyWord(static_cast<char>('a' + ch - 1),
                            static_cast<uint8_t>(ch));
  if (ch >= 0x20 && ch < 0x7F)
    return CharacterKeyWord(static_cast<char>(ch), static_cast<uint8_t>(ch));
  if (ch >= 0x80) {
    // A character that maps to a byte below 0x80 gives no key. é is 0x82 in code page 437, so its
    // word is 0x0082.
    if (auto byte = emu::UnicodeToCp437(ch); byte && *byte >= 0x80)
      return *byte; // Alt+keypad entry on a PC: scan code 0
  }
  return std::nullopt;
}

} // namespace host
