#include "machine/machine.hpp"
#include "platform/console.hpp"

// Words are runs of characters above the blank; tabs and other control
// characters separate them as blanks do.
namespace {

struct Tail {
  char Text[128];
  uint8_t Length;
};

Tail ReadTail() {
  Tail t{};
  t.Length = DosCommandTail(t.Text);
  if (t.Length > 127)
    t.Length = 127;
  return t;
}

bool IsSeparator(char c) { return static_cast<uint8_t>(c) <= ' '; }

} // namespace

uint8_t ArgCount() {
  Tail t = ReadTail();
  uint8_t count = 0;
  bool inWord = false;
  for (uint8_t i = 0; i < t.Length; ++i) {
    bool sep = IsSeparator(t.Text[i]);
    if (!sep && !inWord)
      ++count;
    inWord = !sep;
  }
  return count;
}

Text255 ArgText(uint8_t index) {
  Tail t = ReadTail();
  Text255 word;
  uint8_t count = 0;
  bool inWord = false;
  for (uint8_t i = 0; i < t.Length; ++i) {
    bool sep = IsSeparator(t.Text[i]);
    if (!sep && !inWord)
      ++count;
    inWord = !sep;
    if (inWord && count == index)
      word.Append(t.Text[i]);
  }
  return word;
}
