// The screen writer on the emulated PC: bounds, frames, centring, and how
// cells reach video memory.
#include <gtest/gtest.h>

#include <string>

#include "machine/emulated/pc/pc.hpp"
#include "platform/console.hpp"
#include "screen/draw.hpp"
#include "screen/video.hpp"

namespace {

// Gives each test a fresh 80x25 colour screen through SetUp. Tests call SetUp again between cases
// to get a blank screen, or Start to change to another adapter, mode or font.
class ScreenTest : public ::testing::Test {
protected:
  void Start(emu::Adapter kind, uint8_t mode, bool font8x8 = false) {
    emu::Pc::Config config;
    config.Kind = kind;
    config.Mode = mode;
    config.Font8x8 = font8x8;
    pc_ = std::make_unique<emu::Pc>(config);
    // The new machine is installed before the console and video set-up run, so that both work on
    // it and not on the one it replaces.
    pc_->Install();
    InitConsole();
    DetectVideo();
  }
  void SetUp() override { Start(emu::Adapter::Vga, 3); }

  // 1-based column and row.
  char Char(int x, int y) const {
    // Cell counts from 0, hence the - 1. The low byte of a cell is the character, the high byte
    // its attribute.
    return static_cast<char>(pc_->Cell(x - 1, y - 1) & 0xFF);
  }
  uint8_t Attr(int x, int y) const { return pc_->Cell(x - 1, y - 1) >> 8; }
  // A blank counts as not written whatever its attribute, so WrittenCells does not see blanks
  // drawn in colour.
  bool Written(int x, int y) const { return Char(x, y) != ' '; }
  int WrittenCells() const {
    int n = 0;
    for (int y = 1; y <= pc_->Rows(); ++y)
      for (int x = 1; x <= 80; ++x)
        n += Written(x, y);
    return n;
  }

