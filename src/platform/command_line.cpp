#include "machine/machine.hpp"
#include "platform/console.hpp"

// Words are separated by blanks; a tab counts as a blank, as it does for
// COMMAND.COM.
namespace {

bool IsSeparator(char c) {
  return c == ' ' || c == '\t';
}

// Walks the words of the command tail: returns how many there are, and
// copies word number wanted (1-based) into word when one is asked for.
uint8_t WalkWords(uint8_t wanted, Text255 *word) {
  char tail[128] = {};
  uint8_t length = DosCommandTail(tail);
  if (length > 127) length = 127;
  uint8_t count = 0;
  bool inWord = false;
  for (uint8_t i = 0; i < length && tail[i] != '\r'; ++i) {
    bool separator = IsSeparator(tail[i]);
    if (!separator && !inWord) ++count;
    inWord = !separator;
    if (inWord && word && count == wanted) word->Append(tail[i]);
  }
  return count;
}

} // namespace

uint8_t ArgCount() {
  return WalkWords(0, nullptr);
}

Text255 ArgText(uint8_t index) {
  Text255 word;
  WalkWords(index, &word);
  return word;
}
