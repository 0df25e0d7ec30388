// BIOS video on the emulated adapters: modes, rows, cursor, scrolling,
// teletype, the status port and the record of video memory accesses.
#include <gtest/gtest.h>

#include <stdexcept>

#include "machine/machine.hpp"
#include "machine_support.hpp"

using emu::Adapter;

namespace {

// One adapter, the mode asked of it and the state expected afterwards. Where the adapter lacks the
// mode, Mode holds the one the test started in.
struct ModeCase {
  Adapter Kind;
  uint8_t Asked;
  uint8_t Mode; // in force afterwards
  uint8_t Columns;
  uint8_t FontRows; // BiosGetRows after 1112h
  uint16_t Shape;   // standard cursor of the mode
  uint16_t Segment;
  // On an MDA, asking for mode 3 leaves mode 7 in force: Asked is 3, Mode is 7, so the row counts
  // as ignored.
  bool Ignored() const { return Asked != Mode; }
};

class ModeSet : public testing::TestWithParam<ModeCase> {};

TEST_P(ModeSet, ClearsHomesAndGivesTheStandardCursor) {
  const ModeCase &c = GetParam();
  auto pc = emutest::InstalledPc(c.Kind, c.Kind == Adapter::Mda ? 7 : 3);
  // The cell, the cursor position and the shape all get values that a mode set would replace, so
  // the checks below can tell a real mode set from an ignored one.
  pc->SetCell(5, 5, 0x1E41);
  BiosSetCursorPos(10, 10);
  BiosSetCursorShape(0x20, 0x20);

  BiosSetMode(c.Asked);

  EXPECT_EQ(BiosGetMode(), c.Mode);
  EXPECT_EQ(BiosGetColumns(), c.Columns);
  EXPECT_EQ(BiosGetRows(), 25);
  EXPECT_EQ(pc->VideoSegment(), c.Segment);
  if (c.Ignored()) { // an unknown mode changes nothing at all
    EXPECT_EQ(pc->Cell(5, 5), 0x1E41);
    EXPECT_EQ(BiosGetCursorColumn(), 10);
    EXPECT_EQ(BiosGetCursorShape(), 0x2020);
  } else {
    EXPECT_EQ(pc->Cell(5, 5), 0x0720);
    EXPECT_EQ(BiosGetCursorColumn(), 0);
    EXPECT_EQ(BiosGetCursorRow(), 0);
    EXPECT_EQ(BiosGetCursorShape(), c.Shape);
  }

  // The row count comes from the scan lines: 350 / 8 gives 43 on an EGA and 400 / 8 gives 50 on a
  // VGA. MDA and CGA stay at 25.
  BiosLoadFont8x8();
  EXPECT_EQ(BiosGetRows(), c.FontRows);
  EXPECT_EQ(pc->Rows(), c.FontRows);
  BiosSetMode(c.Mode);
  EXPECT_EQ(BiosGetRows(), 25) << "a mode set drops the 8x8 font";
}

INSTANTIATE_TEST_SUITE_P(
    Adapters, ModeSet,
    testing::Values(ModeCase{Adapter::Mda, 7, 7, 80, 25, 0x0B0C, 0xB000},
                    ModeCase{Adapter::Mda, 3, 7, 80, 25, 0x0B0C, 0xB000},
                    ModeCase{Adapter::Cga, 3, 3, 80, 25, 0x0607, 0xB800},
                    ModeCase{Adapter::Cga, 1, 1, 40, 25, 0x0607, 0xB800},
                    ModeCase{Adapter::Cga, 7, 3, 80, 25, 0x0607, 0xB800},
                    ModeCase{Adapter::Ega, 3, 3, 80, 43, 0x0607, 0xB800},
                    ModeCase{Adapter::Ega, 0, 0, 40, 43, 0x0607, 0xB800},
                    ModeCase{Adapter::Vga, 2, 2, 80, 50, 0x0607, 0xB800},
                    ModeCase{Adapter::Vga, 7, 3, 80, 50, 0x0607, 0xB800}));

// The constructor itself throws, so no machine exists to be installed.
TEST(PowerOn, RefusesAModeTheAdapterLacks) {
  emu::Pc::Config config;
  config.Kind = Adapter::Mda;
  config.Mode = 3;
  EXPECT_THROW(emu::Pc{config}, std::invalid_argument);
}

TEST(Cursor, KeepsShapeAndPosition) {
  auto pc = emutest::InstalledPc();
  BiosSetCursorShape(0x20, 0x20);
  BiosSetCursorPos(79, 24);
  EXPECT_EQ(BiosGetCursorShape(), 0x2020);
  EXPECT_EQ(BiosGetCursorColumn(), 79);
  EXPECT_EQ(BiosGetCursorRow(), 24);
  // BiosReadCell takes no position: it returns character and attribute of the cell under the
  // cursor, so the cursor has to be moved there first.
  BiosSetCursorPos(3, 2);
  pc->SetCell(3, 2, 0x4F5A);
  EXPECT_EQ(BiosReadCell(), 0x4F5A);
}

// The window is three rows high, which decides the outcome: a count of 0 or one beyond the height
// blanks all of it.
struct ScrollCase {
  uint8_t Lines;
  uint16_t AtTop, AtBottom; // cells at (2,1) and (2,3) of the window 1,1-4,3
};

class Scroll : public testing::TestWithParam<ScrollCase> {};

TEST_P(Scroll, MovesTheWindowUpAndBlanksWithTheAttribute) {
  const ScrollCase &c = GetParam();
  auto pc = emutest::InstalledPc();
  // Each row is filled with its own digit, so a cell shows which row it came from. After one line
  // up, row 1 holds 0x0732 from row 2, and row 3 is blank in the new attribute, 0x1E20.
  for (int row = 0; row < 5; ++row)
    for (int column = 0; column < 6; ++column)
      pc->SetCell(column, row, static_cast<uint16_t>(0x0730 + row));
  BiosScrollUp(c.Lines, 0x1E, 1, 1, 4, 3);
  EXPECT_EQ(pc->Cell(2, 1), c.AtTop);
  EXPECT_EQ(pc->Cell(2, 3), c.AtBottom);
  EXPECT_EQ(pc->Cell(0, 1), 0x0731) << "left of the window";
  EXPECT_EQ(pc->Cell(5, 2), 0x0732) << "right of the window";
  EXPECT_EQ(pc->Cell(2, 4), 0x0734) << "below the window";
}

INSTANTIATE_TEST_SUITE_P(Lines, Scroll,
                         testing::Values(ScrollCase{0, 0x1E20, 0x1E20},
                                         ScrollCase{1, 0x0732, 0x1E20},
                                         ScrollCase{2, 0x0733, 0x1E20},
                                         ScrollCase{9, 0x1E20, 0x1E20}));

TEST(Teletype, HandlesControlsAndScrollsAtTheBottom) {
  auto pc = emutest::InstalledPc();
  pc->SetCell(0, 0, 0x0741);
  pc->SetCell(0, 24, 0x1F42);
  BiosSetCursorPos(0, 24);
  // On row 24, 'a' replaces the B but keeps its attribute 1F, 'b' lands in column 1, the backspace
  // steps back and 'c' overwrites it. The bell leaves no cell behind, the return goes to column 0,
  // and the line feed on the last row scrolls everything up to row 23.
  for (char ch : std::string("ab\bc\a\r\n"))
    BiosTeletype(static_cast<uint8_t>(ch));
  EXPECT_EQ(pc->Cell(0, 23), 0x1F61) << "the line moved up, attribute kept";
  EXPECT_EQ(pc->Cell(1, 23), 0x0763);
  EXPECT_EQ(pc->Cell(0, 24), 0x1F20) << "new line takes the cursor's attr";
  EXPECT_EQ(BiosGetCursorColumn(), 0);
  EXPECT_EQ(BiosGetCursorRow(), 24);
}

TEST(StatusPort, RetraceBitsComeAndGoAsItIsRead) {
  auto pc = emutest::InstalledPc();
  int bit0Set = 0, bit3Set = 0;
  const int reads = 89 * 5;
  for (int i = 0; i < reads; ++i) {
    uint8_t value = PortIn(0x3DA);
    bit0Set += value & 1;
    bit3Set += (value >> 3) & 1;
  }
  EXPECT_GT(bit0Set, 0);
  EXPECT_LT(bit0Set, reads);
  EXPECT_GT(bit3Set, 0);
  EXPECT_LT(bit3Set, bit0Set) << "vertical retrace is the rarer one";
}

TEST(StatusPort, InAHurryEachWaitEndsAtItsFirstReadAndWritesStayInRetrace) {
  auto pc = emutest::InstalledPc();
  pc->HurryVideo(true);
  for (uint16_t cell = 0; cell < 50; ++cell) {
    int reads = 0;
    // The comma counts a read before its value is tested, so a loop that ends at once leaves reads
    // at 1. Only the first cell may need a second read, as the port's starting state is not fixed
    // here.
    while (++reads, PortIn(0x3DA) & 1) {
    }
    EXPECT_LE(reads, cell == 0 ? 2 : 1)
        << "the end of a retrace, cell " << cell;
    DisableInterrupts();
    reads = 0;
    // The mask 0x09 takes bit 0 or bit 3, so either kind of retrace ends the wait.
    while (++reads, !(PortIn(0x3DA) & 0x09)) {
    }
    EXPECT_EQ(reads, 1) << "the next retrace, cell " << cell;
    VideoPoke(0xB800, static_cast<uint16_t>(2 * cell), 0x1E41);
    EnableInterrupts();
  }
  ASSERT_EQ(pc->VideoWrites().size(), 50u);
  for (const emu::VideoWrite &w : pc->VideoWrites()) {
    EXPECT_TRUE(w.InRetrace);
    EXPECT_TRUE(w.FreshInterval);
    EXPECT_TRUE(w.InterruptsOff);
  }
  pc->HurryVideo(false); // the cycles as ever: bit 0 on 2 reads of 5
  int set = 0;
  for (int i = 0; i < 5; ++i)
    set += PortIn(0x3DA) & 1;
  EXPECT_EQ(set, 2);
}

// The port reads 0xFF here, so bit 0 never clears and a loop waiting for that would spin for ever.
// The machine throws MachineHang instead, which lets the test finish.
TEST(StatusPort, MonochromeHasNoneAndHangsAWaitingLoop) {
  auto pc = emutest::InstalledPc(Adapter::Mda, 7);
  EXPECT_EQ(PortIn(0x3DA), 0xFF);
  EXPECT_THROW(
      {
        while (PortIn(0x3DA) & 1) {
        }
      },
      emu::MachineHang);
}

TEST(VideoMemory, RecordsHowEachWriteWasTimed) {
  auto pc = emutest::InstalledPc();
  // Waiting first for bit 0 to clear lets a retrace already under way run out. The second loop
  // then catches the start of the next one, with interrupts off so that nothing comes between the
  // wait and the write.
  while (PortIn(0x3DA) & 1) {
  }
  DisableInterrupts();
  while (!(PortIn(0x3DA) & 0x09)) {
  }
  VideoPoke(0xB800, 2, 0x1E41);
  EnableInterrupts();
  VideoPoke(0xB800, 4, 0x1E42); // no wait at all

  ASSERT_EQ(pc->VideoWrites().size(), 2u);
  const emu::VideoWrite &paced = pc->VideoWrites()[0];
  EXPECT_EQ(paced.Offset, 2);
  EXPECT_TRUE(paced.InterruptsOff);
  EXPECT_TRUE(paced.InRetrace);
  EXPECT_TRUE(paced.FreshInterval);
  const emu::VideoWrite &hasty = pc->VideoWrites()[1];
  EXPECT_FALSE(hasty.InterruptsOff);
  EXPECT_FALSE(hasty.FreshInterval) << "same interval as the write before";
  EXPECT_EQ(pc->Cell(1, 0), 0x1E41);
  EXPECT_EQ(VideoPeek(0xB800, 4), 0x1E42);
  // Only the VideoPeek is recorded; looking through Cell leaves no trace among the reads.
  EXPECT_EQ(pc->VideoReads().size(), 1u);
}

TEST(VideoMemory, BlockMovesAreOneRecordAndWrongSegmentsReachNothing) {
  auto pc = emutest::InstalledPc(Adapter::Mda, 7);
  const uint16_t cells[3] = {0x0741, 0x0742, 0x0743};
  // Offset 160 is 80 cells of 2 bytes, the start of row 1, so the third cell is column 2 of that
  // row.
  VideoBlockWrite(0xB000, 160, cells, 3);
  VideoPoke(0xB800, 0, 0x0758); // no colour memory on an MDA
  uint16_t back[3] = {};
  VideoBlockRead(0xB000, 160, back, 3);

  // The poke to the wrong segment still gets a record, though the screen stays blank.
  ASSERT_EQ(pc->VideoWrites().size(), 2u);
  EXPECT_TRUE(pc->VideoWrites()[0].Block);
  EXPECT_EQ(pc->VideoWrites()[0].Cells, 3);
  EXPECT_FALSE(pc->VideoWrites()[1].Block);
  EXPECT_EQ(pc->Cell(0, 0), 0x0720);
  EXPECT_EQ(back[2], 0x0743);
  EXPECT_EQ(pc->Cell(2, 1), 0x0743);
}

} // namespace

