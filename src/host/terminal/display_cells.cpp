#include "host/terminal/display_cells.hpp"

#include <cwchar>

namespace host {
namespace {

constexpr char32_t Replacement = 0xFFFD;
constexpr char32_t DottedCircle = 0x25CC; // carries a mark with no letter
constexpr wchar_t Ellipsis = 0x2026;
constexpr std::size_t MarksPerCell = 4; // more only pile up on one cell

// The next code point of text from at, or Replacement for one byte that
// does not start a well-formed sequence (overlong, surrogate, too big).
char32_t NextCodePoint(const std::string &text, std::size_t &at) {
  auto byte = [&](std::size_t i) {
    return static_cast<unsigned char>(text[i]);
  };
  unsigned char lead = byte(at);
  std::size_t length = lead < 0x80                   ? 1
                       : lead >= 0xC2 && lead < 0xE0 ? 2
                       : lead >= 0xE0 && lead < 0xF0 ? 3
                       : lead >= 0xF0 && lead < 0xF5 ? 4
                                                     : 0;
  if (length == 1) return text[at++];
  if (length == 0 || at + length > text.size()) {
    ++at;
    return Replacement;
  }
  char32_t c = lead & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    if ((byte(at + k) & 0xC0) != 0x80) {
      ++at;
      return Replacement;
    }
    c = c << 6 | (byte(at + k) & 0x3F);
  }
  static const char32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < least[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
    ++at;
    return Replacement;
  }
  at += length;
  return c;
}

bool Reorders(char32_t c) {
  return c == 0x061C || c == 0x200E || c == 0x200F ||
         (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

bool Control(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c < 0xA0);
}

// Takes cells from the front (or, with fromEnd, the back) while they fit
// in room columns; returns how many.
std::size_t Fitting(const DisplayText &text, int room, bool fromEnd) {
  std::size_t n = 0;
  for (int used = 0; n < text.size(); ++n) {
    const DisplayCell &cell = text[fromEnd ? text.size() - 1 - n : n];
    if (used + cell.Width > room) break;
    used += cell.Width;
  }
  return n;
}

} // namespace

DisplayText DisplayCells(const std::string &utf8) {
  DisplayText cells;
  for (std::size_t at = 0; at < utf8.size();) {
    char32_t c = NextCodePoint(utf8, at);
    if (Control(c) || Reorders(c)) c = Replacement;
    int width = wcwidth(static_cast<wchar_t>(c));
    if (width < 0) {
      c = Replacement;
      width = 1;
    }
    if (width == 0) { // a combining mark: on the character before it
      if (cells.empty()) cells.push_back({std::wstring(1, DottedCircle), 1});
      if (cells.back().Text.size() <= MarksPerCell)
        cells.back().Text.push_back(static_cast<wchar_t>(c));
      continue;
    }
    cells.push_back({std::wstring(1, static_cast<wchar_t>(c)), width});
  }
  return cells;
}

int Columns(const DisplayText &text) {
  int columns = 0;
  for (const DisplayCell &cell : text)
    columns += cell.Width;
  return columns;
}

DisplayText CutEnd(const DisplayText &text, int width) {
  if (Columns(text) <= width) return text;
  if (width <= 0) return {};
  DisplayText out(text.begin(),
                  text.begin() + static_cast<std::ptrdiff_t>(
                                     Fitting(text, width - 1, false)));
  out.push_back({std::wstring(1, Ellipsis), 1});
  return out;
}

DisplayText CutMiddle(const DisplayText &text, int width) {
  if (Columns(text) <= width) return text;
  if (width <= 0) return {};
  int room = width - 1; // the ellipsis takes one column
  std::size_t head = Fitting(text, room / 2, false);
  int headUsed = Columns(DisplayText(text.begin(), text.begin() + head));
  std::size_t tail = Fitting(text, room - headUsed, true);
  DisplayText out(text.begin(), text.begin() + head);
  out.push_back({std::wstring(1, Ellipsis), 1});
  out.insert(out.end(), text.end() - tail, text.end());
  return out;
}

} // namespace host
