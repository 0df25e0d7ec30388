// A long move of the selection in one step: the view as the Downs (or
// Ups) to the node would leave it, drawn once.
#pragma once

#include <cstdint>

#include "tree/dir_node.hpp"

// Where the selection is: the node and its place in list order (the head
// 0), on the selected row (CursorY).
struct Selection {
  NodeRef Node;
  uint32_t Place;
};

// Moves the selection from from to to, both in the list on show, and
// paints the view as that many Downs (to further on) or Ups would leave
// it, cell for cell: the page that holds to, to highlighted on its row,
// the path strip, the markers, and what the names of the pages passed
// left on the frame beside them. The screens between are not drawn.
void MoveSelection(Selection from, Selection to);
