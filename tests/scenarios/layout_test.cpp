// Where things stand on the screen, checked cell by cell against the
// layout the program promises (independently of the golden files).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine/emulated/pc/keys.hpp"
#include "runner/key_names.hpp"
#include "runner/scenario.hpp"

namespace {

const std::string Fixtures = std::string(DIRPICK_SCENARIO_DIR) + "/fixtures/";

struct Screens {
  std::vector<emu::ScreenFile> All;
  runner::FinalState Final;
};

Screens RunOn(const std::string &fixture, const std::vector<uint16_t> &keys,
              std::vector<std::string> words = {},
              emu::Adapter kind = emu::Adapter::Vga) {
  runner::ScenarioOptions options;
  options.FixturePath = Fixtures + fixture;
  options.Keys = keys;
  options.Words = std::move(words);
  options.Kind = kind;
  runner::ScenarioResult result = runner::RunScenario(options);
  EXPECT_TRUE(result.Ended);
  return {result.Screens, result.Final};
}

std::vector<uint16_t> Repeat(uint16_t key, int n, uint16_t then) {
  std::vector<uint16_t> keys(static_cast<std::size_t>(n), key);
  keys.push_back(then);
  return keys;
}

using emu::key::Down;
using emu::key::Enter;
using emu::key::Esc;
using emu::key::F10;
using emu::key::Home;
using emu::key::Up;

// 1-based column and row.
char Ch(const emu::ScreenFile &s, int x, int y) {
  return static_cast<char>(s.Cell(x - 1, y - 1) & 0xFF);
}
uint8_t At(const emu::ScreenFile &s, int x, int y) {
  return static_cast<uint8_t>(s.Cell(x - 1, y - 1) >> 8);
}
std::string Text(const emu::ScreenFile &s, int x, int y, int n) {
  std::string t;
  for (int i = 0; i < n; ++i)
    t += Ch(s, x + i, y);
  return t;
}

void ExpectFrame(const emu::ScreenFile &s, int l, int t, int r, int b) {
  EXPECT_EQ(Ch(s, l, t), '\xC9') << l << "," << t;
  EXPECT_EQ(Ch(s, r, t), '\xBB') << r << "," << t;
  EXPECT_EQ(Ch(s, l, b), '\xC8') << l << "," << b;
  EXPECT_EQ(Ch(s, r, b), '\xBC') << r << "," << b;
  EXPECT_EQ(Ch(s, l, t + 1), '\xBA');
  EXPECT_EQ(Ch(s, r, b - 1), '\xBA');
  EXPECT_EQ(Ch(s, l + 1, t), '\xCD');
  EXPECT_EQ(Ch(s, r - 1, b), '\xCD');
}

void ExpectShadow(const emu::ScreenFile &s, int left, int right, int top,
                  int bottom) {
  for (int x = left; x <= right + 1; ++x)
    EXPECT_EQ(Ch(s, x, bottom + 2), '\xB0') << x;
  for (int y = top; y <= bottom + 2; ++y)
    EXPECT_EQ(Ch(s, right + 2, y), '\xB0') << y;
  EXPECT_NE(Ch(s, left - 1, bottom + 2), '\xB0');
  EXPECT_NE(Ch(s, right + 2, top - 1), '\xB0');
}

TEST(Layout, The41NodeViewOn25Rows) {
  Screens run = RunOn("big41.fix", Repeat(Down, 11, Esc));
  const emu::ScreenFile &first = run.All[0];
  ExpectFrame(first, 26, 5, 52, 19);
  ExpectShadow(first, 27, 51, 6, 18);
  // Key help on row 23 inside its frame, the path strip on rows 1 to 3.
  EXPECT_EQ(Text(first, 3, 23, 10), " Navigate ");
  EXPECT_EQ(Text(first, 66, 23, 11), "F10=Drives ");
  ExpectFrame(first, 2, 22, 77, 24);
  ExpectFrame(first, 4, 1, 75, 3);
  EXPECT_EQ(Text(first, 5, 2, 70), std::string(25, ' ') +
                                       "Selected path is C:\\" +
                                       std::string(25, ' '));
  // Rows 7 to 17: the head on row 7 with its line from column 30.
  EXPECT_EQ(Text(first, 30, 7, 3), "C:\\");
  EXPECT_EQ(At(first, 30, 7), 0x1E);
  EXPECT_EQ(At(first, 32, 7), 0x71); // only the backslash is highlighted
  EXPECT_EQ(Ch(first, 28, 7), ' ');  // no marker above the head
  EXPECT_EQ(Ch(first, 28, 17), '\x19');
  EXPECT_EQ(Text(first, 30, 18, 20), std::string(20, ' ')); // last row empty
  EXPECT_EQ(first.WindowLeft, 27);
  EXPECT_EQ(first.WindowBottom, 18);

  // Down past the page's last row: nodes 12 to 22, node 12 selected.
  const emu::ScreenFile &second = run.All[11];
  EXPECT_EQ(Ch(second, 28, 7), '\x18');
  EXPECT_EQ(Ch(second, 28, 17), '\x19');
  EXPECT_EQ(Text(second, 5, 2, 70).find("C:\\DOS\\HELP"), std::string::npos);
}

TEST(Layout, TheSameListOn50Rows) {
  Screens run = RunOn("big41.fix", {Esc}, {"/50"});
  const emu::ScreenFile &s = run.All[0];
  EXPECT_EQ(s.Rows, 50);
  ExpectFrame(s, 26, 5, 52, 43);
  ExpectShadow(s, 27, 51, 6, 42);
  ExpectFrame(s, 2, 47, 77, 49);
  EXPECT_EQ(Ch(s, 28, 41), '\x19'); // 35 rows: 7 to 41
  EXPECT_EQ(run.Final.Mode, 3);
}

TEST(Layout, AShortList) {
  Screens run = RunOn("short.fix", {Esc});
  // Six nodes in seven rows (9 to 15): the tail on row 14, no marker.
  ExpectFrame(run.All[0], 28, 7, 50, 17);
  EXPECT_EQ(Text(run.All[0], 32, 14, 14), "    \xC0\xC4\xC4 TETRIS");
  EXPECT_EQ(Text(run.All[0], 29, 15, 21), std::string(21, ' '));
  EXPECT_EQ(Ch(run.All[0], 30, 15), ' ');
  EXPECT_EQ(Ch(run.All[0], 30, 14), ' ');
}

TEST(Layout, TheNoticesAreCentredInAFrame) {
  Screens nosub = RunOn("nosub.fix", {'x'});
  const emu::ScreenFile &s = nosub.All[0];
  ExpectFrame(s, 2, 11, 78, 13);
  EXPECT_EQ(Text(s, 3, 12, 75), std::string(6, ' ') +
                                    "There are no sub-directories on C: Press "
                                    "any key to continue. " +
                                    std::string(7, ' '));
  EXPECT_EQ(nosub.Final.Waiting, std::vector<uint16_t>{'x'});

  Screens toolong = RunOn("toolong.fix", {Esc});
  EXPECT_EQ(
      Text(toolong.All[0], 3, 12, 75),
      std::string(7, ' ') +
          "The directory tree on D: is too long - Sorry. Press any Key. " +
          std::string(7, ' '));
  EXPECT_EQ(toolong.Final.Waiting, std::vector<uint16_t>{Esc});
}

TEST(Layout, TheDrivePromptAndItsRefusal) {
  Screens run = RunOn("drives.fix", {F10, 'q', Esc, Esc, Esc});
  const emu::ScreenFile &prompt = run.All[1];
  ExpectFrame(prompt, 20, 11, 60, 13);
  EXPECT_EQ(Text(prompt, 21, 12, 39),
            " Type a letter from A - D or press Esc ");
  EXPECT_EQ(At(prompt, 21, 12), 0x1E);
  const emu::ScreenFile &refusal = run.All[2];
  EXPECT_EQ(Text(refusal, 1, 24, 79), std::string(18, ' ') +
                                          "Disk Not Ready in drive Q.   Press "
                                          "any key" +
                                          std::string(19, ' '));
  EXPECT_EQ(At(refusal, 1, 24), 0x74);
  EXPECT_EQ(At(refusal, 79, 24), 0x74);
  EXPECT_EQ(Ch(refusal, 80, 24), Ch(prompt, 80, 24)); // column 80 untouched
}

TEST(Layout, ColoursOfTheSelectedAndTheStartDirectory) {
  // worked.fix starts in C:\WORK, the last node (row 13 of the view).
  struct Case {
    emu::Adapter kind;
    uint8_t normal, selected, start, selectedStart;
  } cases[] = {{emu::Adapter::Vga, 0x1E, 0x71, 0x1F, 0x7F},
               {emu::Adapter::Mda, 0x07, 0x70, 0x87, 0xF7}};
  for (const Case &c : cases) {
    Screens run = RunOn("worked.fix", Repeat(Down, 6, Esc), {}, c.kind);
    const emu::ScreenFile &top = run.All[0];
    const emu::ScreenFile &bottom = run.All[6];
    // WORK at column 34 (after its 4-character line), row 15.
    EXPECT_EQ(At(top, 34, 15), c.start);
    EXPECT_EQ(At(top, 34, 10), c.normal); // DOC
    EXPECT_EQ(At(bottom, 34, 15), c.selectedStart);
    EXPECT_EQ(At(run.All[1], 34, 10), c.selected);
  }
}

TEST(Layout, ThePathLineOfA54CharacterPathShowsThePathWhole) {
  Screens run = RunOn("exact54.fix", Repeat(Down, 6, Enter));
  const std::string path =
      "C:\\ABCDEFGH\\ABCDEFGH\\ABCDEFGH\\ABCDEFGH\\ABCDEFGH\\ABCDEF";
  ASSERT_EQ(path.size(), 54u);
  EXPECT_EQ(Text(run.All[6], 5, 2, 70), "Selected path is" + path);
  EXPECT_EQ(Ch(run.All[6], 75, 2), '\xBA'); // the strip's frame stays
  EXPECT_EQ(run.Final.Cwds[0], "C: " + path);
}

TEST(Layout, TheNamesOfAVeryDeepTreeStillShowInsideTheView) {
  // 25 levels of one-letter names: lines of up to 96 characters.
  runner::ScenarioOptions options;
  std::string path = "C:";
  for (int i = 0; i < 25; ++i) {
    path += std::string("\\") + static_cast<char>('A' + i);
    options.FixtureText += "dir " + path + "\n";
  }
  options.Keys = std::vector<uint16_t>(25, Down);
  options.Keys.push_back(Esc);
  runner::ScenarioResult result = runner::RunScenario(options);
  ASSERT_TRUE(result.Ended);
  // The second page holds levels 12 to 22, the last one levels 23 to 26.
  struct Page {
    std::size_t screen;
    int rows;
  } pages[] = {{11, 11}, {25, 4}};
  for (const Page &page : pages) {
    const emu::ScreenFile &s = result.Screens[page.screen];
    ExpectFrame(s, 1, 5, 77, 19);
    for (int y = 7; y < 7 + page.rows; ++y) {
      std::string row = Text(s, 5, y, 71);
      std::size_t end = row.find_last_not_of(' ');
      ASSERT_NE(end, std::string::npos) << y;
      EXPECT_TRUE(row[end] >= 'A' && row[end] <= 'Z') << y << ": " << row;
    }
    for (int y = 6; y <= 18; ++y)
      EXPECT_EQ(Ch(s, 77, y), '\xBA') << y; // nothing ran over the frame
  }
}

// 20 levels with LONGNAME.EXT at the bottom: written whole, that name would
// run over the frame and the shadow and on past column 80 onto the next
// row; it ends at the view's right edge instead.
TEST(Layout, ANameOfATreeTooDeepForTheScreenEndsAtTheViewsEdge) {
  Screens run = RunOn("deep20.fix", Repeat(Down, 20, Enter));
  ASSERT_EQ(run.All.size(), 21u);
  for (std::size_t i = 11; i < run.All.size(); ++i) { // the second page
    const emu::ScreenFile &s = run.All[i];
    ExpectFrame(s, 1, 5, 77, 19);
    // LONGNAME.EXT is node 21, on row 10 of the page (screen row 16).
    EXPECT_EQ(Text(s, 69, 16, 8), "\xC0\xC4\xC4 LONG") << i;
    EXPECT_EQ(At(s, 76, 16), i == 20 ? 0x71 : 0x1E) << i;
    for (int y = 6; y <= 18; ++y) {
      EXPECT_EQ(Ch(s, 1, y), '\xBA') << i << ": row " << y;
      EXPECT_EQ(Ch(s, 77, y), '\xBA') << i << ": row " << y;
    }
    for (int y = 6; y <= 20; ++y)
      EXPECT_EQ(Ch(s, 78, y), '\xB0') << i << ": row " << y;
    EXPECT_EQ(Text(s, 79, 16, 2), "  ") << i;
    EXPECT_EQ(Text(s, 2, 17, 75), std::string(75, ' ')) << i; // row 11
  }
  EXPECT_EQ(
      run.Final.Cwds[0],
      "C: "
      "C:\\A\\B\\C\\D\\E\\F\\G\\H\\I\\J\\K\\L\\M\\N\\O\\P\\Q\\R\\S\\LONGNAME."
      "EXT");
}

} // namespace
