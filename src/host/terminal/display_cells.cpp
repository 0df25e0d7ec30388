#include "host/terminal/display_cells.hpp"

#include <cwchar>

namespace host {
namespace {

constexpr char32_t Replacement = 0xFFFD;
constexpr char32_t DottedCircle = 0x25CC; // carries a mark with no letter
constexpr char32_t Zwj = 0x200D;          // zero-width joiner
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

// Pictographs (emoji): the wide ones and the symbols that are emoji when
// asked (U+2100-U+2BFF: arrows, ☺, ❤, ⭐ ...).
bool Pictograph(char32_t c) {
  return wcwidth(static_cast<wchar_t>(c)) == 2 || (c >= 0x2100 && c <= 0x2BFF);
}

// The cells of a text, a code point at a time. What the terminal's width
// tables and ncurses' (wcwidth) may count differently becomes one U+FFFD
// cell, so every row ends where ncurses thinks it does: a character
// joined to the next by a zero-width joiner (👨‍👩‍👧 is one glyph of
// two columns to a terminal that joins it, six to wcwidth), an emoji with a
// skin tone, regional indicators (flags, two columns or one or two each)
// and tag sequences. Presentation selectors (U+FE0E, U+FE0F) are dropped:
// the character before them is shown as it is alone, at its own width.
class CellBuilder {
public:
  void Add(char32_t c) {
    if (c == 0xFE0E || c == 0xFE0F || Joins(c)) return;
    int width = wcwidth(static_cast<wchar_t>(c));
    if (width < 0) {
      c = Replacement;
      width = 1;
    }
    if (width == 0) { // a combining mark: on the character before it
      AddMark(c);
      return;
    }
    Close();
    unsure_ = Regional(c);
    cells_.push_back({std::wstring(1, static_cast<wchar_t>(c)), width});
  }

  DisplayText Take() {
    Close();
    return std::move(cells_);
  }

private:
  static bool Regional(char32_t c) { return c >= 0x1F1E6 && c <= 0x1F1FF; }

  // Whether c goes into the last cell's cluster (marking it unsure).
  bool Joins(char32_t c) {
    if (cells_.empty()) {
      if (c != Zwj) return false;
      cells_.push_back({std::wstring(1, DottedCircle), 1}); // joins to it
    }
    char32_t base = static_cast<char32_t>(cells_.back().Text[0]);
    bool joins = c == Zwj || (c >= 0xE0020 && c <= 0xE007F) ||
                 (afterJoiner_ && wcwidth(static_cast<wchar_t>(c)) != 0) ||
                 (c >= 0x1F3FB && c <= 0x1F3FF && Pictograph(base)) ||
                 (Regional(c) && Regional(base) && !paired_);
    if (!joins) return false;
    afterJoiner_ = c == Zwj;
    paired_ = paired_ || Regional(c);
    unsure_ = true;
    return true;
  }

  void AddMark(char32_t c) {
    if (cells_.empty()) cells_.push_back({std::wstring(1, DottedCircle), 1});
    if (cells_.back().Text.size() <= MarksPerCell)
      cells_.back().Text.push_back(static_cast<wchar_t>(c));
  }

  // The last cell is whole: one U+FFFD if its cluster is unsure.
  void Close() {
    if (unsure_ && !cells_.empty())
      cells_.back() = {std::wstring(1, static_cast<wchar_t>(Replacement)), 1};
    unsure_ = afterJoiner_ = paired_ = false;
  }

  DisplayText cells_;
  bool unsure_ = false;      // the last cell becomes U+FFFD
  bool afterJoiner_ = false; // a joiner came: the next character joins
  bool paired_ = false;      // the last cell is a pair of regional letters
};

} // namespace

DisplayText DisplayCells(const std::string &utf8) {
  CellBuilder cells;
  for (std::size_t at = 0; at < utf8.size();) {
    char32_t c = NextCodePoint(utf8, at);
    cells.Add(Control(c) || Reorders(c) ? Replacement : c);
  }
  return cells.Take();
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
