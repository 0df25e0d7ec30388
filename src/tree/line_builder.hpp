// The tree-glyph Line of every node, drawn in front of its Name so that
// the list reads as an indented tree, and the numbering of the nodes.
#pragma once

#include <cstdint>

#include "platform/bounded_string.hpp"
#include "tree/dir_node.hpp"

// The longest Line of the current list, the head's included.
extern uint8_t MaxLineLen;
// The number of nodes in the current list, saturated at 65535 (LineNo
// wraps at 256 and cannot tell it).
extern uint16_t NodeCount;

// Numbers the nodes from 2 (the head) and fills every Line. Runs
// BuildLinesFast (tree/fast_lines.hpp), which gives the same lines in
// O(nodes x depth); BuildLinesByWalks is the reference it is tested against,
// the walks below, O(nodes^2) on wide trees.
void BuildLines();
void BuildLinesByWalks();
// The Line of a node other than the head, by walking the list after it.
Text255 BuildLine(NodeRef node);
// True when no later node has the same parent directory.
bool IsLastChild(NodeRef node);
// True when the ancestor (full path without trailing backslash, and its
// Level) has no later sibling after node.
bool AncestorIsLast(const Text255 &path, uint8_t level, NodeRef node);
// Deletes count characters from the last occurrence of ch among positions
// length-1 down to 1 (1-based; the final character is never examined).
// Empty when ch stands at none of them.
Text255 CutAtLast(const Text255 &text, char ch, uint8_t count);

// The four-character segments a Line is made of.
extern const char TeeConnector[];
extern const char ElbowConnector[];
extern const char BarColumn[];
extern const char BlankColumn[];
