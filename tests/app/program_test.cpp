// Whole runs of the program: what the caller is left with afterwards.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "app/driver.hpp"
#include "machine/emulated/drives/memory_drive.hpp"
#include "machine/emulated/formats/fixture.hpp"
#include "machine/machine.hpp"
#include "platform/console.hpp"
#include "support.hpp"

namespace {

using namespace test;

// C: starts in WORK and D: in GAMES, so a run that keeps the start directories differs from one
// that lands in a root. The picks expected below rest on the list order root, DOC, TOOLS, BIN,
// WORK: BIN follows its parent although it is given later. E: is not ready, and F: holds a file
// but no directory.
const char Drives[] = "dir C:\\DOC\n"
                      "dir C:\\TOOLS\n"
                      "dir C:\\WORK\n"
                      "dir C:\\TOOLS\\BIN\n"
                      "dir D:\\GAMES\n"
                      "dir D:\\MUSIC\n"
                      "dir D:\\GAMES\\DOOM\n"
                      "notready E:\n"
                      "file F:\\README.TXT\n"
                      "dir H:\\HOME\n"
                      "cd C:\\WORK\n"
                      "cd D:\\GAMES\n"
                      "current C:\n";

// A recognisable caller's screen: a prompt, some text, cursor after it.
void PaintCallerScreen(emu::Pc &pc) {
  const std::string lines[] = {"C:\\>ver", "", "MS-DOS Version 6.22", "",
                               "C:\\WORK>"};
  for (int y = 0; y < pc.Rows(); ++y)
    for (int x = 0; x < 80; ++x) {
      // The test of y comes first because lines has only five entries; everything outside the
      // texts becomes a blank.
      char c =
          y < 5 && x < static_cast<int>(lines[y].size()) ? lines[y][x] : ' ';
      pc.SetCell(x, y, static_cast<uint16_t>(0x0700 | static_cast<uint8_t>(c)));
    }
  pc.SetCell(79, 24, 0x4F21); // a cell no default screen has
  // Column 8 of row 4 is the cell right after the eight characters of "C:\WORK>".
  pc.SetCursor(8, 4);
}

// Copies the top 25 rows, row by row, so the cell at column x of row y is found at index y * 80 +
// x.
std::vector<uint16_t> Cells25(const emu::Pc &pc) {
  std::vector<uint16_t> cells;
  for (int y = 0; y < 25; ++y)
    for (int x = 0; x < 80; ++x)
      cells.push_back(pc.Cell(x, y));
  return cells;
}

// Runs each key sequence on a machine of its own and compares what the caller gets back with what
// it had: drive, directories, unread keys, video mode, cursor, colours and screen.
TEST(Program, LeavesTheCallerWhereTheKeysSay) {
  struct Case {
    const char *what;
    // The keys handed to the program in order. In the case with keys at both ends of the list,
    // four of the six Downs reach WORK, the fifth and last node, and the other two must change
    // nothing.
    std::vector<uint16_t> keys;
    uint8_t exitCode;
    char drive;
    // The directories expected on C: and D: afterwards. Both are checked in each case, so a pick
    // on one drive must leave the other's directory alone.
    const char *cwdC, *cwdD;
    // What is still in the keyboard buffer at the end. The notice for F: ends on 'q' without
    // taking it, so the key is left for the caller.
    std::vector<uint16_t> waiting;
  } cases[] = {
      {"Esc", {KeyEsc}, 0, 'C', "C:\\WORK", "D:\\GAMES", {}},
      {"Enter on the head", {KeyEnter}, 0, 'C', "C:\\", "D:\\GAMES", {}},
      {"Enter two down",
       {KeyDown, KeyDown, KeyEnter},
       0,
       'C',
       "C:\\TOOLS",
       "D:\\GAMES",
       {}},
      {"Enter two levels down",
       {KeyDown, KeyDown, KeyDown, KeyEnter},
       0,
       'C',
       "C:\\TOOLS\\BIN",
       "D:\\GAMES",
       {}},
      {"Up on the head, Down on the tail, other keys",
       {KeyUp, KeyLeft, KeyRight, KeyPgUp, KeyPgDn, KeyEnd, KeyF1, KeyTab,
        KeyChar('x'), KeyChar('7'), KeyDown, KeyDown, KeyDown, KeyDown, KeyDown,
        KeyDown, KeyEnter},
       0,
       'C',
       "C:\\WORK",
       "D:\\GAMES",
       {}},
      {"F10 then Esc twice",
       {KeyF10, KeyEsc, KeyEsc},
       0,
       'C',
       "C:\\WORK",
       "D:\\GAMES",
       {}},
      {"Enter after a drive change",
       {KeyF10, KeyChar('d'), KeyEnter},
       0,
       'D',
       "C:\\WORK",
       "D:\\",
       {}},
      {"Esc after a drive change",
       {KeyF10, KeyChar('d'), KeyDown, KeyEsc},
       0,
       'C',
       "C:\\WORK",
       "D:\\GAMES",
       {}},
      {"a drive without subdirectories",
       {KeyF10, KeyChar('f'), KeyChar('q')},
       0,
       'C',
       "C:\\WORK",
       "D:\\GAMES",
       {KeyChar('q')}},
      {"the Up key's scan code picks H",
       {KeyF10, KeyChar('e'), KeyUp, KeyDown, KeyEnter},
       0,
       'H',
       "C:\\WORK",
       "D:\\GAMES",
       {}},
      {"the break key",
       {KeyDown, KeyBreak},
       255,
       'C',
       "C:\\WORK",
       "D:\\GAMES",
       {}},
  };
  for (const Case &c : cases) {
    auto pc = MakePc(Drives);
    PaintCallerScreen(*pc);
    // Taken before the run, as the program draws over these cells.
    auto before = Cells25(*pc);
    RunResult run = RunProgramWith(*pc, c.keys);
    ASSERT_TRUE(run.Ended) << c.what;
    EXPECT_EQ(run.ExitCode, c.exitCode) << c.what;
    EXPECT_EQ(pc->CurrentDrive(), c.drive) << c.what;
    EXPECT_EQ(pc->CurrentDir('C'), c.cwdC) << c.what;
    EXPECT_EQ(pc->CurrentDir('D'), c.cwdD) << c.what;
    EXPECT_EQ(pc->WaitingKeys(), c.waiting) << c.what;
    EXPECT_EQ(pc->Mode(), 3) << c.what;
    EXPECT_EQ(pc->CursorStart(), 0x06) << c.what;
    EXPECT_EQ(pc->CursorEnd(), 0x07) << c.what;
    EXPECT_EQ(ConsoleAttr, 0x07) << c.what;
    auto after = Cells25(*pc);
    if (c.exitCode == 255) {
      // The caller's screen comes back, then DOS's ^C at the cursor.
      EXPECT_EQ(pc->Cell(8, 4) & 0xFF, '^');
      EXPECT_EQ(pc->Cell(9, 4) & 0xFF, 'C');
      EXPECT_EQ(pc->CursorRow(), 5);
      EXPECT_EQ(pc->CursorColumn(), 0);
      // The ^C covers indexes 4 * 80 + 8 = 328 and 329. Putting the old values back lets the
      // comparison below still check all the other cells.
      after[4 * 80 + 8] = before[4 * 80 + 8];
      after[4 * 80 + 9] = before[4 * 80 + 9];
    } else {
      EXPECT_EQ(pc->CursorColumn(), 8) << c.what;
      EXPECT_EQ(pc->CursorRow(), 4) << c.what;
    }
    EXPECT_EQ(after, before) << c.what;
  }
}

TEST(Program, KeysTypedWhileTheTreeIsReadAreTakenOneAtATime) {
  auto pc = MakePc(Drives);
  // These keys are in the buffer before the program starts, so they must survive the reading of
  // the tree.
  pc->PushKey(KeyDown);
  pc->PushKey(KeyDown);
  pc->PushKey(KeyEnter);
  RunResult run = RunProgramWith(*pc, {});
  ASSERT_TRUE(run.Ended);
  // No wait at all: the three waiting keys were enough to finish the run. Had the buffer been
  // emptied at the start, the program would have had to wait for a key.
  EXPECT_EQ(run.Waits, 0);
  // The first Down goes from the root to DOC, the second to TOOLS.
  EXPECT_EQ(pc->CurrentDir('C'), "C:\\TOOLS");
}

TEST(Program, AKeyWaitingBeforeTheNoticeEndsItAndStaysForTheShell) {
  // A drive with a file but no directory has no tree to browse, so the run goes to a notice.
  auto pc = MakePc("file C:\\COMMAND.COM\n");
  pc->PushKey(KeyEsc);
  RunResult run = RunProgramWith(*pc, {});
  ASSERT_TRUE(run.Ended);
  EXPECT_EQ(run.ExitCode, 0);
  EXPECT_EQ(pc->WaitingKeys(), std::vector<uint16_t>{KeyEsc});
}

TEST(Program, ABrowsedTreeMayHoldAPathOf54ButNot55) {
  // Each part brings its own backslash, so the path starts as "C:" alone. Five parts give 2 + 5 *
  // 9 = 47 characters.
  std::string fixture, path = "C:";
  for (const char *part :
       {"ABCDEFGH", "ABCDEFGH", "ABCDEFGH", "ABCDEFGH", "ABCDEFGH"}) {
    path += std::string("\\") + part;
    fixture += "dir " + path + "\n";
  }
  // A backslash and six letters bring the 47 characters to 54, which is still browsed; seven
  // letters bring them to 55, which is refused. In the first case the browser takes the Esc, in
  // the second it stays in the buffer.
  struct Case {
    const char *last;
    int waits;
    std::vector<uint16_t> waiting;
  } cases[] = {{"ABCDEF", 1, {}}, {"ABCDEFG", 1, {KeyEsc}}};
  for (const Case &c : cases) {
    auto pc = MakePc(fixture + "dir " + path + "\\" + c.last + "\n");
    RunResult run = RunProgramWith(*pc, {KeyEsc});
    ASSERT_TRUE(run.Ended) << c.last;
    EXPECT_EQ(run.Waits, c.waits) << c.last;
    EXPECT_EQ(pc->WaitingKeys(), c.waiting) << c.last; // a notice keeps it
  }
}

// The screen's rows as text, code page 437 bytes.
std::vector<std::string> Rows(const emu::Pc &pc) {
  std::vector<std::string> rows;
  for (int y = 0; y < pc.Rows(); ++y) {
    std::string row;
    // Only the low byte of a cell, its character, is kept; the colours in the high byte are
    // dropped.
    for (int x = 0; x < 80; ++x)
      row.push_back(static_cast<char>(pc.Cell(x, y) & 0xFF));
    rows.push_back(row);
  }
  return rows;
}

TEST(Program, UpFromAPagesFirstRowShowsThePageBeforeIt) {
  // C:\ then D10 to D59; 11 rows a page on 25 rows, so every eleventh Down
  // opens a page on its first row.
  std::string fixture;
  for (int i = 10; i < 60; ++i)
    fixture += "dir C:\\D" + std::to_string(i) + "\n";
  for (int page : {2, 3, 4, 5}) {
    auto pc = MakePc(fixture);
    // The root is at place 0, so page 3 starts at place 22 and 22 Downs reach its first row. The
    // Up that follows must show page 2 with its last row highlighted.
    std::vector<uint16_t> keys((page - 1) * 11, KeyDown);
    keys.push_back(KeyUp);
    RunResult run = RunProgramWith(*pc, keys);
    // No Enter or Esc was sent, so the browser is still up and its screen can be read.
    ASSERT_FALSE(run.Ended) << page;
    std::vector<std::string> shown; // the names on the rows, in order
    // A tee or an elbow ends in the byte C4 and a blank, so the search finds folder rows and
    // passes over the path strip. Adding 2 skips both characters and leaves a name such as "D10".
    for (const std::string &row : Rows(*pc))
      if (std::size_t at = row.find("\xC4 D"); at != std::string::npos)
        shown.push_back(row.substr(at + 2, 3));
    std::vector<std::string> want;
    // The node at place p is named D(9 + p). For page 3 the page before it starts at place 11, so
    // first is 20 and the rows are D20 to D30. For page 2 first is 9, which stands for the root:
    // it has no connector to be found by, so only the ten names D10 to D19 are expected.
    int first = 9 + (page - 2) * 11; // the previous page's first row
    for (int i = first == 9 ? 10 : first; i < first + 11; ++i)
      want.push_back(std::string("D").append(std::to_string(i))); // C:\ first
    EXPECT_EQ(shown, want) << page;
    std::string strip = "Selected path is C:\\D";
    // The last of the eleven rows: D19 for page 2, D30 for page 3.
    strip += std::to_string(first + 10);
    bool found = false;
    for (const std::string &row : Rows(*pc))
      found = found || row.find(strip) != std::string::npos;
    EXPECT_TRUE(found) << strip;
  }
}

TEST(Program, ATreeTooDeepAndTooBigGetsTheNoticeOfWhatCameFirst) {
  // Ten records of node memory; a chain of seven levels of 8 characters,
  // whose sixth already passes 54. Met before memory runs out: the tree is
  // too long, whatever memory did after; memory out first: not enough
  // memory.
  std::string chain, path = "C:";
  // Level n gives a path of 2 + 9 * n characters: 47 at the fifth level, 56 at the sixth.
  for (int level = 1; level <= 7; ++level) {
    path += "\\ABCDEFGH";
    chain += "dir " + path + "\n";
  }
  // The first fixture needs 1 + 7 + 4 = 12 records, so memory runs out there too, but only after
  // the sixth level was met. In the second the root and the six X folders take seven of the ten
  // records; the three left reach a path of 2 + 3 * 9 = 29 characters, well under the limit.
  const struct {
    const char *What;
    std::string Fixture;
    const char *Notice;
  } cases[] = {
      {"too long first",
       chain + "dir C:\\X1\ndir C:\\X2\ndir C:\\X1\\Y1\ndir C:\\X1\\Y2\n",
       "is too long"},
      {"memory first",
       "dir C:\\X1\ndir C:\\X2\ndir C:\\X3\ndir C:\\X4\ndir C:\\X5\n"
       "dir C:\\X6\n" +
           chain,
       "Not enough memory"},
  };
  for (const auto &c : cases) {
    emu::Pc::Config config;
    // The limit is part of the Config, so it has to be set before the machine is built.
    config.NodeLimit = 10;
    emu::Pc pc(config);
    emu::LoadFixture(pc, c.Fixture, "test");
    pc.Install();
    RunResult run = RunProgramWith(pc, {});
    ASSERT_FALSE(run.Ended) << c.What; // waits at the notice
    bool found = false;
    for (const std::string &row : Rows(pc))
      found = found || row.find(c.Notice) != std::string::npos;
    EXPECT_TRUE(found) << c.What;
  }
}

// The rows the program runs with and the mode the caller gets back.
TEST(Program, RunsInTheModeTheOptionsAskForAndGivesTheCallersBack) {
  struct Case {
    const char *what;
    emu::Adapter kind;
    uint8_t mode;
    // True starts the caller with the 8-line font, which gives 50 rows on a VGA.
    bool font8x8;
    const char *tail;
    // What the hook must see during the run. With 8-line characters the 400 scan lines of a VGA
    // give 50 rows and the 350 of an EGA give 43; the CGA and monochrome cases stay at 25 in spite
    // of /50.
    uint8_t runRows, runMode;
    uint8_t exitRows, exitMode;
  } cases[] = {
      {"80x25", emu::Adapter::Vga, 3, false, "", 25, 3, 25, 3},
      {"/50 on a VGA", emu::Adapter::Vga, 3, false, " /50", 50, 3, 25, 3},
      {"/50 on an EGA", emu::Adapter::Ega, 3, false, " /50", 43, 3, 25, 3},
      {"/50 on a CGA", emu::Adapter::Cga, 3, false, " /50", 25, 3, 25, 3},
      {"a 50-row start", emu::Adapter::Vga, 3, true, "", 25, 3, 50, 3},
      {"monochrome", emu::Adapter::Mda, 7, false, " /50", 25, 7, 25, 7},
      {"40 columns", emu::Adapter::Vga, 1, false, "", 25, 3, 25, 1},
  };
  for (const Case &c : cases) {
    auto pc = MakePc(Drives, c.kind, c.mode, c.font8x8);
    // Row 40 exists only on the 50-row screen, so the checks at the end also cover the part below
    // row 25.
    pc->SetCursor(3, c.font8x8 ? 40 : 20);
    pc->SetCell(3, c.font8x8 ? 40 : 20, 0x0741);
    uint8_t rowsSeen = 0, modeSeen = 0;
    // Looks at the machine while the program waits for a key, when its own mode is in force, then
    // supplies the Esc that ends the run. After the run only the caller's mode could be seen.
    pc->SetIdleHook([&](emu::Pc &m) {
      rowsSeen = m.Rows();
      modeSeen = m.Mode();
      m.PushKey(KeyEsc);
    });
    pc->SetCommandTail(c.tail);
    // The program's end arrives as a ProgramEnded exception, so a plain return is a failure. FAIL
    // leaves the test at once, and the checks below run only after a real end.
    try {
      RunProgram();
      FAIL() << c.what << ": RunProgram returned";
    } catch (const emu::ProgramEnded &end) {
      EXPECT_EQ(end.Code, 0) << c.what;
    }
    EXPECT_EQ(rowsSeen, c.runRows) << c.what;
    EXPECT_EQ(modeSeen, c.runMode) << c.what;
    EXPECT_EQ(pc->Rows(), c.exitRows) << c.what;
    EXPECT_EQ(pc->Mode(), c.exitMode) << c.what;
    EXPECT_EQ(pc->CursorColumn(), 3) << c.what;
    EXPECT_EQ(pc->CursorRow(), c.font8x8 ? 40 : 20) << c.what;
    EXPECT_EQ(pc->Cell(3, c.font8x8 ? 40 : 20), 0x0741) << c.what;
  }
}

} // namespace

