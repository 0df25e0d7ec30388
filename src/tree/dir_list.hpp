// The DirList: every directory of a drive, one node each, in the order the
// browser shows them (each directory followed by its whole subtree), and
// the scans that read it. A scan leaves the current directory wherever it
// last entered.
#pragma once

#include <cstdint>

#include "platform/bounded_string.hpp"
#include "tree/dir_node.hpp"

extern NodeRef TreeHead;
extern NodeRef TreeTail;
extern NodeRef InsertPoint;
// The longest ParentPath + Name the scans have produced since start.
extern uint16_t MaxPathLen;
// Sets MaxPathLen to 0; the driver calls it once, before its first scan.
void ClearMaxPathLen();
// Set by the scan when node memory ran out before the tree was complete;
// the list is then not to be browsed (TreeHead may even be none).
extern bool OutOfNodes;

// Starts a new list for the current drive, after giving the nodes of the
// list before back: the head (its root) and the root's subdirectories. False,
// with OutOfNodes set and no head, when node memory has no room even for the
// head. The scans only read: the caller goes back to its directory afterwards
// and builds the lines.
bool ScanRoot();
// Links a node for each listed subdirectory of path behind InsertPoint:
// each entry with the directory bit and neither the hidden nor the system
// bit (read-only and archive do not matter: a CD-ROM's directories carry
// both).
// A directory that cannot be entered is left with no children.
void ScanDir(const Text255 &path);
// Scans every node after the head, in list order, new ones included.
void ScanAll();
// The text with "\" appended unless it already ends in one; "" gives "\".
Text255 AddBackslash(const Text255 &text);
