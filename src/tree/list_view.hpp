// The current DirList, read only, for front ends that search it (a folder
// by its first letters).
#pragma once

#include <cstdint>

#include "tree/dir_node.hpp"

// The list's first node (the drive's root); NoNode before the first scan.
NodeRef ListHead();
