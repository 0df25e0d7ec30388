// Blanks and centring of the drawing primitives.
#include <gtest/gtest.h>

#include <string>

#include "screen/draw.hpp"

namespace {

std::string Str(const Text255 &t) {
  return std::string(t.Text, t.Length());
}

TEST(Spaces, GivesThatManyBlanks) {
  EXPECT_EQ(Spaces(0).Length(), 0);
  // 255 is the greatest length a Text255 can hold.
  EXPECT_EQ(Str(Spaces(255)), std::string(255, ' '));
}

// A width of 75 and 62 characters leave 13 blanks: 6 go left and 7 right. A text as long as the
// field gets none, and an empty text in 5 columns splits into 2 and 3.
TEST(CenterPad, PutsTheOddBlankOnTheRight) {
  struct Case {
    uint8_t width;
    int length;
    int left, right;
  } cases[] = {
      {75, 62, 6, 7},   {75, 61, 7, 7},   {70, 70, 0, 0}, {70, 20, 25, 25},
      {70, 23, 23, 24}, {79, 42, 18, 19}, {5, 0, 2, 3},
  };
  for (const Case &c : cases) {
    std::string text(c.length, 'x');
    std::string padded = Str(CenterPad(c.width, TextOf(text.c_str())));
    EXPECT_EQ(padded,
              std::string(c.left, ' ') + text + std::string(c.right, ' '))
        << int(c.width) << "/" << c.length;
  }
}

TEST(CenterPad, CutsATextLongerThanTheFieldToItsWidth) {
  EXPECT_EQ(Str(CenterPad(5, TextOf("ABCDEFG"))), "ABCDE");
}

} // namespace