namespace {

TEST(Program, ATargetThatCannotBeEnteredAtExitLeavesTheCallerWhereItStarted) {
  auto pc = test::MakePc(Drives);
  // Changes to D: and picks GAMES, the first folder below its root.
  std::vector<uint16_t> keys = {KeyF10, KeyChar('d'), KeyDown, KeyEnter};
  std::size_t next = 0;
  pc->SetIdleHook([&](emu::Pc &m) {
    // With the list used up the run is stopped here; otherwise the program would wait for ever.
    if (next == keys.size()) throw emu::ProgramStopped{};
    if (keys[next] == KeyEnter) // the disk goes away before Enter
      static_cast<emu::MemoryDrive *>(m.DriveAt('D'))->SetReady(false);
    m.PushKey(keys[next++]);
  });
  uint8_t code = 0;
  try {
    RunProgram();
  } catch (const emu::ProgramEnded &end) {
    code = end.Code;
  }
  EXPECT_EQ(code, ExitTargetFailed);
  // The failed pick must undo the change of drive as well: the caller is back on C: in WORK, with
  // an exit code that reports the failure.
  EXPECT_EQ(pc->CurrentDrive(), 'C');
  EXPECT_EQ(pc->CurrentDir('C'), "C:\\WORK");
}

} // namespace

