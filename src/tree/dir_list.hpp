// The DirList: every directory of a drive, one node each, in the order the
// browser shows them (each directory followed by its whole subtree), and
// the scan that reads it.
#pragma once

#include <cstdint>

#include "platform/bounded_string.hpp"
#include "tree/dir_node.hpp"

extern NodeRef TreeHead;
extern NodeRef TreeTail;
extern NodeRef InsertPoint;
// The longest ParentPath + Name the scans have produced since start.
extern uint16_t MaxPathLen;
// Set by ReadTree when node memory ran out before the tree was complete;
// the list is then not to be browsed (TreeHead may even be none).
extern bool OutOfNodes;

// Reads the current drive's tree into a new list, showing the reading
// message, and returns to StartDir. Ends with BuildLines.
void ReadTree();
// Links a node for each listed subdirectory of path behind InsertPoint.
// A directory that cannot be entered is left with no children.
void ScanDir(const Text255 &path);
// Scans every node after the head, in list order, new ones included.
void ScanAll();
// The text with "\" appended unless it already ends in one; "" gives "\".
Text255 AddBackslash(const Text255 &text);
