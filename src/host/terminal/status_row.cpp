#include "host/terminal/status_row.hpp"

#include <cwchar>

namespace host {
namespace {

constexpr wchar_t Replacement = 0xFFFD;
constexpr wchar_t Ellipsis = 0x2026;

int Width(wchar_t c) {
  int w = wcwidth(c);
  return w < 0 ? 1 : w;
}

} // namespace

void StatusRow::SetPath(const std::string &path) {
  if (path == path_) return;
  path_ = path;
  ++generation_;
}

void StatusRow::SetNote(const std::string &note) {
  if (note == note_) return;
  note_ = note;
  ++generation_;
}

void StatusRow::SetHint(const std::string &hint) {
  if (hint == hint_) return;
  hint_ = hint;
  ++generation_;
}

std::wstring Printable(const std::string &text) {
  std::wstring out;
  std::mbstate_t state{};
  const char *p = text.data();
  std::size_t left = text.size();
  while (left > 0) {
    wchar_t c = 0;
    std::size_t n = std::mbrtowc(&c, p, left, &state);
    if (n == static_cast<std::size_t>(-1) ||
        n == static_cast<std::size_t>(-2)) {
      out += Replacement; // one byte that is not part of a character
      state = std::mbstate_t{};
      n = 1;
    } else {
      if (n == 0) n = 1; // an embedded NUL
      bool control = c < 0x20 || (c >= 0x7F && c < 0xA0) || wcwidth(c) < 0;
      out += control ? Replacement : c;
    }
    p += n;
    left -= n;
  }
  return out;
}

int Columns(const std::wstring &text) {
  int columns = 0;
  for (wchar_t c : text)
    columns += Width(c);
  return columns;
}

std::wstring ShortenMiddle(const std::wstring &text, int width) {
  if (Columns(text) <= width) return text;
  if (width <= 0) return {};
  // The ellipsis takes one column; the rest is shared, the end of the
  // path (the folder's own name) getting the larger half.
  int room = width - 1;
  int headRoom = room / 2, headUsed = 0;
  std::size_t head = 0;
  for (; head < text.size(); ++head) {
    int w = Width(text[head]);
    if (headUsed + w > headRoom) break;
    headUsed += w;
  }
  // What a wide character left over at the head goes to the end.
  int tailRoom = room - headUsed;
  std::size_t tail = text.size();
  for (int used = 0; tail > head; --tail) {
    int w = Width(text[tail - 1]);
    if (used + w > tailRoom) break;
    used += w;
  }
  return text.substr(0, head) + Ellipsis + text.substr(tail);
}

std::wstring StatusRow::Text(int width) const {
  if (width <= 0) return {};
  std::wstring note = ShortenMiddle(Printable(note_), width);
  if (note.empty() && !hint_.empty()) {
    std::wstring path = Printable(path_), hint = Printable(hint_);
    int gap = width - Columns(path) - Columns(hint);
    if (gap >= 2) // two blanks at least, so the hint reads apart
      return path + std::wstring(static_cast<std::size_t>(gap), L' ') + hint;
  }
  int noteColumns = Columns(note);
  // One blank at least between the path and the note.
  int pathWidth = noteColumns > 0 ? width - noteColumns - 1 : width;
  std::wstring path =
      pathWidth > 0 ? ShortenMiddle(Printable(path_), pathWidth) : L"";
  int gap = width - Columns(path) - noteColumns;
  return path + std::wstring(static_cast<std::size_t>(gap), L' ') + note;
}

} // namespace host
