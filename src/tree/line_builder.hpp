// The tree-glyph Line of every node, drawn in front of its Name so that
// the list reads as an indented tree, and the numbering of the nodes.
//
// A node's Line has one column per ancestor below the root, blank when
// that ancestor is the last child of its parent and a bar otherwise, then
// an elbow when the node itself is the last child, else a tee. Looking
// forward from each node that takes a walk over the rest of the list;
// BuildLines goes from the tail to the head instead and keeps, for every
// level at once, the first later node at that level and the last one
// before the list climbs above it, so a node costs one step per column.
// Paths are told apart by length and hash, read once per node; only paths
// that agree in both are compared as texts.
#pragma once

#include <cstdint>

#include "platform/bounded_string.hpp"
#include "tree/dir_node.hpp"

// The longest Line of the current list, the head's included.
extern uint8_t MaxLineLen;
// The longest Line and Name of one node together.
extern uint16_t MaxRowLen;
// The number of nodes in the current list, saturated at 65535 (LineNo
// wraps at 256 and cannot tell it).
extern uint16_t NodeCount;

// Numbers the nodes from 2 (the head) and fills every Line, in
// O(nodes x depth). The head's Line is its ParentPath (the drive), and so
// is that of any node named like the head.
void BuildLines();
// Deletes count characters from the last occurrence of ch among positions
// length-1 down to 1 (1-based; the final character is never examined).
// Empty when ch stands at none of them.
Text255 CutAtLast(const Text255 &text, char ch, uint8_t count);

// The four-character segments a Line is made of.
extern const char TeeConnector[];
extern const char ElbowConnector[];
extern const char BarColumn[];
extern const char BlankColumn[];
