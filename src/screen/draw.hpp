// Text drawing straight into video memory: texts, runs, frames and
// centred messages. Positions are 1-based absolute (column x, row y) and
// are written only where 1 <= x <= WindowMaxX and 1 <= y <= WindowMaxY;
// the window's upper-left corner does not limit them.
#pragma once

#include <cstdint>

#include "platform/bounded_string.hpp"

// Whether (x, y) is writable: where WriteAt writes a text that starts.
bool Writable(uint8_t x, uint8_t y);
// Writes the text from (x, y) on, if (x, y) is writable. Only the first
// cell is tested; the rest runs on unclipped (into the next row).
void WriteAt(uint8_t x, uint8_t y, const Text255 &text, uint8_t fg, uint8_t bg);
// The count cells from (x, y) on, running on into the next row as
// WriteAt's do, out of video memory and back into it, untested.
void ReadCellsAt(uint8_t x, uint8_t y, uint16_t *cells, uint8_t count);
void WriteCellsAt(uint8_t x, uint8_t y, const uint16_t *cells, uint8_t count);
// ch in count cells to the right / downwards, each cell tested on its own.
void RepeatRight(uint8_t x, uint8_t y, uint8_t count, uint8_t fg, uint8_t bg,
                 char ch);
void RepeatDown(uint8_t x, uint8_t y, uint8_t count, uint8_t fg, uint8_t bg,
                char ch);
// A double-line frame on the border cells; nothing unless it fits whole
// and is at least 3 x 3.
void DrawFrame(uint8_t left, uint8_t top, uint8_t right, uint8_t bottom,
               uint8_t fg, uint8_t bg);
// The text centred on the row: around column (ModeColumns + 1) / 2, 40 on
// 80 columns.
void WriteCentered(uint8_t row, const Text255 &text, uint8_t fg, uint8_t bg);
// The 1-based column a centred text of length characters starts in
// (column 40 - length / 2 on 80 columns); below 1 it is not written.
int CentredColumn(unsigned length);
// The text centred on the row with a frame tight around it.
void MessageBox(uint8_t row, const Text255 &text, uint8_t fg, uint8_t bg);

Text255 Spaces(uint8_t n);
// The text with blanks on both sides (the odd one on the right), exactly
// width characters. A longer text is cut to its first width characters:
// a field never grows past its width.
Text255 CenterPad(uint8_t width, const Text255 &text);
