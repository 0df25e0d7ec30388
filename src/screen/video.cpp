#include "screen/video.hpp"

#include "machine/machine.hpp"

VideoAdapter VideoKind;
uint16_t VideoSeg;

namespace {

constexpr uint16_t StatusPort = 0x3DA;
constexpr uint8_t HorizontalRetrace = 0x01;
constexpr uint8_t AnyRetrace = 0x09; // bit 0 or bit 3 (vertical)

// The video memory a cell may be written to: the smallest adapter of each
// class has 4 KiB (monochrome) or 16 KiB (CGA); a screen of more rows
// than that (mode 7 with the 8x8 font on an EGA or VGA) lies on an adapter
// that has room for all of it.
uint16_t VideoBytes() {
  uint16_t least = VideoKind == VideoAdapter::Monochrome ? 0x1000 : 0x4000;
  uint16_t screen =
      static_cast<uint16_t>(BiosGetRows() * BiosGetColumns() * 2u);
  return screen > least ? screen : least;
}

uint16_t CellsThatFit(uint16_t offset, uint16_t count) {
  uint16_t size = VideoBytes();
  if (offset >= size) return 0;
  uint16_t room = static_cast<uint16_t>((size - offset) / 2);
  return count < room ? count : room;
}

// The cells of the screen as it stands, row after row in the mode's width.
uint16_t ScreenCells() {
  return static_cast<uint16_t>(BiosGetRows() * BiosGetColumns());
}

// As many of them as a saved screen holds.
uint16_t SavedPart(uint16_t cells) {
  return cells < SavedCells ? cells : SavedCells;
}

} // namespace

void DetectVideo() {
  if (BiosGetMode() == 7) {
    VideoKind = VideoAdapter::Monochrome;
    VideoSeg = 0xB000;
  } else {
    VideoKind = VideoAdapter::Colour;
    VideoSeg = 0xB800;
  }
}

void HideCursor() {
  BiosSetCursorShape(0x20, 0x20);
}

void RestoreCursor() {
  if (VideoKind == VideoAdapter::Monochrome)
    BiosSetCursorShape(0x0C, 0x0D);
  else
    BiosSetCursorShape(0x06, 0x07);
}

void PutCells(const uint16_t *source, uint16_t destination, uint16_t count) {
  count = CellsThatFit(destination, count);
  if (count == 0) return;
  if (VideoKind != VideoAdapter::Colour) {
    VideoBlockWrite(VideoSeg, destination, source, count);
    return;
  }
  for (uint16_t i = 0; i < count; ++i) {
    uint16_t cell = source[i];
    while (PortIn(StatusPort) & HorizontalRetrace) {
    }
    DisableInterrupts();
    while ((PortIn(StatusPort) & AnyRetrace) == 0) {
    }
    VideoPoke(VideoSeg, static_cast<uint16_t>(destination + 2 * i), cell);
    EnableInterrupts();
  }
}

void GetCells(uint16_t source, uint16_t *destination, uint16_t count) {
  count = CellsThatFit(source, count);
  if (count == 0) return;
  if (VideoKind != VideoAdapter::Colour) {
    VideoBlockRead(VideoSeg, source, destination, count);
    return;
  }
  for (uint16_t i = 0; i < count; ++i) {
    while (PortIn(StatusPort) & HorizontalRetrace) {
    }
    DisableInterrupts();
    while ((PortIn(StatusPort) & HorizontalRetrace) == 0) {
    }
    uint16_t cell = VideoPeek(VideoSeg, static_cast<uint16_t>(source + 2 * i));
    EnableInterrupts();
    destination[i] = cell;
  }
}

void SaveScreen(uint16_t *buffer) {
  uint16_t cells = SavedPart(ScreenCells());
  GetCells(0, buffer, cells);
  for (uint16_t i = cells; i < SavedCells; ++i)
    buffer[i] = BlankCell;
}

void RestoreScreen(const uint16_t *buffer) {
  uint16_t screen = ScreenCells();
  uint16_t cells = SavedPart(screen);
  PutCells(buffer, 0, cells);
  // Past what the buffer holds, the blank a mode set leaves.
  uint16_t blanks[ScreenColumns];
  for (uint16_t &cell : blanks)
    cell = BlankCell;
  while (cells < screen) {
    uint16_t run = static_cast<uint16_t>(screen - cells);
    if (run > ScreenColumns) run = ScreenColumns;
    PutCells(blanks, static_cast<uint16_t>(cells * 2u), run);
    cells = static_cast<uint16_t>(cells + run);
  }
}
