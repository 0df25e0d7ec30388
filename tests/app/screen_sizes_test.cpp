// The whole program on text modes wider and taller than a PC's own (an
// SVGA card's, as the Linux program gives the terminal's size): every part
// of the screen is laid out from the mode's columns and rows, and each
// screen wipes the one before it whole.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine/machine.hpp"
#include "support.hpp"
#include "view/program_view.hpp"

namespace {

using namespace test;

// 60 folders in the root, the last with two levels below it, and a drive
// whose root holds no folder.
std::string Fixture() {
  std::string text;
  for (int i = 0; i < 60; ++i) {
    text += "dir C:\\D";
    text += std::to_string(100 + i);
    text += "\n";
  }
  text += "dir C:\\D159\\INNER\ndir C:\\D159\\INNER\\DEEPEST\n";
  text += "file D:\\README.TXT\ncurrent C:\n";
  return text;
}

struct Shot {
  std::vector<std::string> Rows; // characters, row by row
  std::vector<std::vector<uint8_t>> Attrs;
  int PageRows = 0, PageTop = 0;
};

Shot Take(const emu::Pc &pc) {
  Shot shot;
  for (int y = 0; y < pc.Rows(); ++y) {
    std::string row;
    std::vector<uint8_t> attrs;
    for (int x = 0; x < pc.Columns(); ++x) {
      row.push_back(static_cast<char>(pc.Cell(x, y) & 0xFF));
      attrs.push_back(static_cast<uint8_t>(pc.Cell(x, y) >> 8));
    }
    shot.Rows.push_back(row);
    shot.Attrs.push_back(attrs);
  }
  if (SelectedNode() != NoNode) {
    shot.PageRows = PageRows();
    shot.PageTop = PageTop();
  }
  return shot;
}

// The 1-based column a centred text of length characters starts in: the
// middle is column 40 of 80, and on an odd width the one right of it.
int Centred(int columns, int length) {
  return (columns + 1) / 2 - length / 2;
}

bool Anywhere(const Shot &shot, char c) {
  for (const std::string &row : shot.Rows)
    if (row.find(c) != std::string::npos) return true;
  return false;
}

struct Size {
  int Columns, Rows;
  int PageRows; // the tree's rows: rows - 14, less one when that is even
};

class ScreenSizes : public testing::TestWithParam<Size> {};

TEST_P(ScreenSizes, EveryPartIsLaidOutFromTheModesColumnsAndRows) {
  const Size size = GetParam();
  const int c = size.Columns, r = size.Rows;
  auto pc =
      MakePc(Fixture(), {static_cast<uint8_t>(c), static_cast<uint8_t>(r)});
  std::vector<uint16_t> keys(static_cast<std::size_t>(size.PageRows), KeyDown);
  for (uint16_t k : {KeyF10, KeyChar('1'), KeyChar(' '), KeyChar('d')})
    keys.push_back(k);
  keys.push_back(KeyEsc); // ends the notice
  std::vector<Shot> shots;
  std::size_t next = 0;
  pc->SetIdleHook([&](emu::Pc &m) {
    shots.push_back(Take(m));
    if (next == keys.size()) throw emu::ProgramStopped{};
    m.PushKey(keys[next++]);
  });
  try {
    RunProgram();
  } catch (const emu::ProgramEnded &) {
  }
  const std::size_t p = static_cast<std::size_t>(size.PageRows);
  ASSERT_EQ(shots.size(), p + 5);
  const Shot &tree = shots[0], &paged = shots[p], &prompt = shots[p + 1];
  const Shot &refusal = shots[p + 2], &notice = shots[p + 4];

  // The tree: its rows, the key help on the third row from the bottom, the
  // strip on row 2 as wide as the screen less 10, all centred.
  EXPECT_EQ(tree.PageRows, size.PageRows);
  EXPECT_EQ(tree.PageTop, 6);
  const std::string help = " Navigate tree using Home";
  EXPECT_EQ(tree.Rows[r - 3].find(help), std::size_t(Centred(c, 74) - 1));
  const int strip = Centred(c, c - 10); // its first blank
  EXPECT_EQ(tree.Rows[0][strip - 2], '\xC9');
  EXPECT_EQ(tree.Rows[0][strip - 1 + c - 10], '\xBB');
  EXPECT_NE(tree.Rows[1].find("Selected path is C:\\"), std::string::npos);
  EXPECT_EQ(tree.Rows[r - 1], std::string(c, ' ')) << "the last row";
  // The page's last row, then Down: the next page, its first row the
  // folder after it.
  EXPECT_NE(tree.Rows[6 + p - 1].find(p < 61 ? "D1" : "INNER"),
            std::string::npos);
  std::string after = "D";
  after += std::to_string(100 + size.PageRows - 1);
  EXPECT_NE(paged.Rows[6].find(after), std::string::npos) << paged.Rows[6];

  // F10: the drive prompt on row 12 over the caller's screen, and nothing
  // of the browser left on any row.
  const std::string ask = " Type a letter from A - ";
  EXPECT_EQ(prompt.Rows[11].find(ask), std::size_t(Centred(c, 39) - 1));
  EXPECT_FALSE(Anywhere(prompt, '\xB0')) << "the shadow";
  EXPECT_FALSE(Anywhere(prompt, '\xBC') && Anywhere(prompt, '\xBA') &&
               prompt.Rows[r - 3].find("Navigate") != std::string::npos);
  for (int y = 14; y < r; ++y)
    EXPECT_EQ(prompt.Rows[y], std::string(c, ' ')) << "row " << y + 1;

  // A key that is no drive: the refusal across the lowest writable row,
  // from column 1 to the last but one.
  const std::string &low = refusal.Rows[r - 2];
  EXPECT_NE(low.find("Disk Not Ready in drive 1.   Press any key"),
            std::string::npos);
  for (int x = 0; x < c - 1; ++x)
    EXPECT_EQ(refusal.Attrs[r - 2][x], 0x74) << "column " << x + 1;
  EXPECT_NE(refusal.Attrs[r - 2][c - 1], 0x74);

  // D has no folders: its notice, 75 wide, centred on the middle row.
  const int row = (r - 1) / 2;
  EXPECT_EQ(notice.Rows[row - 1].find("There are no sub-directories on D:"),
            std::size_t(Centred(c, 75) + 6 - 1))
      << notice.Rows[row - 1];
  EXPECT_EQ(notice.Rows[row - 1][Centred(c, 75) - 2], '\xBA');

  // The caller's screen back: the same mode and size, blank everywhere.
  EXPECT_EQ(pc->Columns(), c);
  EXPECT_EQ(pc->Rows(), r);
  const Shot end = Take(*pc);
  for (int y = 0; y < r; ++y)
    EXPECT_EQ(end.Rows[y], std::string(c, ' ')) << "row " << y + 1;
}

INSTANTIATE_TEST_SUITE_P(Sizes, ScreenSizes,
                         testing::Values(Size{80, 25, 11}, Size{97, 31, 17},
                                         Size{120, 40, 25}, Size{132, 60, 45},
                                         Size{200, 60, 45}, Size{255, 64, 49},
                                         Size{132, 43, 29}),
                         [](const testing::TestParamInfo<Size> &info) {
                           return std::to_string(info.param.Columns) + "x" +
                                  std::to_string(info.param.Rows);
                         });

} // namespace
