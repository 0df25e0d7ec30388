/*
 * Turns 1-based screen positions into byte offsets and hands character-and-attribute cells to the
 * video layer, which does the actual copying. Runs, frames, centred texts and message boxes all
 * end in WriteAt, so its start test guards each of them; the raw cell calls go past that test.
 * Nothing is remembered between calls: the layout depends on ModeColumns and the window's
 * lower-right corner as they stand at the time.
 */
#include "screen/draw.hpp"

#include "platform/console.hpp"
#include "screen/video.hpp"

namespace {

constexpr char FrameTopLeft = '\xC9';
constexpr char FrameTopRight = '\xBB';
constexpr char FrameBottomLeft = '\xC8';
constexpr char FrameBottomRight = '\xBC';
constexpr char FrameVertical = '\xBA';
constexpr char FrameHorizontal = '\xCD';

Text255 OneChar(char ch) {
  Text255 t;
  t.Append(ch);
  return t;
}

// The byte offset of 1-based (x, y) in video memory.
uint16_t OffsetOf(uint8_t x, uint8_t y) {
  // Two bytes per cell: on 80 columns (1, 1) gives 0 and (3, 2) gives (80 + 2) * 2 = 164.
  return static_cast<uint16_t>(((y - 1u) * ModeColumns + (x - 1u)) * 2u);
}

} // namespace

bool Writable(uint8_t x, uint8_t y) {
  return x >= 1 && x <= WindowMaxX && y >= 1 && y <= WindowMaxY;
}

void WriteAt(uint8_t x, uint8_t y, const Text255 &text, uint8_t fg,
             uint8_t bg) {
  if (text.Empty() || !Writable(x, y)) return;
  // Background in the high four bits: fg 4 on bg 7 gives 0x74. A blink bit (128) carried in fg
  // passes through the OR.
  uint16_t attr = static_cast<uint16_t>((fg | (bg << 4)) & 0xFF);
  uint16_t cells[255];
  for (uint8_t i = 0; i < text.Length(); ++i)
    cells[i] =
        static_cast<uint16_t>((attr << 8) | static_cast<uint8_t>(text[i]));
  PutCells(cells, OffsetOf(x, y), text.Length());
}

// The caller must keep x and y at 1 or more, since a 0 would wrap the unsigned offset.
void ReadCellsAt(uint8_t x, uint8_t y, uint16_t *cells, uint8_t count) {
  if (count > 0) GetCells(OffsetOf(x, y), cells, count);
}

void WriteCellsAt(uint8_t x, uint8_t y, const uint16_t *cells, uint8_t count) {
  if (count > 0) PutCells(cells, OffsetOf(x, y), count);
}

void RepeatRight(uint8_t x, uint8_t y, uint8_t count, uint8_t fg, uint8_t bg,
                 char ch) {
  Text255 cell = OneChar(ch);
  for (unsigned i = 0; i < count; ++i)
    WriteAt(static_cast<uint8_t>(x + i), y, cell, fg, bg);
}

void RepeatDown(uint8_t x, uint8_t y, uint8_t count, uint8_t fg, uint8_t bg,
                char ch) {
  Text255 cell = OneChar(ch);
  for (unsigned i = 0; i < count; ++i)
    WriteAt(x, static_cast<uint8_t>(y + i), cell, fg, bg);
}

void DrawFrame(uint8_t left, uint8_t top, uint8_t right, uint8_t bottom,
               uint8_t fg, uint8_t bg) {
  if (left == 0 || top == 0 || right > WindowMaxX || bottom > WindowMaxY)
    return;
  int width = right - left;
  int height = bottom - top;
  if (width < 2 || height < 2) return;
  RepeatRight(left, top, 1, fg, bg, FrameTopLeft);
  RepeatRight(right, top, 1, fg, bg, FrameTopRight);
  RepeatRight(left, bottom, 1, fg, bg, FrameBottomLeft);
  RepeatRight(right, bottom, 1, fg, bg, FrameBottomRight);
  // The sides run between the corners: top 9 and bottom 11 leave one cell.
  uint8_t side = static_cast<uint8_t>(height - 1);
  RepeatDown(left, static_cast<uint8_t>(top + 1), side, fg, bg, FrameVertical);
  RepeatDown(right, static_cast<uint8_t>(top + 1), side, fg, bg, FrameVertical);
  uint8_t across = static_cast<uint8_t>(width - 1);
  RepeatRight(static_cast<uint8_t>(left + 1), top, across, fg, bg,
              FrameHorizontal);
  RepeatRight(static_cast<uint8_t>(left + 1), bottom, across, fg, bg,
              FrameHorizontal);
}

// Texts are centred on the mode's columns: on column 40 of 80, and on an
// odd width on the column just right of the middle, so that a text one
// column narrower than the screen starts in column 1.
int CentredColumn(unsigned length) {
  return (ModeColumns + 1) / 2 - static_cast<int>(length / 2);
}

void WriteCentered(uint8_t row, const Text255 &text, uint8_t fg, uint8_t bg) {
  int column = CentredColumn(text.Length());
  // A negative column must stop here, as the cast would turn -1 into 255. Column 0 goes on and
  // fails WriteAt's test.
  if (column < 0) return;
  WriteAt(static_cast<uint8_t>(column), row, text, fg, bg);
}

void MessageBox(uint8_t row, const Text255 &text, uint8_t fg, uint8_t bg) {
  WriteCentered(row, text, fg, bg);
  int first = CentredColumn(text.Length());
  // Ten characters on 80 columns start in column 35, so the frame's sides stand in 34 and 45. A
  // text starting in column 1 gives left 0: it is written, but DrawFrame refuses the frame.
  int left = first - 1;
  int right = first + text.Length();
  if (left < 0 || row == 0) return;
  DrawFrame(static_cast<uint8_t>(left), static_cast<uint8_t>(row - 1),
            static_cast<uint8_t>(right), static_cast<uint8_t>(row + 1), fg, bg);
}

Text255 Spaces(uint8_t n) {
  Text255 t;
  for (unsigned i = 0; i < n; ++i)
    t.Append(' ');
  return t;
}

Text255 CenterPad(uint8_t width, const Text255 &text) {
  if (text.Length() >= width) {
    Text255 cut = text;
    cut.Truncate(width);
    return cut;
  }
  uint8_t room = static_cast<uint8_t>(width - text.Length());
  // Width 10 and a text of 5 leave room 5: 2 blanks before, 3 after.
  uint8_t left = static_cast<uint8_t>(room / 2);
  Text255 result = Spaces(left);
  result.Append(text);
  result.Append(Spaces(static_cast<uint8_t>(room - left)));
  return result;
}