  std::unique_ptr<emu::Pc> pc_;
};

// Column 80 and row 25 are refused as a starting point, as are column 0 and row 0, while 79,24 is
// still accepted. A text that starts inside is not cut at the edge.
TEST_F(ScreenTest, WriteAtTestsOnlyTheFirstCellAgainstTheWindowCorner) {
  struct Case {
    int x, y;
    bool written;
  } cases[] = {{79, 24, true}, {80, 1, false}, {1, 25, false},
               {0, 1, false},  {1, 0, false},  {1, 1, true}};
  for (const Case &c : cases) {
    SetUp();
    WriteAt(c.x, c.y, TextOf("AB"), 7, 0);
    EXPECT_EQ(WrittenCells() > 0, c.written) << c.x << "," << c.y;
  }
  SetUp();
  WriteAt(1, 1, TextOf(""), 7, 0);
  EXPECT_EQ(WrittenCells(), 0);
}

// Starting at column 75, six characters fill columns 75 to 80 and the other four go on at column 1
// of row 4. Colour 14 on 1 gives the attribute 0x1E.
TEST_F(ScreenTest, ALongTextRunsOnIntoTheNextRow) {
  WriteAt(75, 3, TextOf("0123456789"), 14, 1);
  EXPECT_EQ(Char(75, 3), '0');
  EXPECT_EQ(Char(80, 3), '5');
  EXPECT_EQ(Char(1, 4), '6');
  EXPECT_EQ(Char(4, 4), '9');
  EXPECT_EQ(Attr(4, 4), 0x1E);
  EXPECT_EQ(WrittenCells(), 10);
}

// With the window 10,5 to 60,20 the position is not made relative to its corner: 2,2 lies left of
// and above it and is still written there. Column 60 and row 20 are refused, 59,19 is the last
// cell accepted.
TEST_F(ScreenTest, AWindowLimitsOnlyTheRightAndBottom) {
  struct Case {
    int x, y;
    bool written;
  } cases[] = {{60, 6, false}, {12, 20, false}, {59, 19, true}, {2, 2, true}};
  for (const Case &c : cases) {
    SetUp();
    SetWindow(10, 5, 60, 20);
    WriteAt(c.x, c.y, TextOf("X"), 7, 0);
    EXPECT_EQ(Written(c.x, c.y), c.written) << c.x << "," << c.y;
  }
}

TEST_F(ScreenTest, TheAttributeIsForegroundOrBackgroundTimes16) {
  // 135 is 0x87 and 7 times 16 is 0x70; joined by OR they give 0xF7, where a sum would carry into
  // the blink bit differently for other values.
  WriteAt(1, 1, TextOf("A"), 135, 7); // blink bit joins the background
  EXPECT_EQ(Attr(1, 1), 0xF7);
  WriteAt(2, 1, TextOf("A"), 4, 7);
  EXPECT_EQ(Attr(2, 1), 0x74);
}

TEST_F(ScreenTest, RunsAreClippedCellByCell) {
  // Five cells from column 77 would reach 81; 77, 78 and 79 are drawn and the rest dropped.
  // Downwards from row 22 the same limit leaves rows 22, 23 and 24.
  RepeatRight(77, 1, 5, 7, 0, '*');
  EXPECT_EQ(WrittenCells(), 3);
  EXPECT_TRUE(Written(79, 1));
  SetUp();
  RepeatDown(1, 22, 5, 7, 0, '*');
  EXPECT_EQ(WrittenCells(), 3);
  SetUp();
  RepeatRight(1, 1, 0, 7, 0, '*');
  EXPECT_EQ(WrittenCells(), 0);
}

TEST_F(ScreenTest, FramesAreDrawnWholeOrNotAtAll) {
  DrawFrame(1, 1, 3, 3, 7, 0);
  // A 3x3 frame has nine cells, and its middle stays untouched, which leaves eight. The codes
  // checked below are the double-line box characters of code page 437.
  EXPECT_EQ(WrittenCells(), 8);
  EXPECT_FALSE(Written(2, 2));
  EXPECT_EQ(Char(1, 1), '\xC9');
  EXPECT_EQ(Char(3, 1), '\xBB');
  EXPECT_EQ(Char(1, 3), '\xC8');
  EXPECT_EQ(Char(3, 3), '\xBC');
  EXPECT_EQ(Char(1, 2), '\xBA');
  EXPECT_EQ(Char(2, 1), '\xCD');

  // In turn: too narrow, right edge left of the left one, right edge on column 80, left edge on
  // column 0, bottom edge on row 25. One bad edge is enough to suppress the whole frame.
  struct Case {
    int left, top, right, bottom;
  } nothing[] = {
      {1, 1, 2, 3}, {5, 1, 3, 3}, {1, 1, 80, 10}, {0, 1, 5, 5}, {1, 1, 5, 25}};
  for (const Case &c : nothing) {
    SetUp();
    DrawFrame(c.left, c.top, c.right, c.bottom, 7, 0);
    EXPECT_EQ(WrittenCells(), 0)
        << c.left << "," << c.top << "-" << c.right << "," << c.bottom;
  }
}

// The first column equals (81 - length) / 2 rounded down: 4 and 5 characters both start at 38, and
// 79 start at 1. From 80 on the result is 0, a column that WriteAt refuses, so nothing appears.
TEST_F(ScreenTest, TextsAreCentredOnAnEightyColumnRow) {
  struct Case {
    int length;
    int first; // 0: nothing written
  } cases[] = {{4, 38}, {5, 38}, {1, 40}, {79, 1}, {80, 0}, {81, 0}};
  for (const Case &c : cases) {
    SetUp();
    WriteCentered(5, TextOf(std::string(c.length, 'x').c_str()), 7, 0);
    if (c.first == 0) {
      EXPECT_EQ(WrittenCells(), 0) << c.length;
    } else {
      EXPECT_TRUE(Written(c.first, 5)) << c.length;
      // Column 0 is no cell, so a text that starts in column 1 has no left neighbour to look at.
      if (c.first > 1) {
        EXPECT_FALSE(Written(c.first - 1, 5)) << c.length;
      }
      EXPECT_TRUE(Written(c.first + c.length - 1, 5)) << c.length;
    }
  }
}

// The text has 43 characters with its own blanks, so it starts at (81 - 43) / 2 = 19 and ends at
// 61. The frame stands directly beside it in columns 18 and 62, one row above and one below.
TEST_F(ScreenTest, AMessageBoxIsFramedTightAroundItsText) {
  MessageBox(12, TextOf(" Reading Directory Structure...Please Wait "), 14, 1);
  EXPECT_EQ(Char(19, 12), ' ');
  EXPECT_EQ(Char(20, 12), 'R');
  EXPECT_EQ(Attr(61, 12), 0x1E);
  EXPECT_EQ(Char(18, 12), '\xBA');
  EXPECT_EQ(Char(62, 12), '\xBA');
  EXPECT_EQ(Char(18, 11), '\xC9');
  EXPECT_EQ(Char(62, 13), '\xBC');

  SetUp();
  // 77 characters take columns 2 to 78 and put the frame on 1 and 79, the outermost columns
  // DrawFrame accepts.
  MessageBox(5, TextOf(std::string(77, 'x').c_str()), 7, 0);
  EXPECT_EQ(Char(1, 5), '\xBA');
  EXPECT_EQ(Char(2, 5), 'x');
  EXPECT_EQ(Char(78, 5), 'x');
  EXPECT_EQ(Char(79, 5), '\xBA');

  SetUp();
  MessageBox(5, TextOf(""), 7, 0);
  EXPECT_EQ(WrittenCells(), 0);

  SetUp(); // on the first row there is no room for the frame
  MessageBox(1, TextOf("abc"), 7, 0);
  EXPECT_EQ(WrittenCells(), 3);
}

TEST_F(ScreenTest, ColourCellsAreEachStoredInOneRetraceWithInterruptsOff) {
  uint16_t cells[SavedCells];
  SaveScreen(cells);
  // Clears the log after the save, so that what is checked below comes from RestoreScreen alone.
  pc_->ClearVideoWrites();
  RestoreScreen(cells);
  const auto &writes = pc_->VideoWrites();
  // One entry per cell: character and attribute go out together as a word, not as two bytes.
  ASSERT_EQ(writes.size(), 80u * 25u);
  for (const emu::VideoWrite &w : writes) {
    ASSERT_TRUE(w.InterruptsOff) << w.Offset;
    ASSERT_TRUE(w.InRetrace) << w.Offset;
    ASSERT_TRUE(w.FreshInterval) << w.Offset;
    ASSERT_FALSE(w.Block) << w.Offset;
  }
  // The routine has to switch interrupts on again once it is done with the cells.
  EXPECT_TRUE(pc_->InterruptsEnabled());
}

// A read waits for the horizontal retrace itself (bit 0): the vertical
// retrace (bit 3) alone is not enough.
TEST_F(ScreenTest,
       ColourCellsAreEachReadInOneHorizontalRetraceWithInterruptsOff) {
  pc_->ClearVideoReads();
  uint16_t cells[SavedCells];
  SaveScreen(cells);
  const auto &reads = pc_->VideoReads();
  ASSERT_EQ(reads.size(), 80u * 25u);
  int verticalToo = 0;
  for (const emu::VideoWrite &r : reads) {
    ASSERT_TRUE(r.InterruptsOff) << r.Offset;
    ASSERT_TRUE(r.LastStatus & 0x01) << r.Offset;
    ASSERT_TRUE(r.FreshInterval) << r.Offset;
    ASSERT_FALSE(r.Block) << r.Offset;
    verticalToo += (r.LastStatus & 0x08) != 0;
  }
  // The status model shows bit 3 without bit 0 often enough to catch a
  // read that waits for either.
  EXPECT_LT(verticalToo, 80 * 25);
  EXPECT_TRUE(pc_->InterruptsEnabled());
}

TEST_F(ScreenTest, MonochromeTextIsOneBlockMove) {
  Start(emu::Adapter::Mda, 7);
  EXPECT_EQ(VideoKind, VideoAdapter::Monochrome);
  EXPECT_EQ(VideoSeg, 0xB000);
  pc_->ClearVideoWrites();
  WriteAt(10, 10, TextOf("hello"), 7, 0);
  // Without this check the loop below would pass on an empty log.
  ASSERT_FALSE(pc_->VideoWrites().empty());
  for (const emu::VideoWrite &w : pc_->VideoWrites())
    EXPECT_TRUE(w.Block);
  EXPECT_EQ(Char(14, 10), 'o');
}

TEST_F(ScreenTest, ATailPastTheEndOfVideoMemoryIsNotWritten) {
  Start(emu::Adapter::Mda, 7); // 4 KiB: 25 rows and 96 bytes more
  std::string text(255, 'x');
  // The text starts at cell 23 * 80 = 1840 and memory ends after cell 2047, so 208 characters fit
  // and the last 47 must be dropped. Cell 2047 has its character at byte 4094.
  WriteAt(1, 24, TextOf(text.c_str()), 7, 0);
  const auto &memory = pc_->VideoMemory();
  ASSERT_EQ(memory.size(), 4096u);
  EXPECT_EQ(memory[4094], 'x'); // the last cell there is
  EXPECT_EQ(Char(80, 25), 'x');
}

// Letter and attribute both depend on the position, so a cell stored a column or a row off is
// noticed. For x = 79, y = 24 the attribute is 0x17 and the letter 'A' + 25, which gives 0x175A.
uint16_t Pattern(int x, int y) {
  return static_cast<uint16_t>((0x17 + y % 8) << 8 | ('A' + (x + y) % 26));
}

void Paint(emu::Pc &pc) {
  for (int y = 0; y < pc.Rows(); ++y)
    for (int x = 0; x < pc.Columns(); ++x)
      pc.SetCell(x, y, Pattern(x, y));
}

// Saved cells are packed by the width of the screen: at 40 columns, index 41 is column 1 of row 1.
// What the screen does not fill must be BlankCell, for 80x25 from index 2000 up to SavedCells.
TEST_F(ScreenTest, SaveAndRestoreCoverEveryCellOfTheScreen) {
  struct Case {
    const char *what;
    emu::Adapter kind;
    uint8_t mode;
    bool font8x8;
    int rows, columns;
  } cases[] = {
      {"80x25", emu::Adapter::Vga, 3, false, 25, 80},
      {"80x50", emu::Adapter::Vga, 3, true, 50, 80},
      {"80x43", emu::Adapter::Ega, 3, true, 43, 80},
      {"40x25", emu::Adapter::Vga, 1, false, 25, 40},
      {"40x50", emu::Adapter::Vga, 1, true, 50, 40},
      {"monochrome", emu::Adapter::Mda, 7, false, 25, 80},
  };
  for (const Case &c : cases) {
    Start(c.kind, c.mode, c.font8x8);
    ASSERT_EQ(pc_->Rows(), c.rows) << c.what;
    ASSERT_EQ(pc_->Columns(), c.columns) << c.what;
    Paint(*pc_);
    uint16_t saved[SavedCells];
    SaveScreen(saved);
    int cells = c.rows * c.columns;
    for (int i = 0; i < SavedCells; ++i)
      ASSERT_EQ(saved[i],
                i < cells ? Pattern(i % c.columns, i / c.columns) : BlankCell)
          << c.what << ": cell " << i;
    // Pattern gives attributes 0x17 to 0x1E, so a cell that still holds 0x4F58 after the restore
    // cannot pass for a restored one.
    for (int y = 0; y < c.rows; ++y)
      for (int x = 0; x < c.columns; ++x)
        pc_->SetCell(x, y, 0x4F58);
    RestoreScreen(saved);
    for (int y = 0; y < c.rows; ++y)
      for (int x = 0; x < c.columns; ++x)
        ASSERT_EQ(pc_->Cell(x, y), Pattern(x, y))
            << c.what << ": " << x << "," << y;
  }
}

// A screen saved on fewer rows than the screen it is restored on: the rows
// it did not have become blanks, so nothing drawn there stays.
TEST_F(ScreenTest, ARestoreOntoATallerScreenBlanksTheRowsBeyondTheSavedOnes) {
  Paint(*pc_);
  uint16_t saved[SavedCells];
  SaveScreen(saved);
  SetTextMode(3 + 256);
  ASSERT_EQ(pc_->Rows(), 50);
  // Filled after the mode change, so that rows 25 to 49 hold something the restore has to blank.
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 80; ++x)
      pc_->SetCell(x, y, 0x4F58);
  RestoreScreen(saved);
  for (int y = 0; y < 50; ++y)
    for (int x = 0; x < 80; ++x)
      ASSERT_EQ(pc_->Cell(x, y), y < 25 ? Pattern(x, y) : BlankCell)
          << x << "," << y;
}

