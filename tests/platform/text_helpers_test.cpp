// The small text helpers everything is built from.
#include <gtest/gtest.h>

#include <string>

#include "platform/bounded_string.hpp"
#include "screen/draw.hpp"
#include "tree/dir_list.hpp"
#include "tree/line_builder.hpp"

namespace {

// Checks the string helpers one by one, through Str, which turns their result into a std::string
// by its stored length. The cases dwell on the edges: empty text, a full string, a backslash at
// either end, and a field narrower than its text.
std::string Str(const Text255 &t) {
  return std::string(t.Text, t.Length());
}

TEST(BoundedString, KeepsTheFirstCharactersUpToItsCapacity) {
  BoundedString<5> t;
  t.Assign("ABCDEFG");
  EXPECT_EQ(std::string(t.Text, t.Length()), "ABCDE");
  // Adding to a full string changes nothing; the length stays 5.
  t.Append('X');
  EXPECT_EQ(t.Length(), 5);
  Text255 long1 = TextOf(std::string(200, 'a').c_str());
  EXPECT_EQ(Concat(long1, long1).Length(), 255);
}

TEST(BoundedString, ComparesExactlyWithCaseCounted) {
  EXPECT_TRUE(TextOf("C:\\DOS") == TextOf("C:\\DOS"));
  EXPECT_FALSE(TextOf("C:\\DOS") == TextOf("C:\\dos"));
  EXPECT_FALSE(TextOf("C:\\DOS") == TextOf("C:\\DOS\\"));
  EXPECT_TRUE(TextOf("/q+") == "/q+");
  EXPECT_FALSE(TextOf("/q+x") == "/q+");
  EXPECT_FALSE(TextOf("/q") == "/q+");
}

TEST(CutAtLast, CutsInFrontOfTheLastBackslashButNeverAtTheEnd) {
  struct Case {
    const char *text;
    const char *expected;
  } cases[] = {
      {"C:\\TOOLS\\SRC", "C:\\TOOLS"},
      {"C:\\TOOLS", "C:"},
      {"C:", ""},
      {"C:\\", ""}, // the final backslash is not examined
      {"C", ""},
      {"", ""},
      {"\\A", ""}, // position 1 holds it: nothing in front
  };
  // A count of 255 deletes all from the backslash on: in C:\TOOLS it is character 3, which leaves
  // C:. With no backslash to cut at, the result is empty, not the unchanged text.
  for (const Case &c : cases)
    EXPECT_EQ(Str(CutAtLast(TextOf(c.text), '\\', 255)), c.expected) << c.text;
}

TEST(CutAtLast, DeletesCountCharactersFromTheFoundPosition) {
  EXPECT_EQ(Str(CutAtLast(TextOf("AB\\CDEF"), '\\', 2)), "ABDEF");
  // Only the last backslash goes; the one after AB stays.
  EXPECT_EQ(Str(CutAtLast(TextOf("AB\\CD\\E"), '\\', 1)), "AB\\CDE");
}

TEST(AddBackslash, AppendsOneUnlessThereIsOne) {
  EXPECT_EQ(Str(AddBackslash(TextOf("C:\\"))), "C:\\");
  EXPECT_EQ(Str(AddBackslash(TextOf("C:\\TOOLS"))), "C:\\TOOLS\\");
  EXPECT_EQ(Str(AddBackslash(TextOf(""))), "\\");
}

TEST(Spaces, GivesThatManyBlanks) {
  EXPECT_EQ(Spaces(0).Length(), 0);
  EXPECT_EQ(Str(Spaces(255)), std::string(255, ' '));
}

TEST(CenterPad, PutsTheOddBlankOnTheRight) {
  struct Case {
    uint8_t width;
    int length;
    int left, right;
  } cases[] = {
      {75, 62, 6, 7},   {75, 61, 7, 7},   {70, 70, 0, 0}, {70, 20, 25, 25},
      {70, 23, 23, 24}, {79, 42, 18, 19}, {5, 0, 2, 3},
  };
  // The left side gets half the free space, rounded down: 75 - 62 = 13 gives 6 blanks on the left
  // and 7 on the right.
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
