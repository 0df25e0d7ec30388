// The size and place of the tree view.
#include <gtest/gtest.h>

#include "browser/layout.hpp"
#include "platform/console.hpp"
#include "tree/line_builder.hpp"

namespace {

// Makes the whole screen the window. Bounds are 0-based and inclusive, so 25 rows end at 24; rows
// must be at least 1.
void Screen(uint8_t rows) {
  WindowMinX = WindowMinY = 0;
  WindowMaxX = 79;
  WindowMaxY = static_cast<uint8_t>(rows - 1);
}

// Left and right add up to 78 in each case, which keeps the view centred. Four more characters of
// line widen it by 6 and 4 columns in turn: 15, 21, 25, 31.
TEST(ComputeView, WidthFollowsTheLongestLineOn80Columns) {
  struct Case {
    uint8_t maxLineLen;
    uint8_t left, right;
  } cases[] = {{4, 32, 46},  {8, 29, 49},  {12, 27, 51}, {16, 24, 54},
               {20, 22, 56}, {24, 19, 59}, {28, 17, 61}, {32, 14, 64},
               {36, 12, 66}, {40, 9, 69},  {44, 7, 71},  {48, 4, 74},
               {52, 2, 76}};
  for (const Case &c : cases) {
    Screen(25);
    MaxLineLen = c.maxLineLen;
    NodeCount = 41;
    ComputeView();
    EXPECT_EQ(ViewLeft, c.left) << int(c.maxLineLen);
    EXPECT_EQ(ViewRight, c.right) << int(c.maxLineLen);
  }
}

// The height is the node count, rounded up to an odd number, plus the two empty lines: 4 nodes
// give 5 + 2 = 7 rows, 9 to 15. It stops growing once the top reaches row 6, at 10 nodes on 25
// rows and 34 on 50.
TEST(ComputeView, HeightFollowsTheNumberOfNodesUpToTheScreen) {
  struct Case {
    uint8_t rows;
    uint16_t nodes;
    uint8_t top, bottom;
  } cases[] = {
      {25, 2, 10, 14},
      {25, 3, 10, 14},
      {25, 4, 9, 15},
      {25, 5, 9, 15},
      {25, 6, 8, 16},
      {25, 7, 8, 16},
      {25, 8, 7, 17},
      {25, 9, 7, 17},
      {25, 10, 6, 18},
      {25, 41, 6, 18},
      {25, 254, 6, 18},
      {43, 41, 6, 36},
      {50, 41, 6, 42},
      {50, 34, 6, 42},
      {50, 33, 7, 41},
      // LineNo wraps at 256 nodes, the view does not: it is sized from
      // the real count.
      {25, 255, 6, 18},
      {25, 256, 6, 18},
      {25, 257, 6, 18},
      {50, 511, 6, 42},
      {25, 65535, 6, 18},
  };
  for (const Case &c : cases) {
    Screen(c.rows);
    MaxLineLen = 12;
    NodeCount = c.nodes;
    ComputeView();
    EXPECT_EQ(ViewTop, c.top) << int(c.rows) << " rows, " << c.nodes;
    EXPECT_EQ(ViewBottom, c.bottom) << int(c.rows) << " rows, " << c.nodes;
  }
}

// Lines of 56 and more get the columns that 52 gets; 255 is the most MaxLineLen can hold.
TEST(ComputeView, ATreeTooDeepForTheScreenKeepsItsFrameOnScreen) {
  for (uint8_t maxLineLen : {56, 60, 100, 255}) {
    Screen(25);
    MaxLineLen = maxLineLen;
    NodeCount = 20;
    ComputeView();
    EXPECT_EQ(ViewLeft, 2) << int(maxLineLen); // frame in column 1
    EXPECT_EQ(ViewRight, 76) << int(maxLineLen);
  }
}

} // namespace
