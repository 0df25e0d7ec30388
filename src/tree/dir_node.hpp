// DirNode, the record of one directory, and the procedures through which
// the rest of the program reaches its fields. Nodes live in the machine's
// node memory and are named by handles (NodeRef); on DOS that memory lies
// outside the program's segment, so fields are copied in and out, never
// pointed at.
#pragma once

#include <cstddef>
#include <cstdint>

#include "machine/machine.hpp"
#include "platform/bounded_string.hpp"
#include "view/program_view.hpp"

// The room for a ParentPath: a longer one is cut to its first 58
// characters (and such a node's full path is then over the path limit).
constexpr uint8_t ParentPathCapacity = 58;

struct DirNode {
  NodeRef Prev;
  uint8_t LineNo;
  uint8_t Level;
  BoundedString<255> Line;
  BoundedString<ParentPathCapacity> ParentPath;
  BoundedString<12> Name;
  NodeRef Next;
};

// A new node with every field empty and both links none; NoNode when node
// memory is used up.
NodeRef NewDirNode();

// Prev, Next, Level, Line, Name and FullPath (ParentPath followed by
// Name), which the front ends read too, are declared in
// view/program_view.hpp.
uint8_t LineNo(NodeRef n);
BoundedString<ParentPathCapacity> ParentPath(NodeRef n);
// The lengths of Line and Name, their characters left unread.
uint8_t LineLength(NodeRef n);
uint8_t NameLength(NodeRef n);

void SetPrev(NodeRef n, NodeRef value);
void SetNext(NodeRef n, NodeRef value);
void SetLineNo(NodeRef n, uint8_t value);
void SetLevel(NodeRef n, uint8_t value);
void SetLine(NodeRef n, const Text255 &value);
void SetParentPath(NodeRef n, const BoundedString<ParentPathCapacity> &value);
void SetName(NodeRef n, const BoundedString<12> &value);
