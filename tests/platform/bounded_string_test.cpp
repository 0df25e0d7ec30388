// The one text type of the program.
#include <gtest/gtest.h>

#include <string>

#include "platform/bounded_string.hpp"

namespace {

// Checks that a bounded string drops whatever exceeds its capacity when it is assigned, extended
// or joined, and that equality needs the same length and the same case.
TEST(BoundedString, KeepsTheFirstCharactersUpToItsCapacity) {
  BoundedString<5> t;
  t.Assign("ABCDEFG");
  EXPECT_EQ(std::string(t.Text, t.Length()), "ABCDE");
  t.Append('X');
  EXPECT_EQ(t.Length(), 5);
  Text255 long1 = TextOf(std::string(200, 'a').c_str());
  // Joined whole this would be 200 + 200 = 400 characters.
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

} // namespace
