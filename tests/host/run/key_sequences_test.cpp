// The keys the front end adds (PgDn, PgUp, End, letters, the mouse, the
// start highlight) are sequences of the program's own keys: each run
// driven by them, the screens in between drawn in a hurry, shows, screen
// for screen and cell for cell, what the same run shows driven by the
// plain keys.
#include "host/run/key_sequences.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "host/terminal/key_words.hpp"
#include "machine/emulated/formats/fixture.hpp"
#include "machine/emulated/pc/keys.hpp"
#include "machine/emulated/pc/pc.hpp"
#include "machine/machine.hpp"

namespace host {
namespace {

using emu::key::Down;
using emu::key::End;
using emu::key::Enter;
using emu::key::Esc;
using emu::key::F10;
using emu::key::Home;
using emu::key::PgDn;
using emu::key::PgUp;
using emu::key::Up;

// C:\ and 44 folders below it: more than three pages of 11 rows.
std::string Fixture() {
  std::string text = "dir C:\\ALPHA\ndir C:\\ALPHA\\INNER\ndir C:\\BETA\n"
                     "dir C:\\BRAVO\ndir C:\\CHARLIE\n";
  for (int i = 10; i < 49; ++i)
    text += "dir C:\\D" + std::to_string(i) + "\n";
  return text + "dir D:\\ONLY\n";
}

struct Screen {
  std::vector<uint16_t> Cells;
  int CursorColumn, CursorRow;
  bool operator==(const Screen &) const = default;
};

struct Outcome {
  std::vector<Screen> Screens; // after each step
  std::string EndDir;          // where the program ended
  bool operator==(const Outcome &) const = default;
};

Screen Capture(const emu::Pc &pc) {
  Screen s{{}, pc.CursorColumn(), pc.CursorRow()};
  for (int y = 0; y < pc.Rows(); ++y)
    for (int x = 0; x < pc.Columns(); ++x)
      s.Cells.push_back(pc.Cell(x, y));
  return s;
}

// Runs the program; at each wait with nothing queued the screen is kept
// and step(n) gives the keys of step n (nothing: the screen stays). In a
// long move, as the front end gives one, the screens before the last key
// are drawn with the video in a hurry.
Outcome Drive(std::size_t steps,
              const std::function<ProgramKeys(std::size_t)> &step,
              bool longMoves = true) {
  emu::Pc::Config config;
  emu::Pc pc(config);
  emu::LoadFixture(pc, Fixture(), "keys.fix");
  pc.Install();
  Outcome out;
  ProgramKeys queued;
  std::size_t next = 0;
  bool started = false;
  pc.SetIdleHook([&](emu::Pc &p) {
    while (queued.empty()) {
      if (started) out.Screens.push_back(Capture(p));
      started = true;
      if (next == steps) throw emu::ProgramStopped{};
      queued = step(next++);
    }
    p.HurryVideo(longMoves && queued.size() > 1);
    if (queued.front().Word == MoveKeyWord)
      p.PushMove(queued.front().Move);
    else
      p.PushKey(queued.front().Word);
    queued.erase(queued.begin());
  });
  try {
    RunProgram();
  } catch (const emu::ProgramEnded &) {
    out.EndDir = pc.CurrentDir(pc.CurrentDrive());
  } catch (const emu::ProgramStopped &) {
    out.EndDir = "(still running)";
  }
  return out;
}

// A gesture with the time it comes at, in milliseconds from the start.
struct Timed {
  Gesture What;
  int AtMs;
};

// Names the first screen that differs, both shown as text.
void ExpectSame(const Outcome &got, const Outcome &want) {
  ASSERT_EQ(got.Screens.size(), want.Screens.size());
  for (std::size_t i = 0; i < got.Screens.size(); ++i) {
    if (got.Screens[i] == want.Screens[i]) continue;
    auto text = [](const Screen &s) {
      std::string t;
      for (std::size_t c = 0; c < s.Cells.size(); ++c) {
        unsigned char ch = s.Cells[c] & 0xFF;
        t += ch >= 0x20 && ch < 0x7F ? static_cast<char>(ch) : '#';
        if (c % 80 == 79) t += '\n';
      }
      return t;
    };
    ADD_FAILURE() << "after step " << i + 1 << ", got\n"
                  << text(got.Screens[i]) << "wanted\n"
                  << text(want.Screens[i]);
    return;
  }
  EXPECT_EQ(got.EndDir, want.EndDir);
}

Outcome DriveGestures(const std::vector<Timed> &gestures) {
  KeySequences sequences;
  Clock::time_point start{};
  return Drive(gestures.size(), [&](std::size_t i) {
    return sequences.For(gestures[i].What,
                         start + std::chrono::milliseconds(gestures[i].AtMs));
  });
}

// The plain keys, each screen drawn as ever.
Outcome DrivePlain(const std::vector<std::vector<uint16_t>> &keys) {
  return Drive(
      keys.size(), [&](std::size_t i) { return AsProgramKeys(keys[i]); },
      false);
}

std::vector<uint16_t> Times(int n, uint16_t key) {
  return std::vector<uint16_t>(static_cast<std::size_t>(n), key);
}

Gesture Key(uint16_t word) {
  return Gesture::Pressed(word);
}

Gesture Char(char c) {
  return Gesture::Pressed(*CharacterWord(static_cast<char32_t>(c)));
}

std::vector<uint16_t> Plain(char c) {
  return {*CharacterWord(static_cast<char32_t>(c))};
}

// The list in order: C:\ 0, ALPHA 1, INNER 2, BETA 3, BRAVO 4, CHARLIE 5,
// D10 6, ..., D48 44. Pages hold 11 rows on 25 rows.
constexpr int Last = 44, Page = 11;

TEST(KeySequencesTest, PageKeysAndEndAreDownsAndUps) {
  Outcome got = DriveGestures({{Key(PgUp), 0}, // on the first: nothing
                               {Key(PgDn), 10},
                               {Key(PgDn), 20},
                               {Key(PgUp), 30},
                               {Key(End), 40},
                               {Key(PgDn), 50}, // on the last: nothing
                               {Key(PgUp), 60},
                               {Key(PgUp), 70},
                               {Key(Enter), 80}});
  Outcome want = DrivePlain({{},
                             Times(Page, Down),
                             Times(Page, Down),
                             Times(Page, Up),
                             Times(Last - Page, Down),
                             {},
                             Times(Page, Up),
                             Times(Page, Up),
                             {Enter}});
  ExpectSame(got, want);
  EXPECT_EQ(got.EndDir, "C:\\D26"); // position 44 - 22 = 22
}

TEST(KeySequencesTest, LettersFindTheNextFolderAndWrapRound) {
  Outcome got = DriveGestures({
      {Char('b'), 0},     // BETA
      {Char('b'), 300},   // the same letter again: BRAVO
      {Char('d'), 2000},  // after a pause, a new search: D10
      {Char('3'), 2300},  // "D3": D30
      {Char('4'), 2600},  // "D34"
      {Char('a'), 5000},  // round the end to the top: ALPHA
      {Char('i'), 8000},  // INNER, a level down
      {Char('i'), 8300},  // the only folder with I: nothing
      {Char('x'), 11000}, // nothing starts with X: nothing
      {Char('Z'), 14000}, // nor with Z
      {Char('q'), 17000}, // q is a letter too: no folder has it, nothing
      {Char('Q'), 17300}, // nor with the same letter again
      {Key(Esc), 20000},  // Esc is the key that leaves
  });
  Outcome want = DrivePlain({
      Times(3, Down),
      Times(1, Down),
      Times(2, Down),
      Times(20, Down),
      Times(4, Down),
      [] {
        std::vector<uint16_t> k{Home};
        k.push_back(Down);
        return k;
      }(),
      Times(1, Down),
      {},
      {},
      {},
      {},
      {},
      {Esc},
  });
  ExpectSame(got, want);
  EXPECT_EQ(got.EndDir, "C:\\");
}

TEST(KeySequencesTest, ALongerPrefixStaysOnItsMatchUpToThePausesEnd) {
  Outcome got = DriveGestures({
      {Char('b'), 0},    // BETA
      {Char('r'), 1000}, // exactly at the pause's end: "BR", BRAVO
      {Char('d'), 2100}, // a new search: D10
      {Char('1'), 2600}, // "D1" still fits D10: it stays
      {Char('1'), 3100}, // "D11"
      {Key(Enter), 3200},
  });
  Outcome want = DrivePlain({Times(3, Down),
                             Times(1, Down),
                             Times(2, Down),
                             {},
                             Times(1, Down),
                             {Enter}});
  ExpectSame(got, want);
  EXPECT_EQ(got.EndDir, "C:\\D11");
}

// The PC screen row of a name on the last screen of an outcome.
int RowOf(const Outcome &o, const std::string &name) {
  const Screen &s = o.Screens.back();
  for (int y = 0; y < 25; ++y) {
    std::string row;
    for (int x = 0; x < 80; ++x)
      row += static_cast<char>(s.Cells[static_cast<std::size_t>(y * 80 + x)] &
                               0xFF);
    if (row.find("\xC4 " + name + " ") != std::string::npos) return y;
  }
  return -1;
}

TEST(KeySequencesTest, TheMouseMovesByRowsAndDoubleClickPicks) {
  // Where D11 and D14 stand on the first page.
  int d11 = RowOf(DrivePlain({{}}), "D11");
  int d14 = RowOf(DrivePlain({{}}), "D14");
  ASSERT_GT(d11, 0);
  ASSERT_EQ(d14, d11 + 3);
  Outcome got = DriveGestures({
      {Gesture::Mouse(Gesture::Click, d14), 0},
      {Gesture::Mouse(Gesture::Click, d11), 500},
      {Gesture::Mouse(Gesture::WheelDown, 0), 1000},
      {Gesture::Mouse(Gesture::WheelUp, 0), 1500},
      {Gesture::Mouse(Gesture::WheelUp, 0), 1600},
      {Gesture::Mouse(Gesture::WheelUp, 0), 1650},
      {Gesture::Mouse(Gesture::WheelUp, 0), 1700}, // one row left above
      {Gesture::Mouse(Gesture::WheelUp, 0), 1800}, // at the top: nothing
      {Gesture::Mouse(Gesture::Click, 0), 2000},   // not a row of the tree
      {Gesture::Mouse(Gesture::DoubleClick, d14), 2500},
  });
  Outcome want = DrivePlain({
      Times(10, Down), // D14 is list position 10
      Times(3, Up),
      Times(3, Down),
      Times(3, Up),
      Times(3, Up),
      Times(3, Up),
      Times(1, Up),
      {},
      {},
      [] {
        std::vector<uint16_t> k = Times(10, Down);
        k.push_back(Enter);
        return k;
      }(),
  });
  ExpectSame(got, want);
  EXPECT_EQ(got.EndDir, "C:\\D14");
}

TEST(KeySequencesTest, ClickBelowTheLastFolderDoesNothing) {
  // On the last page, rows under the tail hold no folder.
  Outcome got = DriveGestures({{Key(End), 0},
                               {Gesture::Mouse(Gesture::Click, 17), 500},
                               {Key(Enter), 1000}});
  Outcome want = DrivePlain({Times(Last, Down), {}, {Enter}});
  ExpectSame(got, want);
  EXPECT_EQ(got.EndDir, "C:\\D48");
}

TEST(KeySequencesTest, OutsideTheTreeKeysPassAsTheyAre) {
  // At the drive prompt a letter is a drive letter and PgDn or the mouse
  // change nothing; in the new tree End works again.
  Outcome got = DriveGestures({{Key(F10), 0},
                               {Key(PgDn), 100},
                               {Gesture::Mouse(Gesture::Click, 10), 200},
                               {Char('d'), 300},
                               {Key(End), 400},
                               {Key(Enter), 500}});
  Outcome want = DrivePlain({{F10}, {PgDn}, {}, Plain('d'), {Down}, {Enter}});
  ExpectSame(got, want);
  EXPECT_EQ(got.EndDir, "D:\\ONLY");
}

TEST(KeySequencesTest, OpeningMovesToTheFolderOrTheDeepestOnItsWay) {
  const struct {
    const char *Path;
    int Downs;
  } cases[] = {
      {"C:\\", 0},
      {"C:\\ALPHA\\INNER", 2},
      {"C:\\D30", 26},
      {"C:\\D48", Last},
      {"C:\\ALPHA\\INNER\\NOTSHOWN", 2}, // left out of the tree
      {"C:\\BRAV", 0},                   // no folder, though BRAVO is
      {"C:\\GONE\\BELOW", 0},
  };
  for (const auto &c : cases) {
    KeySequences sequences;
    Outcome got =
        Drive(1, [&](std::size_t) { return sequences.OpenAt(c.Path); });
    Outcome want = DrivePlain({Times(c.Downs, Down)});
    SCOPED_TRACE(c.Path);
    ExpectSame(got, want);
  }
}

} // namespace
} // namespace host
