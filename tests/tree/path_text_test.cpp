// The path helpers of the scan and the line builder.
#include <gtest/gtest.h>

#include <string>

#include "tree/dir_list.hpp"
#include "tree/line_builder.hpp"

namespace {

std::string Str(const Text255 &t) {
  return std::string(t.Text, t.Length());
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
  for (const Case &c : cases)
    EXPECT_EQ(Str(CutAtLast(TextOf(c.text), '\\', 255)), c.expected) << c.text;
}

TEST(CutAtLast, DeletesCountCharactersFromTheFoundPosition) {
  EXPECT_EQ(Str(CutAtLast(TextOf("AB\\CDEF"), '\\', 2)), "ABDEF");
  EXPECT_EQ(Str(CutAtLast(TextOf("AB\\CD\\E"), '\\', 1)), "AB\\CDE");
}

TEST(AddBackslash, AppendsOneUnlessThereIsOne) {
  EXPECT_EQ(Str(AddBackslash(TextOf("C:\\"))), "C:\\");
  EXPECT_EQ(Str(AddBackslash(TextOf("C:\\TOOLS"))), "C:\\TOOLS\\");
  EXPECT_EQ(Str(AddBackslash(TextOf(""))), "\\");
}

} // namespace