namespace {

// The text size is part of the configuration, so it must be set before the Pc is constructed.
std::unique_ptr<emu::Pc> SizedPc(emu::TextSize text, uint8_t mode = 3) {
  emu::Pc::Config config;
  config.Text = text;
  config.Mode = mode;
  auto pc = std::make_unique<emu::Pc>(config);
  pc->Install();
  return pc;
}

TEST(SizedText, ModesTwoAndThreeHaveTheSizeTheCardWasBuiltWith) {
  const struct {
    emu::TextSize Text;
    uint8_t Mode;
    uint8_t Columns, Rows;
  } cases[] = {
      {{97, 31}, 3, 97, 31},
      {{97, 31}, 2, 97, 31},
      {{200, 60}, 3, 200, 60},
      {{255, 64}, 3, 255, 64},
      {{80, 204}, 3, 80, 204},
      {{120, 40}, 1, 40, 25}, // the 40-column modes stay as they are
      {{120, 40}, 0, 40, 25},
  };
  for (const auto &c : cases) {
    auto pc = SizedPc(c.Text, c.Mode);
    std::string what = std::to_string(c.Text.Columns) + "x" +
                       std::to_string(c.Text.Rows) + " mode " +
                       std::to_string(c.Mode);
    EXPECT_EQ(BiosGetColumns(), c.Columns) << what;
    EXPECT_EQ(BiosGetRows(), c.Rows) << what;
    // Rows follow each other at the mode's width in video memory, and the
    // last cell of the screen is in it.
    pc->SetCell(c.Columns - 1, c.Rows - 1, 0x1E5A);
    // Offset of the last cell, two bytes each: 97 by 31 is 3007 cells, so it starts at 3006 * 2 =
    // 6012. The character byte comes first, the attribute after it.
    std::size_t last = (std::size_t(c.Columns) * c.Rows - 1) * 2;
    EXPECT_EQ(pc->VideoMemory()[last], 0x5A) << what;
    EXPECT_EQ(VideoPeek(0xB800, static_cast<uint16_t>(last)), 0x1E5A) << what;
    // For the 40-column cases this is a real change: from 40 by 25 to the configured 120 by 40.
    BiosSetMode(3);
    EXPECT_EQ(BiosGetColumns(), c.Text.Columns) << what << ": mode 3 again";
    EXPECT_EQ(BiosGetRows(), c.Text.Rows) << what << ": mode 3 again";
  }
}

TEST(SizedText, TeletypeAndScrollingUseTheWholeWidth) {
  auto pc = SizedPc({97, 31});
  BiosSetCursorPos(96, 30);
  // Past column 96 the cursor wraps to column 0, and being on row 30 already, it stays there while
  // the A moves up to row 29.
  BiosTeletype('A'); // the last cell: the screen scrolls up a row
  EXPECT_EQ(pc->Cell(96, 29) & 0xFF, 'A');
  EXPECT_EQ(BiosGetCursorColumn(), 0);
  EXPECT_EQ(BiosGetCursorRow(), 30);
  pc->SetCell(96, 10, 0x0742);
  // Zero lines clears the window, and the corners are cut back to 96,30, so the last cell is
  // blanked too.
  BiosScrollUp(0, 0x17, 0, 0, 255, 255); // corners past the screen
  EXPECT_EQ(pc->Cell(96, 10), 0x1720);
  EXPECT_EQ(pc->Cell(96, 30), 0x1720);
  EXPECT_EQ(BiosGetCharHeight(), 16) << "its own characters, not 8x8";
  BiosLoadFont8x8(); // the 8x8 font: 50 rows of the same width
  EXPECT_EQ(BiosGetRows(), 50);
  EXPECT_EQ(BiosGetColumns(), 97);
  EXPECT_EQ(BiosGetCharHeight(), 8);
}

// Video memory of 32768 bytes holds 16384 cells: 128 by 128 fills it exactly, 255 by 64 needs
// 16320, and 255 by 65 needs 16575 and is refused. Below 80 columns or 25 rows is refused as well.
TEST(SizedText, OnlyAnEgaOrAVgaHasItAndOnlyAsFarAsItsMemoryHolds) {
  const struct {
    emu::Adapter Kind;
    emu::TextSize Text;
    bool Has;
  } cases[] = {
      {Adapter::Vga, {80, 25}, true},   {Adapter::Mda, {80, 25}, true},
      {Adapter::Cga, {80, 25}, true},   {Adapter::Vga, {255, 64}, true},
      {Adapter::Ega, {128, 128}, true}, {Adapter::Vga, {255, 65}, false},
      {Adapter::Vga, {79, 25}, false},  {Adapter::Vga, {120, 24}, false},
      {Adapter::Cga, {81, 25}, false},  {Adapter::Mda, {80, 26}, false},
  };
  for (const auto &c : cases) {
    EXPECT_EQ(emu::HasTextSize(c.Kind, c.Text), c.Has)
        << int(c.Text.Columns) << "x" << int(c.Text.Rows);
    emu::Pc::Config config;
    config.Kind = c.Kind;
    config.Mode = c.Kind == Adapter::Mda ? 7 : 3;
    config.Text = c.Text;
    // The constructor has to agree with HasTextSize for every row of the table.
    if (c.Has)
      EXPECT_NO_THROW(emu::Pc{config});
    else
      EXPECT_THROW(emu::Pc{config}, std::invalid_argument);
  }
}

} // namespace
