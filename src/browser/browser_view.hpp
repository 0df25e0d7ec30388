// What the tree browser shows, read only, for a front end that adds its
// own keys as sequences of the browser's (PgDn as Downs, a click as Ups or
// Downs) or shows more of the same facts (the host path of the highlighted
// folder). Nothing here changes the browser.
#pragma once

#include <cstdint>

#include "tree/dir_node.hpp"

// The highlighted node while the key loop runs; NoNode outside it (drive
// prompt, notices, the scan).
NodeRef SelectedNode();

// Rows of a page (the view's height less its two empty lines), numbered 1
// to PageRows() from the top.
uint8_t PageRows();
// The 0-based screen row of the page's row 1.
uint8_t PageTop();
// The 0-based screen columns of the view's first and last inside columns:
// the rows' markers stand in the first, their text ends by the last.
uint8_t PageLeft();
uint8_t PageRight();
// The page row of the highlighted node (1 to PageRows()).
uint8_t SelectedRow();
