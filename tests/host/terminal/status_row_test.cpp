// The row below the PC screen: the highlighted folder's host path,
// shortened in the middle, and a note at the right end.
#include "host/terminal/status_row.hpp"

#include <gtest/gtest.h>

#include <clocale>
#include <cwchar>

namespace host {
namespace {

class StatusRowTest : public ::testing::Test {
protected:
  void SetUp() override { std::setlocale(LC_CTYPE, "C.UTF-8"); }
};

// Columns the row takes on the terminal (wide characters take two).
int Columns(const std::wstring &text) {
  return wcswidth(text.c_str(), text.size());
}

struct Shortening {
  const char *Path;
  int Width;
  const wchar_t *Shown;
};

TEST_F(StatusRowTest, ShortensInTheMiddleKeepingTheEndLonger) {
  const Shortening cases[] = {
      {"/home/ann", 20, L"/home/ann           "}, // fits: blanks after it
      {"/home/ann", 9, L"/home/ann"},             // exactly fits
      {"/home/ann/projects", 9, L"/hom…ects"},
      {"/home/ann/projects", 10, L"/hom…jects"}, // the end gets the odd one
      {"abcdef", 1, L"…"},
      {"/\xE6\xBC\xA2\xE5\xAD\x97\xE6\xBC\xA2\xE5\xAD\x97/x", 6,
       L"/…\u5b57/x"}, // wide: 2 columns
  };
  for (const Shortening &c : cases) {
    StatusRow row;
    row.SetPath(c.Path);
    std::wstring shown = row.Text(c.Width);
    EXPECT_EQ(shown, c.Shown) << "width " << c.Width;
    EXPECT_LE(Columns(shown), c.Width);
  }
  StatusRow row;
  row.SetPath("abcdef");
  EXPECT_EQ(row.Text(0), L"");
}

TEST_F(StatusRowTest, NamesThatAreNotTextCannotReachTheTerminal) {
  // A name with an escape sequence, a newline and a byte that is not
  // UTF-8: each shows as U+FFFD, so nothing reaches the terminal raw.
  StatusRow row;
  row.SetPath("a\x1b[2Jb\nc\xff"
              "d\xc3\xa9");
  EXPECT_EQ(row.Text(11), L"a\uFFFD[2Jb\uFFFDc\uFFFDd\u00e9");
}

TEST_F(StatusRowTest, PathOnTheLeftNoteOnTheRightAlwaysTheFullWidth) {
  StatusRow row;
  row.SetPath("/home/ann/My Documents");
  EXPECT_EQ(row.Text(24), L"/home/ann/My Documents  ");
  row.SetNote("3 folders read");
  // 30 columns: 15 for the path, a blank, 14 for the note.
  EXPECT_EQ(row.Text(30), L"/home/a…cuments 3 folders read");
  row.SetPath("");
  EXPECT_EQ(row.Text(16), L"  3 folders read");
  row.SetNote("a note longer than the row");
  EXPECT_EQ(Columns(row.Text(10)), 10);
}

TEST_F(StatusRowTest, KeyHintOnlyBesideTheWholePathAndNoNote) {
  StatusRow row;
  row.SetPath("/home/ann/src");
  row.SetHint(". shows dot-folders");
  EXPECT_EQ(row.Text(36), L"/home/ann/src    . shows dot-folders");
  EXPECT_EQ(row.Text(34), L"/home/ann/src  . shows dot-folders");
  // One column less: the path is never cut for the hint.
  std::wstring pathAlone = L"/home/ann/src";
  pathAlone.append(20, L' ');
  EXPECT_EQ(row.Text(33), pathAlone);
  row.SetNote("2 folders read");
  EXPECT_EQ(row.Text(30), L"/home/ann/src   2 folders read");
}

TEST_F(StatusRowTest, GenerationChangesOnlyWithTheText) {
  StatusRow row;
  unsigned start = row.Generation();
  row.SetPath("/a");
  row.SetPath("/a");
  EXPECT_EQ(row.Generation(), start + 1);
  row.SetNote("n");
  EXPECT_EQ(row.Generation(), start + 2);
}

} // namespace
} // namespace host
