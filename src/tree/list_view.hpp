// The current DirList, read only, for front ends that search or count it
// (a folder by its first letters, the distance to the last folder).
#pragma once

#include <cstdint>

#include "tree/dir_node.hpp"

// The list's first node (the drive's root); NoNode before the first scan.
NodeRef ListHead();
// The number of nodes in the list, saturated at 65535.
uint16_t ListLength();
