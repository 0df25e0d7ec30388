// The tree browser as the driver sees it: opens the view, then reads keys
// until Enter, Esc or F10, and says which it was.
#pragma once

#include <cstdint>

#include "tree/dir_node.hpp"

// How the user left the browser.
enum class Outcome : uint8_t {
  Left,       // Esc
  Picked,     // Enter on Node
  WantsDrive, // F10
};

struct Choice {
  Outcome What;
  NodeRef Node; // the selected directory when picked, else NoNode
};

// The console window is the whole screen again on return.
Choice BrowseTree();
