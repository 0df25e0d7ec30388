/*
 * Returns the list's current first node, read from TreeHead at each call.
 */
#include "tree/list_view.hpp"

#include "tree/dir_list.hpp"

NodeRef ListHead() {
  return TreeHead;
}
