/*
 * Turns the command line's words and the current video mode into shared settings; the defaults are
 * set first, so an unknown word changes nothing.
 */
#include "app/options.hpp"

#include "platform/console.hpp"
#include "state/colours.hpp"
#include "state/options.hpp"

void ParseOptions() {
  SearchMask.Assign("*.*");
  FontFlag = 0;
  uint8_t count = ArgCount();
  for (uint8_t i = 1; i <= count; ++i) {
    Text255 word = ArgText(i);
    if (word == "/q+" || word == "/Q+") SearchMask.Assign("*.");
    if (word == "/50") FontFlag = 256;
  }
}

void ChooseColours() {
  // Masking drops anything above the low byte: 259 counts as 3.
  uint8_t mode = static_cast<uint8_t>(ConsoleMode & 0xFF);
  HighlightBg = 7;
  if (mode == 1 || mode == 3) {
    TextBg = 1;
    TextFg = 14;
    StartDirFg = 15;
  } else {
    TextBg = 0;
    TextFg = 7;
    StartDirFg = 0x87;
  }
}
