#include "tree/line_builder.hpp"

#include "tree/dir_list.hpp"

uint8_t MaxLineLen;
uint16_t NodeCount;

const char TeeConnector[] = "\xC3\xC4\xC4 ";
const char ElbowConnector[] = "\xC0\xC4\xC4 ";
const char BarColumn[] = "\xB3   ";
const char BlankColumn[] = "    ";

Text255 CutAtLast(const Text255 &text, char ch, uint8_t count) {
  Text255 result;
  uint8_t length = text.Length();
  for (int i = length - 1; i >= 1; --i) {
    if (text[static_cast<uint8_t>(i - 1)] != ch) continue;
    // Keep the i - 1 characters in front, and what lies past the cut.
    result.Append(text.Text, static_cast<uint16_t>(i - 1));
    int rest = i - 1 + count;
    if (rest < length)
      result.Append(text.Text + rest, static_cast<uint16_t>(length - rest));
    return result;
  }
  return result;
}

namespace {

// For each level k, about the nodes after the one being built:
// NextAtLevel[k]: the first of them at level k (a node at level k is the
// last child unless that one has the same parent);
// LastInRun[k]: the last one at level k before a node shallower than k
// (an ancestor at level k is the last child when it is that one). Kept
// static: the DOS stack is small.
NodeRef NextAtLevel[256];
NodeRef LastInRun[256];
// The highest level whose LastInRun may be set, so clearing stays cheap.
uint16_t TopOfRun;
// The columns of one line, parent first: true for a blank column.
bool ColumnBlank[256];

void Clear() {
  for (int k = 0; k < 256; ++k) {
    NextAtLevel[k] = NoNode;
    LastInRun[k] = NoNode;
  }
  TopOfRun = 0;
}

// Puts node in front of the nodes "after": the next one to be built is the
// node just before it.
void Prepend(NodeRef node) {
  uint8_t m = Level(node);
  NextAtLevel[m] = node;
  // A run at a level deeper than m ends at this node.
  for (uint16_t k = static_cast<uint16_t>(m) + 1; k <= TopOfRun; ++k)
    LastInRun[k] = NoNode;
  if (LastInRun[m] == NoNode) LastInRun[m] = node;
  TopOfRun = m;
}

bool LastChild(NodeRef node,
               const BoundedString<ParentPathCapacity> &parentPath) {
  NodeRef p = NextAtLevel[Level(node)];
  return p == NoNode || !(ParentPath(p) == parentPath);
}

bool AncestorLast(const Text255 &path, uint8_t level) {
  NodeRef q = LastInRun[level];
  if (q == NoNode) return true;
  Text255 own = path;
  own.Append('\\');
  return AddBackslash(FullPath(q)) == own;
}

Text255 LineOf(NodeRef node) {
  BoundedString<ParentPathCapacity> parentPath = ParentPath(node);
  Text255 path = Concat(parentPath, Name(node));
  uint8_t level = Level(node);
  uint16_t columns = 0;
  while (!path.Empty()) {
    path = CutAtLast(path, '\\', 255);
    if (path.Length() > 2) {
      --level;
      ColumnBlank[columns++ & 0xFF] = AncestorLast(path, level);
    }
  }
  // The outermost column first; a Line keeps its first 255 characters.
  Text255 line;
  for (uint16_t c = columns; c-- > 0;)
    line.Append(ColumnBlank[c & 0xFF] ? BlankColumn : BarColumn);
  line.Append(LastChild(node, parentPath) ? ElbowConnector : TeeConnector);
  return line;
}

} // namespace

void BuildLines() {
  MaxLineLen = 0;
  NodeCount = 0;
  if (TreeHead == NoNode) return;
  // Forward: count the nodes and find the last (the list's own end).
  uint32_t count = 0;
  NodeRef last = NoNode;
  for (NodeRef n = TreeHead; n != NoNode; n = Next(n)) {
    last = n;
    ++count;
  }
  NodeCount = count < 0xFFFF ? static_cast<uint16_t>(count) : 0xFFFF;
  BoundedString<12> headName = Name(TreeHead);
  Text255 headLine;
  headLine.Assign(ParentPath(TreeHead));
  Clear();
  // Backward: each node sees exactly the nodes after it.
  uint32_t position = count;
  for (NodeRef n = last; n != NoNode && position > 0; n = Prev(n)) {
    --position;
    SetLineNo(n, static_cast<uint8_t>(position + 2));
    Text255 line = Name(n) == headName ? headLine : LineOf(n);
    SetLine(n, line);
    if (line.Length() > MaxLineLen) MaxLineLen = line.Length();
    Prepend(n);
  }
}
