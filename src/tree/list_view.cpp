#include "tree/list_view.hpp"

#include "tree/dir_list.hpp"
#include "tree/line_builder.hpp"

NodeRef ListHead() {
  return TreeHead;
}

uint16_t ListLength() {
  return NodeCount;
}
