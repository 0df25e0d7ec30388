// The PC screen the terminal gets: the terminal's size on an EGA or a
// VGA, from 80x25 up, unless --screen asks for a size; the PC's own modes
// (the tallest the terminal holds) with --dos-names, --rows or /50.
#include "host/command_line/screen_rows.hpp"

#include <gtest/gtest.h>

namespace host {
namespace {

using emu::Adapter;

TEST(ScreenRowsTest, TheTallestScreenTheTerminalHolds) {
  const struct {
    Adapter Asked;
    std::optional<int> Rows;
    // One element may hold several switches, as "/q+ /50" does.
    std::vector<std::string> Words;
    int Lines;
    Adapter Emulated;
    // Whether a word asking for more rows must be added: not when the words already hold /50, nor
    // for 25 rows.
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
    // With 60 lines each mode fits, so the terminal's height cannot be the reason for a refusal.
    Outcome<ScreenRows> got = ChooseRows(c.Asked, c.Rows, c.Words, 60);
    EXPECT_FALSE(got);
    EXPECT_NE(got.Error().find(c.Message), std::string::npos) << got.Error();
  }
}

// Columns are kept first, up to 255, and rows are cut to fit 32 KiB at two bytes a cell. 300x100
// becomes 255x64, which takes 32640 bytes where 65 rows would take 33150; 80x250 becomes 80x204,
// again 32640. A side below 80 or 25 is raised to it, so 60x10 gives 80x25.
TEST(ScreenRowsTest, TheTextModeTakesTheTerminalsSize) {
  using emu::TextSize;
  const ScreenAsked vga{};
  // Each copy differs from the plain VGA request in one field, set below.
  ScreenAsked ega = vga, cga = vga, mda = vga, pcOnly = vga, rows43 = vga;
  ega.Adapter = Adapter::Ega;
  cga.Adapter = Adapter::Cga;
  mda.Adapter = Adapter::Mda;
  pcOnly.AsThePc = true;
  rows43.Rows = 43;
  const struct {
    const char *What;
    ScreenAsked Asked;
    std::vector<std::string> Words;
    TerminalSize Terminal;
    Adapter Emulated;
    bool FontWord;
    // 80x25 wherever the PC's own modes are used, however big the terminal; a taller mode then
    // shows in Emulated and FontWord, as Ega and true for --rows 43.
    TextSize Text;
  } cases[] = {
      {"80x24 keeps 25 rows", vga, {}, {80, 24}, Adapter::Vga, false, {80, 25}},
      {"80x25", vga, {}, {80, 25}, Adapter::Vga, false, {80, 25}},
      {"97x31", vga, {}, {97, 31}, Adapter::Vga, false, {97, 31}},
      {"120x40", vga, {}, {120, 40}, Adapter::Vga, false, {120, 40}},
      {"200x60", vga, {}, {200, 60}, Adapter::Vga, false, {200, 60}},
      {"narrow and short", vga, {}, {60, 10}, Adapter::Vga, false, {80, 25}},
      {"rows give way to memory",
       vga,
       {},
       {300, 100},
       Adapter::Vga,
       false,
       {255, 64}},
      {"tall and narrow", vga, {}, {80, 250}, Adapter::Vga, false, {80, 204}},
      {"an EGA too", ega, {}, {132, 43}, Adapter::Ega, false, {132, 43}},
      {"not known", vga, {}, {0, 0}, Adapter::Vga, false, {80, 25}},
      {"--dos-names", pcOnly, {}, {120, 50}, Adapter::Vga, true, {80, 25}},
      {"--rows", rows43, {}, {120, 50}, Adapter::Ega, true, {80, 25}},
      {"/50", vga, {"/50"}, {120, 60}, Adapter::Vga, false, {80, 25}},
      {"a CGA", cga, {}, {120, 60}, Adapter::Cga, false, {80, 25}},
      {"an MDA", mda, {}, {120, 60}, Adapter::Mda, false, {80, 25}},
  };
  for (const auto &c : cases) {
    Outcome<ScreenRows> got = ChooseScreen(c.Asked, c.Words, c.Terminal);
    ASSERT_TRUE(got) << c.What << ": " << got.Error();
    EXPECT_EQ(got->Adapter, c.Emulated) << c.What;
    EXPECT_EQ(got->AddFontWord, c.FontWord) << c.What;
    EXPECT_EQ(got->Text, c.Text) << c.What << ": " << int(got->Text.Columns)
                                 << "x" << int(got->Text.Rows);
    // Holds the table to account too: the size must be one the emulated adapter has.
    EXPECT_TRUE(emu::HasTextSize(got->Adapter, got->Text)) << c.What;
  }
}

TEST(ScreenRowsTest, AScreenAskedForIsThatSizeOrRefused) {
  using emu::TextSize;
  const struct {
    Adapter Kind;
    TextSize Size;
    std::optional<int> Rows;
    std::vector<std::string> Words;
    const char *Refusal; // null: taken as asked
  } cases[] = {
      {Adapter::Vga, {80, 25}, {}, {}, nullptr},
      {Adapter::Vga, {80, 43}, {}, {}, nullptr},
      {Adapter::Vga, {132, 60}, {}, {}, nullptr},
      {Adapter::Vga, {255, 64}, {}, {}, nullptr},
      {Adapter::Mda, {80, 25}, {}, {}, nullptr},
      {Adapter::Vga, {255, 65}, {}, {}, "32 KiB"},
      {Adapter::Vga, {200, 100}, {}, {}, "32 KiB"},
      {Adapter::Cga, {120, 40}, {}, {}, "80x25 only"},
      {Adapter::Mda, {80, 50}, {}, {}, "80x25 only"},
      {Adapter::Vga, {120, 40}, 25, {}, "--rows"},
      {Adapter::Vga, {120, 40}, {}, {"/50"}, "/50"},
  };
  for (const auto &c : cases) {
    // The terminal is only 100x30, yet a size asked for is not cut to it: 255x64 comes out whole.
    ScreenAsked asked{c.Kind, c.Rows, c.Size, true};
    Outcome<ScreenRows> got = ChooseScreen(asked, c.Words, {100, 30});
    std::string what =
        std::to_string(c.Size.Columns) + "x" + std::to_string(c.Size.Rows);
    if (!c.Refusal) {
      ASSERT_TRUE(got) << what << ": " << got.Error();
      EXPECT_EQ(got->Text, c.Size) << what;
      // Here 43 rows leave a VGA a VGA, unlike the PC's own modes above, where they bring an EGA.
      EXPECT_EQ(got->Adapter, c.Kind) << what;
      EXPECT_FALSE(got->AddFontWord) << what;
      continue;
    }
    ASSERT_FALSE(got) << what;
    EXPECT_NE(got.Error().find(c.Refusal), std::string::npos) << got.Error();
    // The message must repeat the option with its size, such as --screen 255x65, so the user sees
    // what was refused.
    EXPECT_NE(got.Error().find("--screen " + what), std::string::npos)
        << got.Error();
  }
}

// Only the form and the range of each side are checked: 255x255 passes though it would need 130050
// bytes, as the memory limit is applied by ChooseScreen. Signs, leading zeros, blanks and a third
// number are refused.
TEST(ScreenRowsTest, SizesAreColumnsByRowsFrom80x25Up) {
  const struct {
    const char *Text;
    int Columns, Rows; // 0: not a size
  } cases[] = {
      {"120x40", 120, 40}, {"80X25", 80, 25}, {"255x255", 255, 255},
      {"79x25", 0, 0},     {"80x24", 0, 0},   {"256x30", 0, 0},
      {"120", 0, 0},       {"x40", 0, 0},     {"120x", 0, 0},
      {"120x40x2", 0, 0},  {"+120x40", 0, 0}, {"0120x40", 0, 0},
      {"120 x 40", 0, 0},  {"", 0, 0},
  };
  for (const auto &c : cases) {
    std::optional<emu::TextSize> got = ParseTextSize(c.Text);
    // 0 can mark a refusal because no size has fewer than 80 columns.
    if (c.Columns == 0) {
      EXPECT_FALSE(got) << c.Text;
      continue;
    }
    ASSERT_TRUE(got) << c.Text;
    EXPECT_EQ(got->Columns, c.Columns) << c.Text;
    EXPECT_EQ(got->Rows, c.Rows) << c.Text;
  }
}

} // namespace
} // namespace host
