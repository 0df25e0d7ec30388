/*
 * Draws double-framed boxes into an overlay and finds where the program's key help stands by
 * reading the PC screen's cells as text. FindKeyHelp turns one row at a time into a string through
 * RowText, then looks there for the help's first words and the frame bars around them.
 */
#include "host/run/overlay_box.hpp"

#include <string>

namespace host {
namespace {

// How the key help's text starts, on every screen.
const char KeyHelpStart[] = " Navigate tree using";
constexpr uint8_t DoubleVertical = 0xBA; // code page 437

// One byte a column, the attribute dropped, so an offset in the string is a column on the screen.
std::string RowText(const emu::Pc &pc, int row) {
  std::string text;
  for (int x = 0; x < pc.Columns(); ++x)
    text.push_back(static_cast<char>(pc.Cell(x, row) & 0xFF));
  return text;
}

} // namespace

void DrawBox(Overlay &out, int left, int top, int right, int bottom,
             uint8_t attr) {
  for (int x = left + 1; x < right; ++x) {
    out.Put(top, x, L'\u2550', attr);
    out.Put(bottom, x, L'\u2550', attr);
  }
  for (int y = top + 1; y < bottom; ++y) {
    out.Put(y, left, L'\u2551', attr);
    out.Put(y, right, L'\u2551', attr);
    for (int x = left + 1; x < right; ++x)
      out.Put(y, x, L' ', attr);
  }
  out.Put(top, left, L'\u2554', attr);
  out.Put(top, right, L'\u2557', attr);
  out.Put(bottom, left, L'\u255A', attr);
  out.Put(bottom, right, L'\u255D', attr);
}

KeyHelpPlace FindKeyHelp(const emu::Pc &pc) {
  KeyHelpPlace place;
  for (int row = LastUsableRow(pc); row > 0; --row) {
    std::string text = RowText(pc, row);
    std::size_t at = text.find(KeyHelpStart);
    if (at == std::string::npos) continue;
    // The nearest bar on each side of the text: with bars in columns 0 and 79, Left becomes 1 and
    // Right 78.
    std::size_t left = text.rfind(static_cast<char>(DoubleVertical), at);
    std::size_t right = text.find(static_cast<char>(DoubleVertical), at);
    if (left == std::string::npos || right == std::string::npos) continue;
    place.Shown = true;
    place.Row = row;
    place.Left = static_cast<int>(left) + 1;
    place.Right = static_cast<int>(right) - 1;
    place.Attr =
        static_cast<uint8_t>(pc.Cell(static_cast<int>(left), row) >> 8);
    return place;
  }
  return place;
}

} // namespace host
