#include "browser/rows.hpp"

#include "browser/layout.hpp"
#include "platform/console.hpp"
#include "screen/draw.hpp"
#include "state/colours.hpp"
#include "state/directories.hpp"
#include "tree/dir_list.hpp"
#include "tree/line_builder.hpp"
#include "view/program_view.hpp"

int16_t CursorRow;

namespace {

void Marker(uint8_t row, char arrow) {
  Text255 mark;
  mark.Append(arrow);
  WriteAt(static_cast<uint8_t>(ViewLeft + 1),
          static_cast<uint8_t>(ViewTop + row), mark, TextFg, TextBg);
}

// A Line so long that its Name would start past the window's right edge
// (trees about 19 levels deep on 80 columns) gives up its leftmost
// columns, four characters each, so that the Name still shows: the number
// it gives up, of a Line of length characters from column start.
int LineDrop(int length, uint8_t start) {
  int room = WindowMaxX - start;
  if (length <= room) return 0;
  return (length - room + 3) / 4 * 4;
}

Text255 VisibleLine(const Text255 &line, uint8_t start) {
  int drop = LineDrop(line.Length(), start);
  if (drop == 0) return line;
  Text255 shown;
  shown.Append(line.Text + drop, static_cast<uint16_t>(line.Length() - drop));
  return shown;
}

// In a view too deep for the screen a Name ends at the window's right
// edge: written whole it would run over the frame and the shadow and, from
// about 17 levels down, on past the screen's last column onto the next
// row. In a view sized for its tree a long Name still runs on over the
// frame, as it always has. The length shown of a Name of length
// characters from column on.
uint8_t NameShown(uint8_t length, unsigned column) {
  unsigned last = WindowMaxX + 1u; // 1-based
  if (!ViewAtWidest() || column + length - 1u <= last) return length;
  return static_cast<uint8_t>(column > last ? 0 : last - column + 1u);
}

Text255 VisibleName(const Text255 &name, unsigned column) {
  Text255 shown = name;
  shown.Truncate(NameShown(name.Length(), column));
  return shown;
}

// The cells a row of a Line and a Name of these lengths runs past the
// window's right edge, as DrawRow writes them (WriteAt writes a text only
// when its first cell is writable).
unsigned OverhangOf(int lineLength, uint8_t nameLength, uint8_t row) {
  uint8_t start = static_cast<uint8_t>(ViewLeft + 3);
  uint8_t y = static_cast<uint8_t>(ViewTop + row);
  unsigned end = 0; // the last column written, 1-based
  int shownLine = lineLength - LineDrop(lineLength, start);
  if (shownLine > 0 && Writable(start, y))
    end = static_cast<unsigned>(start + shownLine) - 1u;
  unsigned nameColumn = start + static_cast<unsigned>(shownLine);
  uint8_t shownName = NameShown(nameLength, nameColumn);
  if (shownName > 0 && nameColumn <= 255 &&
      Writable(static_cast<uint8_t>(nameColumn), y))
    end = nameColumn + shownName - 1u;
  unsigned right = WindowMaxX + 1u;
  return end > right ? end - right : 0;
}

// The path line for a full path: "Selected path is " and the path, centred
// in the columns of the strip.
Text255 PathLine(const Text255 &fullPath) {
  // The longest path the browser accepts (54 characters) is one character
  // more than the strip holds after the words; the blank after them goes
  // then, so the whole path still shows.
  Text255 text = TextOf(StripLead);
  if (text.Length() + fullPath.Length() > StripWidth())
    text.Truncate(static_cast<uint8_t>(text.Length() - 1));
  text.Append(fullPath);
  return CenterPad(StripWidth(), text);
}

} // namespace

uint8_t SelectedRow() {
  return CursorY();
}

void DrawRow(uint8_t columnOffset, uint8_t row, NodeRef node, bool selected) {
  Text255 fullPath = FullPath(node);
  uint8_t fg = selected ? TextBg : TextFg;
  uint8_t bg = selected ? HighlightBg : TextBg;
  if (fullPath == StartDir) fg = StartDirFg;
  if (selected) WriteCentered(StripRow, PathLine(fullPath), TextFg, TextBg);

  uint8_t y = static_cast<uint8_t>(ViewTop + row);
  uint8_t start = static_cast<uint8_t>(ViewLeft + columnOffset);
  Text255 line = VisibleLine(Line(node), start);
  uint8_t nameColumn = static_cast<uint8_t>(start + line.Length());
  Text255 name;
  name.Assign(Name(node));
  name = VisibleName(name, nameColumn);
  WriteAt(start, y, line, TextFg, TextBg);
  WriteAt(nameColumn, y, name, fg, bg);
  if (row == 1 && node != TreeHead) Marker(row, '\x18');
  if (row == PageRows() && node != TreeTail) Marker(row, '\x19');
}

unsigned RowOverhang(uint8_t row, NodeRef node) {
  return OverhangOf(LineLength(node), NameLength(node), row);
}

unsigned MostOverhang() {
  unsigned most = 0;
  for (int length = 0; length <= MaxLineLen; ++length) {
    unsigned overhang = OverhangOf(length, 12, 1);
    if (overhang > most) most = overhang;
  }
  // No row is longer than the list's longest (a Line given up in part
  // only makes it shorter).
  unsigned end = ViewLeft + 3u + MaxRowLen - 1u, right = WindowMaxX + 1u;
  unsigned longest = end > right ? end - right : 0;
  return longest < most ? longest : most;
}

void PaintPage(NodeRef first, uint8_t selection, uint8_t cursorRow) {
  ClearWindow();
  NodeRef n = first;
  for (uint8_t r = 1; r <= PageRows() && n != NoNode; ++r) {
    DrawRow(3, r, n, LineNo(n) == selection);
    if (n == TreeTail) break;
    n = Next(n);
  }
  MoveCursor(1, cursorRow);
}

void ShowPage(NodeRef node, int8_t direction) {
  uint8_t selection = LineNo(node);
  uint8_t last = PageRows();
  uint8_t row = CursorY();

  bool withinPage =
      (direction == 1 && row != last) || (direction == -1 && row != 1);
  if (withinPage) {
    NodeRef previous = direction == 1 ? Prev(node) : Next(node);
    DrawRow(3, row, previous, false);
    uint8_t newRow = static_cast<uint8_t>(row + direction);
    DrawRow(3, newRow, node, true);
    MoveCursor(1, newRow);
    return;
  }

  // Up from the first row shows the whole previous page, which ends with
  // the new selection: h - 2 steps back.
  NodeRef first = node;
  CursorRow = 1;
  if (row == 1) {
    for (uint8_t i = 1; i < last && first != TreeHead; ++i)
      first = Prev(first);
    CursorRow = last;
  }
  if (direction == 0) CursorRow = 1;
  PaintPage(first, selection, static_cast<uint8_t>(CursorRow));
}
