// Screen files: one text file per screen, read by people and by tools.
//
//   mode 03 rows 25 cursor 1,1 shape 20-20 window 1,1-80,25
//   <one line per row: the row's characters, code page 437 as UTF-8>
//   <an empty line>
//   <one line per row: the row's attribute bytes in upper-case hex>
//
// The mode is in hex with 100h added for the 8x8 font (more than 25 rows);
// cursor and window corners are 1-based absolute columns and rows; shape is
// the cursor's start and end scan line in hex. Characters 00h and 20h both
// show as a blank and read back as 20h.
#pragma once

#include <cstdint>
#include <stdexcept>
#include <string>
#include <vector>

#include "machine/emulated/pc/pc.hpp"

namespace emu {

struct ScreenFile {
  uint16_t Mode = 3; // BIOS mode, plus 100h with the 8x8 font
  int Rows = 25;
  int Columns = 80;
  int CursorColumn = 1; // 1-based
  int CursorRow = 1;
  uint8_t ShapeStart = 0x06;
  uint8_t ShapeEnd = 0x07;
  int WindowLeft = 1, WindowTop = 1, WindowRight = 80, WindowBottom = 25;
  std::vector<uint16_t> Cells; // row after row, attribute high, char low

  uint16_t Cell(int column, int row) const { // 0-based
    return Cells[static_cast<std::size_t>(row * Columns + column)];
  }
  bool operator==(const ScreenFile &) const = default;
};

struct ScreenFileError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The screen of pc with the given console window (1-based corners).
ScreenFile CaptureScreen(const Pc &pc, int left, int top, int right,
                         int bottom);

std::string FormatScreen(const ScreenFile &screen);
// Throws ScreenFileError ("line N: what is wrong").
ScreenFile ParseScreen(const std::string &text);

// The largest screen file read (a 50-row screen takes about 14 KB).
constexpr std::size_t ScreenFileLimit = 1024 * 1024;

// Reads only a regular file of at most ScreenFileLimit bytes.
ScreenFile ReadScreenFile(const std::string &path);
void WriteScreenFile(const std::string &path, const ScreenFile &screen);

} // namespace emu
