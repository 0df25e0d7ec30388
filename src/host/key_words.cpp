#include "host/key_words.hpp"

#include <curses.h>

#include <cstring>

#include "machine/emulated/pc/cp437.hpp"

namespace host {
namespace {

struct FunctionKey {
  int Key;
  uint16_t Word;
};

// Enter, Backspace and Tab come as characters on most terminals; some send
// the keypad codes instead.
const FunctionKey FunctionKeys[] = {
    {KEY_UP, 0x4800},    {KEY_DOWN, 0x5000},      {KEY_LEFT, 0x4B00},
    {KEY_RIGHT, 0x4D00}, {KEY_HOME, 0x4700},      {KEY_END, 0x4F00},
    {KEY_PPAGE, 0x4900}, {KEY_NPAGE, 0x5100},     {KEY_IC, 0x5200},
    {KEY_DC, 0x5300},    {KEY_A1, 0x4700},        {KEY_A3, 0x4900},
    {KEY_B2, 0x4C00},    {KEY_C1, 0x4F00},        {KEY_C3, 0x5100},
    {KEY_F(1), 0x3B00},  {KEY_F(2), 0x3C00},      {KEY_F(3), 0x3D00},
    {KEY_F(4), 0x3E00},  {KEY_F(5), 0x3F00},      {KEY_F(6), 0x4000},
    {KEY_F(7), 0x4100},  {KEY_F(8), 0x4200},      {KEY_F(9), 0x4300},
    {KEY_F(10), 0x4400}, {KEY_F(11), 0x8500},     {KEY_F(12), 0x8600},
    {KEY_ENTER, 0x1C0D}, {KEY_BACKSPACE, 0x0E08}, {KEY_BTAB, 0x0F00},
};

// Scan codes of the US keyboard, by the keys' rows: the character on a key
// (shifted or not) finds its scan code here.
const struct {
  const char *Plain, *Shifted;
  uint8_t FirstScan;
} KeyRows[] = {
    {"1234567890-=", "!@#$%^&*()_+", 0x02},
    {"qwertyuiop[]", "QWERTYUIOP{}", 0x10},
    {"asdfghjkl;'`", "ASDFGHJKL:\"~", 0x1E},
    {"\\zxcvbnm,./", "|ZXCVBNM<>?", 0x2B},
};

uint8_t ScanOf(char c) {
  for (const auto &row : KeyRows) {
    if (const char *p = std::strchr(row.Plain, c))
      return static_cast<uint8_t>(row.FirstScan + (p - row.Plain));
    if (const char *p = std::strchr(row.Shifted, c))
      return static_cast<uint8_t>(row.FirstScan + (p - row.Shifted));
  }
  return c == ' ' ? 0x39 : 0;
}

} // namespace

std::optional<uint16_t> FunctionKeyWord(int key) {
  for (const FunctionKey &k : FunctionKeys)
    if (k.Key == key) return k.Word;
  return std::nullopt;
}

std::optional<uint16_t> CharacterWord(char32_t ch) {
  switch (ch) {
  case '\r':
  case '\n':
    return 0x1C0D;
  case 0x1B:
    return 0x011B;
  case '\t':
    return 0x0F09;
  case 0x08:
  case 0x7F:
    return 0x0E08;
  case SecondF10:
    return 0x4400;
  case 0x03:
    return BreakWord; // Ctrl-C when the terminal does not make it a signal
  default:
    break;
  }
  if (ch >= 0x01 && ch <= 0x1A) // Ctrl-letter: the letter's key
    return static_cast<uint16_t>(ScanOf(static_cast<char>('a' + ch - 1)) << 8 |
                                 ch);
  if (ch >= 0x20 && ch < 0x7F)
    return static_cast<uint16_t>(ScanOf(static_cast<char>(ch)) << 8 | ch);
  if (ch >= 0x80) {
    if (auto byte = emu::UnicodeToCp437(ch); byte && *byte >= 0x80)
      return *byte; // Alt+keypad entry on a PC: scan code 0
  }
  return std::nullopt;
}

int FunctionKeyOf(uint16_t word) {
  for (const FunctionKey &k : FunctionKeys)
    if (k.Word == word && (word & 0xFF) == 0) return k.Key;
  return 0;
}

} // namespace host