namespace {

// A drive whose directories can be taken away while the program runs, as
// another program might remove them.
class VanishingDrive : public emu::MemoryDrive {
public:
  // Single names, not whole paths. A directory counts as gone when any part of its path is listed,
  // so whatever lies below it goes too.
  std::set<std::string> Gone;
  uint16_t CanEnter(const emu::DosPath &dir) override {
    // The root has no parts, so the loop never refuses it and it can still be entered after the
    // removal.
    for (const std::string &part : dir)
      if (Gone.count(part)) return DosErrPathNotFound;
    return MemoryDrive::CanEnter(dir);
  }
};

TEST(Program, WhenTargetAndStartDirectoryAreGoneTheCallerEndsInTheRoot) {
  struct Case {
    const char *what;
    std::vector<uint16_t> keys; // the last one comes after the removal
    uint8_t exitCode;
  };
  // Esc picks nothing but still ends with 1, because the start directory it goes back to is gone.
  // The break key keeps its 255 in the same situation.
  const Case cases[] = {
      {"Enter on a folder that is gone", {KeyDown, KeyDown, KeyEnter}, 1},
      {"Esc", {KeyDown, KeyEsc}, 1},
      {"the break key", {KeyDown, KeyBreak}, 255},
  };
  for (const Case &c : cases) {
    emu::Pc pc(emu::Pc::Config{});
    auto drive = std::make_unique<VanishingDrive>();
    // The machine takes ownership of the drive below; this pointer stays usable for the hook as
    // long as pc lives.
    VanishingDrive *disk = drive.get();
    drive->Add({}, {"DOC", 0x10, 0});
    drive->Add({}, {"TOOLS", 0x10, 0});
    drive->Add({}, {"WORK", 0x10, 0});
    pc.AddDrive('C', std::move(drive));
    pc.SetCurrentDrive('C');
    ASSERT_TRUE(pc.SetCurrentDir('C', "C:\\WORK"));
    std::size_t next = 0;
    pc.SetIdleHook([&](emu::Pc &m) {
      if (next == c.keys.size()) throw emu::ProgramStopped{};
      // Just before the last key, when the tree has been read and still lists both folders. TOOLS
      // is the target two Downs away and WORK the start directory, so neither can be entered at
      // the exit.
      if (next + 1 == c.keys.size()) disk->Gone = {"TOOLS", "WORK"};
      m.PushKey(c.keys[next++]);
    });
    pc.Install();
    uint8_t code = 0;
    // Kept apart from code, whose starting 0 could also be a real exit code.
    bool ended = false;
    try {
      RunProgram();
    } catch (const emu::ProgramEnded &end) {
      ended = true;
      code = end.Code;
    }
    ASSERT_TRUE(ended) << c.what;
    EXPECT_EQ(code, c.exitCode) << c.what;
    EXPECT_EQ(pc.CurrentDrive(), 'C') << c.what;
    // DOS still names the vanished start directory as C:'s current one
    // until the program changes it: only the root is certain to exist.
    EXPECT_EQ(pc.CurrentDir('C'), "C:\\") << c.what;
  }
}

} // namespace

