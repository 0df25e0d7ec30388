// The tree lines by walking the list forward from every node, as the
// lines are defined: O(nodes^2) on wide trees. The reference the line
// builder is tested and timed against.
#pragma once

#include <cstdint>

#include "platform/bounded_string.hpp"
#include "tree/dir_node.hpp"

namespace walks {

// Numbers the nodes and fills every Line, MaxLineLen and NodeCount, as
// BuildLines is to.
void BuildLinesByWalks();
// The Line of a node other than the head, by walking the list after it.
Text255 BuildLine(NodeRef node);
// True when no later node has the same parent directory.
bool IsLastChild(NodeRef node);
// True when the ancestor (full path without trailing backslash, and its
// Level) has no later sibling after node.
bool AncestorIsLast(const Text255 &path, uint8_t level, NodeRef node);

} // namespace walks