// And onto fewer rows: the first rows of the saved screen, nothing beyond
// the screen's last cell.
TEST_F(ScreenTest, ARestoreOntoAShorterScreenWritesItsRowsOnly) {
  Start(emu::Adapter::Vga, 3, true);
  Paint(*pc_);
  uint16_t saved[SavedCells];
  SaveScreen(saved);
  SetTextMode(3);
  ASSERT_EQ(pc_->Rows(), 25);
  // Drops the writes logged so far, so the count below belongs to the restore alone: 80 * 25
  // cells, although the save was taken from 4000.
  pc_->ClearVideoWrites();
  RestoreScreen(saved);
  EXPECT_EQ(pc_->VideoWrites().size(), 2000u);
  EXPECT_EQ(pc_->Cell(0, 0), Pattern(0, 0));
  EXPECT_EQ(pc_->Cell(79, 24), Pattern(79, 24));
}

TEST_F(ScreenTest, CursorShapeFollowsTheAdapterClass) {
  HideCursor();
  EXPECT_EQ(pc_->CursorStart(), 0x20);
  RestoreCursor();
  EXPECT_EQ(pc_->CursorStart(), 0x06);
  EXPECT_EQ(pc_->CursorEnd(), 0x07);
  Start(emu::Adapter::Mda, 7);
  RestoreCursor();
  EXPECT_EQ(pc_->CursorStart(), 0x0C);
  EXPECT_EQ(pc_->CursorEnd(), 0x0D);
}

} // namespace