namespace {

// F10 and the same drive, twenty times over, with node memory just large
// enough for the drive's tree: each read has the room the first one had,
// and Down Enter after the last one picks as after the first.
TEST(Program, RereadingADriveTwentyTimesKeepsTheRoomOfTheFirstRead) {
  const char tree[] = "dir C:\\DOC\n"
                      "dir C:\\TOOLS\n"
                      "dir C:\\WORK\n"
                      "dir C:\\TOOLS\\BIN\n"
                      "current C:\n";
  emu::Pc::Config config;
  config.NodeLimit = 5; // the root and four directories
  emu::Pc pc(config);
  emu::LoadFixture(pc, tree, "test");
  pc.Install();
  std::vector<uint16_t> keys;
  // With the read at the start the tree is read 21 times. If a read kept the records of the one
  // before, the second would already need 10 where 5 exist.
  for (int read = 0; read < 20; ++read) {
    keys.push_back(KeyF10);
    keys.push_back(KeyChar('c'));
  }
  keys.push_back(KeyDown);
  keys.push_back(KeyEnter);
  RunResult run = RunProgramWith(pc, keys);
  ASSERT_TRUE(run.Ended); // no notice waited for a key
  EXPECT_EQ(run.ExitCode, 0);
  // One tree's worth of records, whatever the number of reads.
  EXPECT_EQ(pc.NodesTaken(), 5u);
  EXPECT_EQ(pc.CurrentDir('C'), "C:\\DOC");
}

} // namespace
