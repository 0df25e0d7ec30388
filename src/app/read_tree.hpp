// Reading the current drive's tree as the driver does it.
#pragma once

// Reads the current drive's tree into a new list, showing the reading
// message while the directories below the root are scanned, returns to
// StartDir and builds the lines. When node memory runs out the list is
// left incomplete, without lines (OutOfNodes).
void ReadTree();
