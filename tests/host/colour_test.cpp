// How the PC's 16 colours reach terminals of 8, 16 or 256 colours, or
// none, and the pairs they take.
#include <gtest/gtest.h>

#include "host/terminal/cell_style.hpp"
#include "host/terminal/colour_pairs.hpp"

namespace host {
namespace {

TEST(ColourTest, EachTerminalGetsThePaletteItCanShow) {
  const struct {
    bool Want, Has;
    int Colours;
    Palette Expected;
  } cases[] = {
      {true, true, 256, Palette::Colours16}, // xterm-256color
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
}

} // namespace
} // namespace host
