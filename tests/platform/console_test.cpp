// The console and DOS services over the machine.
#include <gtest/gtest.h>

#include <string>

#include "platform/console.hpp"
#include "platform/console_report.hpp"
#include "platform/dos.hpp"
#include "support.hpp"

namespace {

// Runs the console and DOS calls against an emulated PC and checks both sides: the console's
// shared variables, and the cells, cursor and keys of the machine. The console tests build a new
// machine with MakePc and then call InitConsole, which takes over the mode and the attribute under
// the cursor, so those must be set up before it. Window corners and cursor positions passed in
// count from 1, while WindowMinX to WindowMaxY and the machine's own coordinates count from 0.
std::string Str(const Text255 &t) {
  return std::string(t.Text, t.Length());
}

TEST(Console, AStartInAGraphicsModeIsSwitchedToMode3) {
  auto pc = test::MakePc("drive C:\n", emu::Adapter::Vga, 4);
  InitConsole();
  EXPECT_EQ(pc->Mode(), 3);
  EXPECT_EQ(ConsoleMode, 3);
  EXPECT_EQ(WindowMaxX, 79);
  EXPECT_EQ(WindowMaxY, 24);
}

TEST(Console, TakesTheStartAttributeFromUnderTheCursorWithoutBlink) {
  auto pc = test::MakePc("drive C:\n");
  pc->SetCursor(5, 3);
  // Attribute 9Eh over character 41h; without the blink bit, 80h, the attribute is 1Eh.
  pc->SetCell(5, 3, 0x9E41);
  InitConsole();
  EXPECT_EQ(StartAttr, 0x1E);
  EXPECT_EQ(ConsoleAttr, 0x1E);
}

TEST(Console, ModesWithTheSmallFontCountTheirRows) {
  struct Case {
    emu::Adapter kind;
    uint16_t mode;
    uint16_t consoleMode;
    // Last row counted from 0, so 49 means 50 rows and 42 means 43.
    uint8_t maxY;
  } cases[] = {{emu::Adapter::Vga, 0x103, 0x103, 49},
               {emu::Adapter::Ega, 0x103, 0x103, 42},
               {emu::Adapter::Cga, 0x103, 0x003, 24},
               {emu::Adapter::Vga, 0x003, 0x003, 24},
               {emu::Adapter::Mda, 0x007, 0x007, 24}};
  // The CGA case asks for 103h but ends in mode 3 with 25 rows: there the small-font bit is
  // dropped, not the whole request.
  for (const Case &c : cases) {
    auto pc =
        test::MakePc("drive C:\n", c.kind, c.kind == emu::Adapter::Mda ? 7 : 3);
    InitConsole();
    SetTextMode(c.mode);
    EXPECT_EQ(ConsoleMode, c.consoleMode) << c.mode;
    EXPECT_EQ(WindowMaxY, c.maxY) << c.mode;
  }
}

TEST(Console, SetWindowIgnoresCornersOffTheScreenAndMovesTheCursorIn) {
  auto pc = test::MakePc("drive C:\n");
  InitConsole();
  struct Case {
    uint8_t l, t, r, b;
  } ignored[] = {{10, 5, 9, 20},  {10, 5, 60, 4},  {0, 5, 60, 20},
                 {10, 0, 60, 20}, {10, 5, 81, 20}, {10, 5, 60, 26}};
  // In order: left beyond right, top below bottom, column 0, row 0, column 81 and row 26.
  for (const Case &c : ignored) {
    SetWindow(c.l, c.t, c.r, c.b);
    EXPECT_EQ(WindowMaxX, 79);
    EXPECT_EQ(WindowMaxY, 24);
  }
  SetWindow(10, 5, 60, 20);
  EXPECT_EQ(WindowMinX, 9);
  EXPECT_EQ(WindowMaxY, 19);
  EXPECT_EQ(pc->CursorColumn(), 9);
  EXPECT_EQ(pc->CursorRow(), 4);
  EXPECT_EQ(CursorX(), 1);
  EXPECT_EQ(CursorY(), 1);
  // Row 4 of a window whose top is machine row 4 is machine row 4 + 3 = 7.
  MoveCursor(3, 4);
  EXPECT_EQ(pc->CursorRow(), 7);
  // Columns 10 to 60 make a window 51 wide, so 52 is the first column outside.
  MoveCursor(52, 1); // outside: ignored
  EXPECT_EQ(CursorX(), 3);
  EXPECT_EQ(CursorY(), 4);
}

TEST(Console, ClearWindowBlanksOnlyTheWindowInTheConsoleAttribute) {
  auto pc = test::MakePc("drive C:\n");
  InitConsole();
  for (int x = 0; x < 80; ++x)
    pc->SetCell(x, 5, 0x0758);
  SetWindow(10, 5, 20, 8);
  SetConsoleAttr(0x1E);
  ClearWindow();
  // Window columns 10 to 20 are machine columns 9 to 19; 8 and 20 are the neighbours that must
  // keep their old cells.
  EXPECT_EQ(pc->Cell(8, 5), 0x0758);
  EXPECT_EQ(pc->Cell(9, 5), 0x1E20);
  EXPECT_EQ(pc->Cell(19, 5), 0x1E20);
  EXPECT_EQ(pc->Cell(20, 5), 0x0758);
  EXPECT_EQ(CursorY(), 1);
}

TEST(Console, AnExtendedKeyGivesZeroThenItsScanCode) {
  auto pc = test::MakePc("drive C:\n");
  InitConsole();
  pc->PushKey(test::KeyUp);
  pc->PushKey(0x48E0); // grey Up of an enhanced keyboard
  pc->PushKey(0x00E0); // character E0h typed with Alt and the keypad
  pc->PushKey(test::KeyEnter);
  // An extended key takes two reads. 48E0h counts as one although its low byte is E0h, while
  // 00E0h, with scan code 0, is a plain character and takes one read.
  EXPECT_EQ(ReadKey(), 0);
  EXPECT_TRUE(KeyWaiting());
  EXPECT_EQ(ReadKey(), 0x48);
  EXPECT_EQ(ReadKey(), 0);
  EXPECT_EQ(ReadKey(), 0x48);
  EXPECT_EQ(ReadKey(), 0xE0);
  EXPECT_EQ(ReadKey(), 13);
}

int BreakCalls;
void CountBreak() {
  ++BreakCalls;
}

TEST(Console, TheBreakKeyEmptiesTheBufferAndEndsThroughItsHandler) {
  // Without a handler, and after one that returns, the process still ends.
  for (BreakHandler handler : {static_cast<BreakHandler>(nullptr),
                               static_cast<BreakHandler>(CountBreak)}) {
    auto pc = test::MakePc("drive C:\n");
    InitConsole();
    SetBreakHandler(handler);
    BreakCalls = 0;
    pc->PushKey(test::KeyDown);
    pc->PushKey(test::KeyBreak); // empties the buffer: the break comes first
    pc->PushKey(test::KeyEnter);
    uint8_t code = 0;
    // The emulated program ends by an exception, which carries the exit code out of ReadKey.
    try {
      ReadKey();
    } catch (const emu::ProgramEnded &end) {
      code = end.Code;
    }
    // The handler is not tied to this machine, so it is taken off before other tests run.
    SetBreakHandler(nullptr);
    EXPECT_EQ(code, ExitBreak);
    EXPECT_EQ(BreakCalls, handler ? 1 : 0);
    EXPECT_TRUE(pc->WaitingKeys().empty());
  }
}

TEST(Console, ReportsItsWindowAndAttributeWhenItWaitsAndWhenItEnds) {
  auto pc = test::MakePc("drive C:\n");
  InitConsole();
  SetWindow(10, 5, 60, 20);
  SetConsoleAttr(0x1E);
  // Held as a reference, so the checks below see each later update of the same report.
  const ConsoleReport &report = ConsoleReported();
  EXPECT_EQ(std::string(report.Signature, 4), "DPcr");
  pc->PushKey(test::KeyEnter);
  EXPECT_TRUE(KeyWaiting());
  EXPECT_EQ(report.WindowMinX, 9);
  EXPECT_EQ(report.WindowMinY, 4);
  EXPECT_EQ(report.WindowMaxX, 59);
  EXPECT_EQ(report.WindowMaxY, 19);
  EXPECT_EQ(report.Attr, 0x1E);

  SetWindow(1, 1, 80, 25);
  SetConsoleAttr(0x07);
  try {
    EndProgram(0);
  } catch (const emu::ProgramEnded &) {
  }
  EXPECT_EQ(report.WindowMinX, 0);
  EXPECT_EQ(report.WindowMaxX, 79);
  EXPECT_EQ(report.WindowMaxY, 24);
  EXPECT_EQ(report.Attr, 0x07);
}

TEST(Dos, ChangeDirSelectsTheDriveFirst) {
  auto pc = test::MakePc("dir C:\\TOOLS\ndir D:\\GAMES\ncd D:\\GAMES\n");
  EXPECT_EQ(ChangeDir(TextOf("")), 0);
  EXPECT_EQ(CurrentDriveLetter(), 'C');
  // A bare drive letter, in either case, selects the drive and keeps the directory that drive
  // already had.
  EXPECT_EQ(ChangeDir(TextOf("d:")), 0);
  EXPECT_EQ(CurrentDriveLetter(), 'D');
  EXPECT_EQ(Str(GetCurrentDir(0)), "D:\\GAMES");
  EXPECT_EQ(ChangeDir(TextOf("C:\\TOOLS")), 0);
  EXPECT_EQ(Str(GetCurrentDir(0)), "C:\\TOOLS");
  // 0 asks for the current drive and 1 would be A, so 4 is D and 17 is Q.
  EXPECT_EQ(Str(GetCurrentDir(4)), "D:\\GAMES");
  EXPECT_EQ(ChangeDir(TextOf("Q:\\")), 15);
  EXPECT_EQ(CurrentDriveLetter(), 'C');
  EXPECT_NE(ChangeDir(TextOf("C:\\NOWHERE")), 0);
  EXPECT_EQ(Str(GetCurrentDir(0)), "C:\\TOOLS");
  EXPECT_EQ(Str(GetCurrentDir(17)), "Q:\\"); // refused: letter and root
}

} // namespace
