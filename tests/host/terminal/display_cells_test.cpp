// Folder names as terminal cells, cut to a width: by columns (CJK takes
// two), combining marks kept on their letter, anything unsafe replaced.
#include "host/terminal/display_cells.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <string>

namespace host {
namespace {

// The cells as one text, each cell's text in brackets when it is wide
// or carries marks, so a cut in the wrong place shows.
std::wstring Shown(const DisplayText &text) {
  std::wstring out;
  for (const DisplayCell &cell : text)
    out += cell.Width == 1 && cell.Text.size() == 1 ? cell.Text
                                                    : L"[" + cell.Text + L"]";
  return out;
}

class DisplayCellsTest : public ::testing::Test {
protected:
  void SetUp() override { std::setlocale(LC_CTYPE, "C.UTF-8"); }
};

TEST_F(DisplayCellsTest, NamesBecomeSafeCells) {
  const struct {
    std::string Name;
    std::wstring Cells;
    int Columns;
  } cases[] = {
      {"plain", L"plain", 5},
      {"Résumé", L"Résumé", 6},                                 // precomposed
      {"Re\xCC\x81sume\xCC\x81", L"R[e\u0301]sum[e\u0301]", 6}, // marks
      {"\xCC\x81x", L"[\u25CC\u0301]x", 2},         // a mark with no letter
      {"\xE4\xB8\x8B\xE8\xBD\xBD", L"[下][载]", 4}, // double width
      {"caf\xE9", L"caf\uFFFD", 4},                 // Latin-1 byte
      {"\xC0\xAF", L"\uFFFD\uFFFD", 2},             // overlong "/"
      {"\xED\xA0\x80", L"\uFFFD\uFFFD\uFFFD", 3},   // a surrogate
      {"a\tb\x1B[2Jc", L"a\uFFFDb\uFFFD[2Jc", 8},   // controls
      {"\xC2\x9B"
       "1m",
       L"\uFFFD1m", 3}, // C1 CSI
      {"abc\xE2\x80\xAE"
       "fed",
       L"abc\uFFFDfed", 7},               // RLO
      {"x\xE2\x81\xA6y", L"x\uFFFDy", 3}, // LRI
      {"x\u200Ey", L"x\uFFFDy", 3},       // the marks: left-to-right,
      {"x\u200Fy", L"x\uFFFDy", 3},       // right-to-left,
      {"x\u061Cy", L"x\uFFFDy", 3},       // Arabic letter
      {"\xE4\xB8", L"\uFFFD\uFFFD", 2},   // cut short
      // What terminals and wcwidth count differently: one U+FFFD each.
      {"zwj\U0001F468\u200D\U0001F469\u200D\U0001F467family",
       L"zwj\uFFFDfamily", 10}, // a family: one glyph, or six columns
      {"\U0001F469\u200D\u2695\uFE0F!", L"\uFFFD!", 2},       // a health worker
      {"\U0001F44D\U0001F3FDok", L"\uFFFDok", 3},             // a skin tone
      {"\U0001F1E9\U0001F1EA\U0001F1EB", L"\uFFFD\uFFFD", 2}, // a flag, one
      {"\U0001F3F4\U000E0067\U000E0062\U000E007F", L"\uFFFD", 1}, // tags
      {"a\u200Db", L"\uFFFD", 1},     // a joiner joins any two
      {"ab\u200D", L"a\uFFFD", 2},    // ... the frame after it too
      {"\u200Dx", L"\uFFFD", 1},      // joined to nothing
      {"\u2764\uFE0F", L"\u2764", 1}, // as alone, at its own width
      {"\U0001F468\U0001F3FB", L"\uFFFD", 1},
      {"x\U0001F3FB", L"x[\U0001F3FB]", 3}, // a tone alone: a swatch
      {"\U0001F600", L"[\U0001F600]", 2},   // one emoji: two columns
      {"\u0915\u094D\u200C\u0937", L"[\u0915\u094D\u200C]\u0937", 2}, // ZWNJ
  };
  for (const auto &c : cases) {
    DisplayText cells = DisplayCells(c.Name);
    EXPECT_EQ(Shown(cells), c.Cells) << c.Name;
    EXPECT_EQ(Columns(cells), c.Columns) << c.Name;
  }
}

TEST_F(DisplayCellsTest, ManyMarksOnOneLetterAreCapped) {
  std::string name = "a";
  for (int i = 0; i < 40; ++i)
    name += "\xCC\x81";
  DisplayText cells = DisplayCells(name);
  ASSERT_EQ(cells.size(), 1u);
  EXPECT_EQ(cells[0].Text.size(), 5u); // the letter and four marks
}

TEST_F(DisplayCellsTest, CutEndByColumns) {
  const struct {
    std::string Name;
    int Width;
    std::wstring Cut;
  } cases[] = {
      {"Documents", 9, L"Documents"}, // fits exactly
      {"Documents", 8, L"Documen…"},
      {"Documents", 1, L"…"},
      {"Documents", 0, L""},
      {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", 6, L"[日][本][語]"},
      {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", 5, L"[日][本]…"},
      // 日 and … take 3 of 4 columns: a wide letter is never split
      {"\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E", 4, L"[日]…"},
      {"Re\xCC\x81sume\xCC\x81s", 4, L"R[e\u0301]s…"}, // marks stay on
  };
  for (const auto &c : cases) {
    DisplayText cut = CutEnd(DisplayCells(c.Name), c.Width);
    EXPECT_EQ(Shown(cut), c.Cut) << c.Name << " in " << c.Width;
    EXPECT_LE(Columns(cut), c.Width) << c.Name << " in " << c.Width;
  }
}

TEST_F(DisplayCellsTest, CutMiddleKeepsTheEnd) {
  const struct {
    std::string Path;
    int Width;
    std::wstring Cut;
  } cases[] = {
      {"C:\\a\\b", 10, L"C:\\a\\b"},
      {"C:\\projects\\client\\portal", 12, L"C:\\pr…portal"},
      {"C:\\\xD0\x94\xD0\xBE\xD0\xBA\\\xE4\xB8\x8B\xE8\xBD\xBD", 8,
       L"C:\\…[下][载]"},
      // one column short: a wide letter is never split
      {"C:\\\xD0\x94\xD0\xBE\xD0\xBA\\\xE4\xB8\x8B\xE8\xBD\xBD", 7,
       L"C:\\…[载]"},
      {"C:\\abc", 1, L"…"},
  };
  for (const auto &c : cases) {
    DisplayText cut = CutMiddle(DisplayCells(c.Path), c.Width);
    EXPECT_EQ(Shown(cut), c.Cut) << c.Path << " in " << c.Width;
    EXPECT_LE(Columns(cut), c.Width) << c.Path << " in " << c.Width;
  }
}

} // namespace
} // namespace host
