/*
 * Works out each tree line from its definition, by searching forward from the node for later
 * siblings of itself and of its ancestors. BuildLinesByWalks goes once through the list from
 * TreeHead and calls BuildLine for nodes not named like the head. It reads levels, names and
 * parent paths, so these must be set and linked beforehand.
 */
#include "line_walks.hpp"

#include "tree/dir_list.hpp"
#include "tree/line_builder.hpp"

namespace walks {

bool IsLastChild(NodeRef node) {
  uint8_t level = Level(node);
  NodeRef p = Next(node);
  // Stops at the first later node of the same level, even one below another parent; the comparison
  // of ParentPath then decides.
  while (p != NoNode && Level(p) != level)
    p = Next(p);
  if (p == NoNode) return true;
  return !(ParentPath(p) == ParentPath(node));
}

bool AncestorIsLast(const Text255 &path, uint8_t level, NodeRef node) {
  Text255 own = path;
  own.Append('\\');
  Text255 last = own;
  // A node of a lower level ends the search, since it closes the ancestor's parent. The last node
  // met at this level wins; if none is met, last stays own and the answer is true.
  for (NodeRef p = Next(node); p != NoNode && Level(p) >= level; p = Next(p))
    if (Level(p) == level) last = FullPath(p);
  last = AddBackslash(last);
  return last == own;
}

Text255 BuildLine(NodeRef node) {
  Text255 line = TextOf(IsLastChild(node) ? ElbowConnector : TeeConnector);
  Text255 path = FullPath(node);
  uint8_t level = Level(node);
  while (!path.Empty()) {
    path = CutAtLast(path, '\\', 255);
    // A length of 2 is the bare drive, which gets no column. For C:\TOOLS\SRC\OLD the cuts give
    // C:\TOOLS\SRC and C:\TOOLS, hence two columns, each put in front of the line so far.
    if (path.Length() > 2) {
      --level;
      Text255 column =
          TextOf(AncestorIsLast(path, level, node) ? BlankColumn : BarColumn);
      column.Append(line);
      line = column;
    }
  }
  return line;
}

void BuildLinesByWalks() {
  MaxLineLen = 0;
  NodeCount = 0;
  uint8_t counter = 1;
  BoundedString<12> headName = Name(TreeHead);
  Text255 headLine;
  headLine.Assign(ParentPath(TreeHead));
  for (NodeRef n = TreeHead; n != NoNode; n = Next(n)) {
    // Counted up before use, so the head gets 2; being a byte, the number goes from 255 on to 0.
    // NodeCount stops at 65535 instead.
    ++counter;
    if (NodeCount < 0xFFFF) ++NodeCount;
    SetLineNo(n, counter);
    Text255 line = Name(n) == headName ? headLine : BuildLine(n);
    SetLine(n, line);
    if (line.Length() > MaxLineLen) MaxLineLen = line.Length();
  }
}

} // namespace walks
