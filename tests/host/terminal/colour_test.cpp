// How the PC's 16 colours reach terminals of 8, 16 or 256 colours, any
// colour, or none, and the pairs they take.
#include <gtest/gtest.h>

#include "host/terminal/colour_pairs.hpp"
#include "host/terminal/colours.hpp"
#include "host/terminal/terminal_type.hpp"

namespace host {
namespace {

TEST(ColourTest, EachTerminalGetsThePaletteItCanShow) {
  const struct {
    bool Want, Has;
    int Colours;
    Palette Expected;
  } cases[] = {
      {true, true, 0x1000000, Palette::Direct}, // xterm-direct, tmux-direct
      {true, true, 256, Palette::Colours256},   // xterm-256color
      {true, true, 88, Palette::Colours16},
      {true, true, 16, Palette::Colours16},
      {true, true, 8, Palette::Colours8}, // xterm, screen, linux
      {true, false, 0, Palette::Mono},    // xterm-mono
      {true, true, 2, Palette::Mono},
      {false, true, 256, Palette::Mono}, // NO_COLOR, --color=never
  };
  for (const auto &c : cases)
    EXPECT_EQ(PaletteFor(c.Want, c.Has, c.Colours), c.Expected)
        << c.Colours << " colours";
}

TEST(ColourTest, OnEightColoursBrightIsBoldOfTheNearestColour) {
  // Yellow (PC 14) on blue (1): ANSI yellow 3, bold, on ANSI blue 4.
  CellStyle s = StyleOf(0x1E, Palette::Colours8, false);
  EXPECT_EQ(s.Fg, 3);
  EXPECT_EQ(s.Bg, 4);
  EXPECT_TRUE(s.Bold);
  // Blue on light grey, the highlight: not bright, no bold.
  s = StyleOf(0x71, Palette::Colours8, false);
  EXPECT_EQ(s.Fg, 4);
  EXPECT_EQ(s.Bg, 7);
  EXPECT_FALSE(s.Bold);
  // With 16 colours the bright one is its own colour.
  s = StyleOf(0x1E, Palette::Colours16, false);
  EXPECT_EQ(s.Fg, 11);
  EXPECT_FALSE(s.Bold);
}

TEST(ColourTest, MonochromeShowsLightBackgroundsReversedAndMdaUnderlines) {
  const struct {
    uint8_t Attr;
    bool Mda;
    bool Reverse, Bold, Underline, Blink;
  } cases[] = {
      {0x07, false, false, false, false, false}, // plain text
      {0x0F, false, false, true, false, false},  // bright: bold
      {0x70, false, true, false, false, false},  // the highlight
      {0x47, false, false, false, false, false}, // light on red: as it is
      {0x40, false, true, false, false, false},  // black on a colour
      {0x17, false, false, false, false, false}, // light on a dark colour
      {0x87, false, false, false, false, true},  // blink
      {0x01, true, false, false, true, false},   // MDA underline
      {0x09, true, false, true, true, false},    // bright underline
      {0x81, true, false, false, true, true},    // blinking underline
      {0x11, true, false, false, false, false},  // not 11h
      {0x71, true, true, false, false, false},   // nor 71h: reverse
      {0x01, false, false, false, false, false}, // a colour card: blue
  };
  for (const auto &c : cases) {
    CellStyle s = StyleOf(c.Attr, Palette::Mono, c.Mda);
    EXPECT_EQ(s.Reverse, c.Reverse) << std::hex << int(c.Attr) << c.Mda;
    EXPECT_EQ(s.Bold, c.Bold) << std::hex << int(c.Attr) << c.Mda;
    EXPECT_EQ(s.Underline, c.Underline) << std::hex << int(c.Attr) << c.Mda;
    EXPECT_EQ(s.Blink, c.Blink) << std::hex << int(c.Attr) << c.Mda;
  }
}

TEST(ColourTest, BeyondSixteenColoursTheVgaRgbOrTheNearestFixedColour) {
  const struct {
    int Pc;
    uint32_t Rgb;
    int Of256; // the nearest of 16-255: cube level 5F for 55, AF for AA
  } cases[] = {
      {0, 0x000000, 16},   {1, 0x0000AA, 19},   {2, 0x00AA00, 34},
      {3, 0x00AAAA, 37},   {4, 0xAA0000, 124},  {5, 0xAA00AA, 127},
      {6, 0xAA5500, 130},  {7, 0xAAAAAA, 248},  {8, 0x555555, 240},
      {9, 0x5555FF, 63},   {10, 0x55FF55, 83},  {11, 0x55FFFF, 87},
      {12, 0xFF5555, 203}, {13, 0xFF55FF, 207}, {14, 0xFFFF55, 227},
      {15, 0xFFFFFF, 231},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(VgaRgb(c.Pc), c.Rgb) << c.Pc;
    EXPECT_EQ(Nearest256(c.Rgb), c.Of256) << c.Pc;
    EXPECT_EQ(Vga256(c.Pc), c.Of256) << c.Pc;
  }
  // The highlight, bright white on light grey, as the terminal gets it.
  CellStyle s = StyleOf(0x7F, Palette::Direct, false);
  EXPECT_EQ(s.Fg, 0xFFFFFF);
  EXPECT_EQ(s.Bg, 0xAAAAAA);
  EXPECT_FALSE(s.Bold);
  // Black: not 0-7, which direct-colour entries send as palette colours.
  EXPECT_EQ(StyleOf(0x07, Palette::Direct, false).Bg, 0x010101);
  s = StyleOf(0x7F, Palette::Colours256, false);
  EXPECT_EQ(s.Fg, 231);
  EXPECT_EQ(s.Bg, 248);
  // The blink bit stays blink, not a bright background.
  s = StyleOf(0x9E, Palette::Direct, false);
  EXPECT_EQ(s.Bg, 0x0000AA);
  EXPECT_TRUE(s.Blink);
}

TEST(ColourTest, ATerminalThatTakesAnyColourIsToldByColorterm) {
  const struct {
    const char *Term, *Colorterm, *Direct;
  } cases[] = {
      {"xterm-256color", "truecolor", "xterm-direct"},
      {"xterm-256color", "24bit", "xterm-direct"},
      {"tmux-256color", "truecolor", "tmux-direct"},
      {"xterm-color", "truecolor", "xterm-direct"},
      {"rxvt-88color", "truecolor", "rxvt-direct"},
      {"xterm", "truecolor", "xterm-direct"},
      {"xterm-direct", "truecolor", ""}, // already direct
      {"xterm-256color", "", ""},
      {"xterm-256color", "yes", ""},
      {"", "truecolor", ""},
  };
  for (const auto &c : cases)
    EXPECT_EQ(DirectColourType(c.Term, c.Colorterm), c.Direct)
        << c.Term << " " << c.Colorterm;
}

TEST(ColourTest, PairsAreTakenAsNeededAndReused) {
  ColourPairs pairs(64); // pair 0 is the terminal's own: 63 to hand out
  auto first = pairs.For(3, 4);
  ASSERT_TRUE(first);
  EXPECT_EQ(first->Number, 1);
  EXPECT_TRUE(first->New);
  auto again = pairs.For(3, 4);
  ASSERT_TRUE(again);
  EXPECT_EQ(again->Number, 1);
  EXPECT_FALSE(again->New);
  // Every combination of 8 x 8 colours but one fits in 63 pairs.
  int handed = 1;
  for (int bg = 0; bg < 8; ++bg)
    for (int fg = 0; fg < 8; ++fg)
      if (auto p = pairs.For(fg, bg); p && p->New) ++handed;
  EXPECT_EQ(handed, 63);
  // Once all are taken a new combination gets none; known ones still do.
  EXPECT_FALSE(pairs.For(15, 0));
  EXPECT_TRUE(pairs.For(3, 4));
  ColourPairs none(0);
  EXPECT_FALSE(none.For(1, 2));
  // Colours may be RGB values.
  ColourPairs direct(0x10000);
  EXPECT_EQ(direct.For(0xFFFFFF, 0xAAAAAA)->Number, 1);
  EXPECT_EQ(direct.For(0x0000AA, 0x010101)->Number, 2);
}

} // namespace
} // namespace host
