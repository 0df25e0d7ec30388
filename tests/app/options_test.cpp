// Options from the command line, and the colour scheme from the start mode.
#include <gtest/gtest.h>

#include <string>

#include "app/options.hpp"
#include "platform/console.hpp"
#include "state/colours.hpp"
#include "state/options.hpp"
#include "support.hpp"

namespace {

// Blanks and tabs part the words, and a word counts only as a whole: /q+x, /q+/50 and /500 change
// nothing. Byte 01 is no separator, so the last tail is one unknown word.
TEST(ParseOptions, ComparesEachWordWholeAndExactly) {
  struct Case {
    const char *tail;
    const char *mask;
    uint16_t font;
  } cases[] = {
      {"", "*.*", 0},
      {" /q+", "*.", 0},
      {" /Q+", "*.", 0},
      {" /50", "*.*", 256},
      {" /q+ /50", "*.", 256},
      {" /50 /Q+", "*.", 256},
      {"  /50\t/q+  ", "*.", 256},
      {" /q+ /q+ /50 /50", "*.", 256},
      {" /q", "*.*", 0},
      {" /q-", "*.*", 0},
      {" /q+x", "*.*", 0},
      {" /q+/50", "*.*", 0},
      {" /500 /5", "*.*", 0},
      {" -q+ q+ /Q", "*.*", 0},
      {" /q+\r/50", "*.", 0}, // the tail ends at a carriage return
      {" /q+\x01/50", "*.*", 0},
  };
  for (const Case &c : cases) {
    auto pc = test::MakePc("drive C:\n");
    // The mask and font are globals that outlive a case: /50 alone expects *.* right after a tail
    // that gave *., so values left from the case before would fail here.
    pc->SetCommandTail(c.tail);
    ParseOptions();
    EXPECT_EQ(std::string(SearchMask.Text, SearchMask.Length()), c.mask)
        << "'" << c.tail << "'";
    EXPECT_EQ(FontFlag, c.font) << "'" << c.tail << "'";
  }
}

// Modes 1 and 3 give the colour scheme; 0, 2 and 7 the plain one. The high byte must not count:
// 103h acts as 3, 102h as 2.
TEST(ChooseColours, FollowsTheLowByteOfTheStartMode) {
  struct Case {
    uint16_t mode;
    uint8_t fg, bg, startFg, highlight;
  } cases[] = {
      {3, 14, 1, 15, 7},      {1, 14, 1, 15, 7},  {0x103, 14, 1, 15, 7},
      {7, 7, 0, 0x87, 7},     {2, 7, 0, 0x87, 7}, {0, 7, 0, 0x87, 7},
      {0x102, 7, 0, 0x87, 7},
  };
  for (const Case &c : cases) {
    ConsoleMode = c.mode;
    ChooseColours();
    EXPECT_EQ(TextFg, c.fg) << c.mode;
    EXPECT_EQ(TextBg, c.bg) << c.mode;
    EXPECT_EQ(StartDirFg, c.startFg) << c.mode;
    EXPECT_EQ(HighlightBg, c.highlight) << c.mode;
  }
}

} // namespace
