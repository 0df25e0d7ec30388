// The search line's drawing: the line over the key help, the matches in a
// box over the tree, laid out from the PC screen's size.
#include <algorithm>
#include <cstdio>

#include "host/run/overlay_box.hpp"
#include "host/run/scan_progress.hpp"
#include "host/run/search_line.hpp"

namespace host {
namespace {

constexpr int TopRow = 3; // below the selected-path strip
constexpr int FewestRows = 3;
constexpr int Margin = 2; // columns kept free at each side of the screen

// Text in attr from column left, cut at the end to width columns.
void PutCut(Overlay &out, int row, int left, int width, const std::string &text,
            uint8_t attr) {
  if (width > 0) out.Put(row, left, CutEnd(DisplayCells(text), width), attr);
}

uint8_t Inverse(uint8_t attr) {
  return static_cast<uint8_t>(((attr & 0x0F) << 4) | ((attr >> 4) & 0x07));
}

} // namespace

void SearchLine::DrawLine(const emu::Pc &, Overlay &out, int row, int left,
                          int right, uint8_t attr) const {
  for (int x = left; x <= right; ++x)
    out.Put(row, x, L' ', attr);
  const std::size_t total = folders_.Index().Size();
  // Appends, not joins: g++ 12 takes a join at -O3 for an overlapping copy.
  std::string count =
      Thousands(typed_.empty() ? total : folders_.Index().Matched());
  count.append(typed_.empty() ? " folders" : " of " + Thousands(total));
  int countWidth = Columns(DisplayCells(count));
  int width = right - left + 1;
  // "/" and what was typed, its end in sight, and a block for the cursor.
  std::string slashed = "/";
  slashed += TypedText();
  DisplayText line = DisplayCells(slashed);
  int room = width - countWidth - 4;
  if (Columns(line) > room) {
    DisplayText tail(line.end() -
                         std::min<long>(room, static_cast<long>(line.size())),
                     line.end());
    line = tail;
  }
  out.Put(row, left + 1, line, attr);
  out.Put(row, left + 1 + Columns(line), L'\u2588', attr);
  if (countWidth + 2 < width)
    PutCut(out, row, right - countWidth, countWidth, count, attr);
}

void SearchLine::DrawList(const emu::Pc &pc, Overlay &out, int top, int bottom,
                          uint8_t attr) const {
  const FolderIndex &index = folders_.Index();
  std::vector<std::string> shown;
  int longest = 0;
  for (const FolderIndex::Hit &hit : hits_) {
    std::string path = index.RealPath(hit.Folder);
    std::replace(path.begin(), path.end(), '/', '\\');
    path = std::string(1, letter_) + ":\\" + path;
    if (folders_.TooDeep(hit.Folder)) path += "  (too deep for DOS)";
    longest = std::max(longest, Columns(DisplayCells(path)));
    shown.push_back(std::move(path));
  }
  int widest = pc.Columns() - 2 * Margin;
  int width = std::clamp(longest + 4, std::min(widest, 60), widest);
  int left = (pc.Columns() - width) / 2, right = left + width - 1;
  int rows = bottom - top - 1;
  DrawBox(out, left, top, right, bottom, attr);
  if (shown.empty()) {
    const char *hint = typed_.empty()
                           ? "Type a part of a folder's path: every word counts"
                           : "No folder matches";
    PutCut(out, top + 1, left + 2, width - 4, hint, attr);
    return;
  }
  // The chosen match in sight, the page scrolled as little as needed.
  std::size_t first = chosen_ >= static_cast<std::size_t>(rows)
                          ? chosen_ - static_cast<std::size_t>(rows) + 1
                          : 0;
  for (int r = 0; r < rows && first + r < shown.size(); ++r) {
    std::size_t i = first + static_cast<std::size_t>(r);
    uint8_t a = i == chosen_ ? Inverse(attr) : attr;
    int y = top + 1 + r;
    for (int x = left + 1; x < right; ++x)
      out.Put(y, x, L' ', a);
    if (i == chosen_) out.Put(y, left + 1, L'\u25BA', a);
    out.Put(y, left + 2, CutMiddle(DisplayCells(shown[i]), width - 4), a);
  }
}

void SearchLine::Draw(const emu::Pc &pc, Overlay &out) const {
  if (!open_) return;
  KeyHelpPlace help = FindKeyHelp(pc);
  int lineRow = help.Shown ? help.Row : LastUsableRow(pc) - 1;
  int left = help.Shown ? help.Left : Margin + 1;
  int right = help.Shown ? help.Right : pc.Columns() - Margin - 2;
  if (!help.Shown)
    DrawBox(out, left - 1, lineRow - 1, right + 1, lineRow + 1, help.Attr);
  DrawLine(pc, out, lineRow, left, right, help.Attr);
  int bottom = lineRow - 2;
  int wanted =
      TopRow + static_cast<int>(std::max<std::size_t>(hits_.size(), 1)) + 1;
  bottom = std::min(bottom, std::max(wanted, TopRow + FewestRows + 1));
  if (bottom - TopRow - 1 >= 1) DrawList(pc, out, TopRow, bottom, help.Attr);
}

} // namespace host
