// Painting the tree view: one node per row, the selected name highlighted,
// the start directory marked, scroll markers, and the selected path in the
// strip at the top. The selected row is the console cursor's row in the
// view window.
#pragma once

#include <cstdint>

#include "tree/dir_node.hpp"

// The row ShowPage moves the cursor to after painting a whole page.
extern int16_t CursorRow;

// Rows are numbered 1 to h - 1 inside the view (h = ViewBottom - ViewTop).
void DrawRow(uint8_t columnOffset, uint8_t row, NodeRef node, bool selected);

// How many cells DrawRow(3, row, node, ...) writes past the view's right
// edge (over the frame and on): 0 when the row's text ends inside it.
unsigned RowOverhang(uint8_t row, NodeRef node);
// The most a row of this view can have (no more than a Line of MaxLineLen
// with a Name of 12 characters, nor than MaxRowLen).
unsigned MostOverhang();

// Clears the view and paints the page from first on, the node whose LineNo
// is selection highlighted, then moves the cursor to cursorRow.
void PaintPage(NodeRef first, uint8_t selection, uint8_t cursorRow);

// Brings the view up to date after the selection moved to node: +1 it is
// the next of the previous selection, -1 the previous, 0 a fresh page.
void ShowPage(NodeRef node, int8_t direction);
