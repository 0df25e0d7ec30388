/*
 * Keeps the table of key names and finds a character's scan code from its place in a row of
 * neighbouring keys.
 */
#include "machine/emulated/pc/keys.hpp"

#include <cstring>

namespace emu::key {
namespace {

constexpr Named NamedKeys[] = {
    {"Up", Up},
    {"Down", Down},
    {"Left", Left},
    {"Right", Right},
    {"Home", Home},
    {"End", End},
    {"PgUp", PgUp},
    {"PgDn", PgDn},
    {"Ins", Ins},
    {"Del", Del},
    {"Enter", Enter},
    {"Esc", Esc},
    {"Tab", Tab},
    {"Space", Space},
    {"Backspace", Backspace},
    {"CtrlBreak", CtrlBreak},
    {"F1", F1},
    {"F2", F2},
    {"F3", F3},
    {"F4", F4},
    {"F5", F5},
    {"F6", F6},
    {"F7", F7},
    {"F8", F8},
    {"F9", F9},
    {"F10", F10},
    {"F11", F11},
    {"F12", F12},
};

// The character keys by rows: the shifted character shares its key's scan
// code.
struct KeyRow {
  uint8_t FirstScan;
  const char *Plain;
  const char *Shifted;
};

// Scan codes rise by one along a row, so position counts: both strings of a row must list the same
// keys in the same order.
constexpr KeyRow KeyRows[] = {
    {0x02, "1234567890-=", "!@#$%^&*()_+"},
    {0x10, "qwertyuiop[]", "QWERTYUIOP{}"},
    {0x1E, "asdfghjkl;'`", "ASDFGHJKL:\"~"},
    {0x2B, "\\zxcvbnm,./", "|ZXCVBNM<>?"},
};

constexpr uint8_t SpaceBar = Space >> 8;

} // namespace

std::span<const Named> Names() {
  return NamedKeys;
}

uint8_t ScanCodeOf(char ch) {
  // strchr also finds a string's closing zero, so without this test a zero character would get a
  // code just past the first row.
  if (ch == '\0') return 0;
  if (ch == ' ') return SpaceBar;
  for (const KeyRow &row : KeyRows)
    for (const char *keys : {row.Plain, row.Shifted})
      if (const char *at = std::strchr(keys, ch))
        return static_cast<uint8_t>(row.FirstScan + (at - keys));
  return 0;
}

} // namespace emu::key
