#include "browser/long_move.hpp"

#include "browser/layout.hpp"
#include "browser/rows.hpp"
#include "platform/console.hpp"
#include "screen/draw.hpp"

namespace {

// The rows a page can have: a screen has at most 255.
constexpr unsigned MostRows = 255;

NodeRef Walk(NodeRef node, uint32_t steps, bool forward) {
  for (; steps > 0 && node != NoNode; --steps)
    node = forward ? Next(node) : Prev(node);
  return node;
}

// Paints node's row as the keys left it, but keeps the first count cells
// past the view's right edge as they are: a later row on the same screen
// row has written them.
void RepaintUnder(uint8_t row, NodeRef node, bool selected, uint8_t count) {
  uint16_t cells[255];
  uint8_t x = static_cast<uint8_t>(ViewRight + 1);
  uint8_t y = static_cast<uint8_t>(ViewTop + row);
  ReadCellsAt(x, y, cells, count);
  DrawRow(3, row, node, selected);
  WriteCellsAt(x, y, cells, count);
}

// The keys of a move that passes whole pages draw each of them; clearing
// the view for the next page does not reach the cells a row's text wrote
// past its right edge (a long Name over the frame), so those stay unless
// a later page's row on the same screen row runs as far. The rows drawn,
// from latest (on row latestRow) back to earliest, along Prev for Downs
// and along Next for Ups: each is painted again where it still shows, as
// the keys left it (the one highlighted last on its page: the last row
// for Downs, the first for Ups).
void PaintOverhangs(NodeRef latest, uint8_t latestRow, NodeRef earliest,
                    bool downs) {
  const unsigned most = MostOverhang() > 255 ? 255 : MostOverhang();
  if (most == 0) return;
  const uint8_t rows = PageRows();
  const uint8_t lit = downs ? rows : 1;
  uint8_t reach[MostRows + 1] = {}; // by row: cells a later row wrote
  unsigned full = 0;                // rows whose cells are all written
  uint8_t row = latestRow;
  for (NodeRef n = latest; n != NoNode; n = downs ? Prev(n) : Next(n)) {
    unsigned overhang = RowOverhang(row, n);
    if (overhang > 255) overhang = 255;
    if (overhang > reach[row]) {
      RepaintUnder(row, n, row == lit, reach[row]);
      if (overhang >= most) ++full;
      reach[row] = static_cast<uint8_t>(overhang);
    }
    if (n == earliest || full == rows) break;
    if (downs)
      row = static_cast<uint8_t>(row == 1 ? rows : row - 1);
    else
      row = static_cast<uint8_t>(row == rows ? 1 : row + 1);
  }
}

} // namespace

void MoveSelection(Selection from, Selection to) {
  if (from.Node == NoNode || to.Node == NoNode || from.Place == to.Place)
    return;
  const uint8_t rows = PageRows();
  const uint8_t row = CursorY();
  const bool downs = to.Place > from.Place;
  const uint32_t steps = downs ? to.Place - from.Place : from.Place - to.Place;
  uint32_t newRow; // to's row once its page shows
  if (downs ? steps <= unsigned(rows - row) : steps < row) {
    // Within the page: the keys repaint every row between, as it is.
    newRow = downs ? row + steps : row - steps;
    DrawRow(3, row, from.Node, false);
    DrawRow(3, static_cast<uint8_t>(newRow), to.Node, true);
    MoveCursor(1, static_cast<uint8_t>(newRow));
    return;
  }
  // Pages start at places that are multiples of the page's rows.
  if (downs)
    newRow = (row - 1u + steps) % rows + 1u;
  else
    newRow = rows - (steps - row) % rows;
  NodeRef top = Walk(to.Node, newRow - 1u, false);
  if (downs)
    PaintOverhangs(Prev(top), rows, from.Node, true);
  else
    PaintOverhangs(Walk(to.Node, rows - newRow + 1u, true), 1, from.Node,
                   false);
  CursorRow = downs ? 1 : rows; // as the last page repaint set it
  PaintPage(top, LineNo(to.Node), static_cast<uint8_t>(newRow));
}
