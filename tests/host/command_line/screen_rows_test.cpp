// How many rows the PC screen gets: the tallest the terminal holds unless
// /50 or --rows says otherwise.
#include "host/command_line/screen_rows.hpp"

#include <gtest/gtest.h>

namespace host {
namespace {

using emu::Adapter;

TEST(ScreenRowsTest, TheTallestScreenTheTerminalHolds) {
  const struct {
    Adapter Asked;
    std::optional<int> Rows;
    std::vector<std::string> Words;
    int Lines;
    Adapter Emulated;
    bool FontWord;
  } cases[] = {
      {Adapter::Vga, {}, {}, 30, Adapter::Vga, false},      // 25
      {Adapter::Vga, {}, {}, 0, Adapter::Vga, false},       // unknown: 25
      {Adapter::Vga, {}, {}, 43, Adapter::Ega, true},       // 43
      {Adapter::Vga, {}, {}, 49, Adapter::Ega, true},       // 43
      {Adapter::Vga, {}, {}, 50, Adapter::Vga, true},       // 50
      {Adapter::Vga, {}, {}, 200, Adapter::Vga, true},      // 50
      {Adapter::Ega, {}, {}, 60, Adapter::Ega, true},       // 43
      {Adapter::Cga, {}, {}, 60, Adapter::Cga, false},      // 25 only
      {Adapter::Mda, {}, {}, 60, Adapter::Mda, false},      // 25 only
      {Adapter::Vga, {}, {"/50"}, 30, Adapter::Vga, false}, // as asked
      {Adapter::Vga, {}, {"/q+ /50"}, 60, Adapter::Vga, false},
      {Adapter::Vga, 25, {}, 60, Adapter::Vga, false},
      {Adapter::Vga, 43, {}, 30, Adapter::Ega, true}, // too small: asks
      {Adapter::Vga, 50, {"/50"}, 60, Adapter::Vga, false},
      {Adapter::Vga, 43, {"/50"}, 60, Adapter::Ega, false},
  };
  for (const auto &c : cases) {
    Outcome<ScreenRows> got = ChooseRows(c.Asked, c.Rows, c.Words, c.Lines);
    ASSERT_TRUE(got) << got.Error();
    EXPECT_EQ(got->Adapter, c.Emulated) << c.Lines << " lines";
    EXPECT_EQ(got->AddFontWord, c.FontWord) << c.Lines << " lines";
  }
}

TEST(ScreenRowsTest, RowsThatCannotBeHadAreRefused) {
  const struct {
    Adapter Asked;
    int Rows;
    std::vector<std::string> Words;
    const char *Message;
  } cases[] = {
      {Adapter::Vga, 25, {"/50"}, "/50 asks for 43 or 50"},
      {Adapter::Cga, 43, {}, "25 rows only"},
      {Adapter::Mda, 50, {}, "25 rows only"},
      {Adapter::Ega, 50, {}, "25 or 43"},
  };
  for (const auto &c : cases) {
    Outcome<ScreenRows> got = ChooseRows(c.Asked, c.Rows, c.Words, 60);
    EXPECT_FALSE(got);
    EXPECT_NE(got.Error().find(c.Message), std::string::npos) << got.Error();
  }
}

} // namespace
} // namespace host
