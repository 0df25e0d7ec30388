/*
 * Converts a screen between the PC's cells, a ScreenFile and text. CaptureScreen fills the
 * structure from the PC, FormatScreen writes it as a header and two blocks of rows, and
 * ParseScreen reads that text back. Parsing has a fixed order: the header gives the rows, the
 * first character row gives the columns, and the attributes are then joined to the characters.
 * ReadScreenFile and WriteScreenFile add the file access and put the path in their errors.
 */
#include "machine/emulated/formats/screen_file.hpp"

#include <cstdio>
#include <fstream>
#include <sstream>

#include "machine/emulated/formats/input_file.hpp"
#include "machine/emulated/pc/cp437.hpp"

namespace emu {

ScreenFile CaptureScreen(const Pc &pc, int left, int top, int right,
                         int bottom) {
  ScreenFile screen;
  screen.Rows = pc.Rows();
  screen.Columns = pc.Columns();
  // Mode 3 stays 3 with 25 rows and becomes 103h with 50.
  screen.Mode = static_cast<uint16_t>(pc.Mode() + (pc.Rows() > 25 ? 0x100 : 0));
  // The PC counts the cursor from 0 and the file from 1; the window corners below arrive 1-based
  // and are stored unchanged.
  screen.CursorColumn = pc.CursorColumn() + 1;
  screen.CursorRow = pc.CursorRow() + 1;
  screen.ShapeStart = pc.CursorStart();
  screen.ShapeEnd = pc.CursorEnd();
  screen.WindowLeft = left;
  screen.WindowTop = top;
  screen.WindowRight = right;
  screen.WindowBottom = bottom;
  // Row after row is the order ScreenFile::Cell relies on when it computes row * Columns + column.
  for (int row = 0; row < screen.Rows; ++row)
    for (int column = 0; column < screen.Columns; ++column)
      screen.Cells.push_back(pc.Cell(column, row));
  return screen;
}

std::string FormatScreen(const ScreenFile &screen) {
  char header[128];
  std::snprintf(header, sizeof header,
                "mode %02X rows %d cursor %d,%d shape %02X-%02X window "
                "%d,%d-%d,%d\n",
                screen.Mode, screen.Rows, screen.CursorColumn, screen.CursorRow,
                screen.ShapeStart, screen.ShapeEnd, screen.WindowLeft,
                screen.WindowTop, screen.WindowRight, screen.WindowBottom);
  std::string out = header;
  for (int row = 0; row < screen.Rows; ++row) {
    // The cast keeps the low byte, the character. A cell of 1F41h gives 41h here and 1F in the
    // attribute block below.
    for (int column = 0; column < screen.Columns; ++column)
      out += Cp437ToUtf8(static_cast<uint8_t>(screen.Cell(column, row)));
    out += '\n';
  }
  out += '\n';
  for (int row = 0; row < screen.Rows; ++row) {
    for (int column = 0; column < screen.Columns; ++column) {
      char hex[3];
      std::snprintf(hex, sizeof hex, "%02X", screen.Cell(column, row) >> 8);
      out += hex;
    }
    out += '\n';
  }
  return out;
}

namespace {

[[noreturn]] void Fail(std::size_t line, const std::string &what) {
  throw ScreenFileError("line " + std::to_string(line) + ": " + what);
}

// Lower-case digits give -1 as well, so ParseAttributes refuses them.
int HexDigit(char ch) {
  if (ch >= '0' && ch <= '9') return ch - '0';
  if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
  return -1;
}

// "mode MM rows R cursor X,Y shape SS-EE window L,T-R,B"
void ParseHeader(const std::string &line, ScreenFile &screen) {
  unsigned mode = 0, start = 0, end = 0;
  // Catches text after the last number: sscanf then returns 11 instead of 10 and the header is
  // refused. A carriage return at the end of the line counts as such text.
  char tail = 0;
  if (std::sscanf(line.c_str(),
                  "mode %x rows %d cursor %d,%d shape %x-%x window "
                  "%d,%d-%d,%d%c",
                  &mode, &screen.Rows, &screen.CursorColumn, &screen.CursorRow,
                  &start, &end, &screen.WindowLeft, &screen.WindowTop,
                  &screen.WindowRight, &screen.WindowBottom, &tail) != 10)
    Fail(1, "the header is not 'mode MM rows R cursor X,Y shape SS-EE window "
            "L,T-R,B'");
  // Checked while the values are still wide, since the casts below would cut a shape of 1FFh down
  // to FFh unnoticed. The rows must be in range before ParseScreen works out the line count from
  // them.
  if (screen.Rows < 1 || screen.Rows > 60 || mode > 0x1FF || start > 0xFF ||
      end > 0xFF)
    Fail(1, "the header holds a value out of range");
  screen.Mode = static_cast<uint16_t>(mode);
  screen.ShapeStart = static_cast<uint8_t>(start);
  screen.ShapeEnd = static_cast<uint8_t>(end);
}

// The characters of each row, as code page 437 bytes; the first row sets
// the screen's columns.
std::vector<uint8_t> ParseCharacters(const std::vector<std::string> &lines,
                                     ScreenFile &screen) {
  std::size_t rows = static_cast<std::size_t>(screen.Rows);
  std::vector<uint8_t> chars;
  for (std::size_t row = 0; row < rows; ++row) {
    auto decoded = DecodeUtf8(lines[row + 1]);
    if (!decoded) Fail(row + 2, "is not UTF-8");
    if (row == 0) screen.Columns = static_cast<int>(decoded->size());
    // Widths are compared in decoded characters, because one character may take several bytes in
    // UTF-8.
    if (decoded->size() != static_cast<std::size_t>(screen.Columns))
      Fail(row + 2, "has " + std::to_string(decoded->size()) +
                        " characters, the first row " +
                        std::to_string(screen.Columns));
    for (char32_t code : *decoded) {
      auto byte = UnicodeToCp437(code);
      if (!byte) Fail(row + 2, "holds a character code page 437 does not have");
      chars.push_back(*byte);
    }
  }
  return chars;
}

// The attributes, two hex digits a cell, joined to the characters.
void ParseAttributes(const std::vector<std::string> &lines,
                     const std::vector<uint8_t> &chars, ScreenFile &screen) {
  std::size_t rows = static_cast<std::size_t>(screen.Rows);
  for (std::size_t row = 0; row < rows; ++row) {
    const std::string &line = lines[rows + 2 + row];
    std::size_t number = rows + 3 + row;
    if (line.size() != 2 * static_cast<std::size_t>(screen.Columns))
      Fail(number,
           "expected " + std::to_string(2 * screen.Columns) + " hex digits");
    for (int column = 0; column < screen.Columns; ++column) {
      int high = HexDigit(line[2 * column]);
      int low = HexDigit(line[2 * column + 1]);
      if (high < 0 || low < 0)
        Fail(number, "holds something other than upper-case hex digits");
      std::size_t at = row * screen.Columns + column;
      // The digits 1 and F with the character 41h give 1F41h.
      screen.Cells.push_back(
          static_cast<uint16_t>((high * 16 + low) << 8 | chars[at]));
    }
  }
}

} // namespace

ScreenFile ParseScreen(const std::string &text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  if (lines.empty()) Fail(1, "the file is empty");

  ScreenFile screen;
  ParseHeader(lines[0], screen);
  std::size_t rows = static_cast<std::size_t>(screen.Rows);
  // The two block parsers index lines without checking its size, so the count has to be exact: 52
  // lines for 25 rows. A newline at the very end of the text adds no line.
  if (lines.size() != 2 * rows + 2)
    Fail(lines.size(), "expected " + std::to_string(2 * rows + 2) +
                           " lines (header, rows, blank line, rows), found " +
                           std::to_string(lines.size()));
  if (!lines[rows + 1].empty())
    Fail(rows + 2, "expected the empty line between characters and "
                   "attributes");
  // The inner call is an argument and so finishes first; it sets screen.Columns, which
  // ParseAttributes needs.
  ParseAttributes(lines, ParseCharacters(lines, screen), screen);
  return screen;
}

ScreenFile ReadScreenFile(const std::string &path) {
  std::string text, error;
  if (!ReadInputFile(path, ScreenFileLimit, text, error))
    throw ScreenFileError(path + ": cannot be read as a screen file: " + error);
  // ParseScreen knows the line but not the file, so the error is thrown again with the path in
  // front.
  try {
    return ParseScreen(text);
  } catch (const ScreenFileError &error) {
    throw ScreenFileError(path + ": " + error.what());
  }
}

void WriteScreenFile(const std::string &path, const ScreenFile &screen) {
  // Binary mode keeps the line ends as a bare newline on any platform.
  std::ofstream out(path, std::ios::binary);
  out << FormatScreen(screen);
  // A failed open is noticed here too, since the stream stays failed and the insertion writes
  // nothing.
  if (!out) throw ScreenFileError(path + ": cannot be written");
}

} // namespace emu
