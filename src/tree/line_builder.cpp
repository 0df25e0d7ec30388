#include "tree/line_builder.hpp"

#include "tree/dir_list.hpp"

uint8_t MaxLineLen;
uint16_t MaxRowLen;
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

// Paths are compared by their length and a hash of their characters; only
// texts that agree in both are compared character by character. So a
// node's own path is read once, and an ancestor costs a comparison of two
// numbers.
struct PathKey {
  uint8_t Length;
  uint32_t Hash;
  bool operator==(const PathKey &o) const {
    return Length == o.Length && Hash == o.Hash;
  }
};

uint32_t HashStep(uint32_t hash, char c) {
  return (hash ^ static_cast<uint8_t>(c)) * 16777619u;
}
constexpr uint32_t HashStart = 2166136261u;

// For each level k, about the nodes after the one being built:
// NextAtLevel[k]: the first of them at level k (a node at level k is the
// last child unless that one has the same parent), with the key of its
// ParentPath;
// LastInRun[k]: the last one at level k before a node shallower than k
// (an ancestor at level k is the last child when it is that one), with
// the key of its full path with a backslash added. Kept static: the DOS
// stack is small.
NodeRef NextAtLevel[256];
PathKey NextParent[256];
NodeRef LastInRun[256];
PathKey LastPath[256];
// The highest level whose LastInRun may be set, so clearing stays cheap.
uint16_t TopOfRun;
// The columns of one line, parent first: true for a blank column.
bool ColumnBlank[256];

// One node's full path (ParentPath followed by Name) and the hash of each
// of its leading parts: Prefix[i] is the hash of its first i characters.
struct NodePath {
  BoundedString<ParentPathCapacity> Parent;
  BoundedString<12> Name;
  Text255 Full;
  uint32_t Prefix[256];
  PathKey ParentKey, SlashedKey; // of ParentPath; of AddBackslash(Full)
};
NodePath Path;

void ReadPath(NodeRef node) {
  Path.Parent = ParentPath(node);
  Path.Full.Assign(Path.Parent);
  Path.Name = Name(node);
  Path.Full.Append(Path.Name);
  uint8_t length = Path.Full.Length();
  uint32_t hash = HashStart;
  Path.Prefix[0] = hash;
  for (uint8_t i = 0; i < length; ++i)
    Path.Prefix[i + 1] = hash = HashStep(hash, Path.Full[i]);
  Path.ParentKey = {Path.Parent.Length(), Path.Prefix[Path.Parent.Length()]};
  if (length > 0 && Path.Full.Last() == '\\')
    Path.SlashedKey = {length, hash};
  else // a Text255 keeps 255 characters: the backslash may not fit
    Path.SlashedKey = length < 255 ? PathKey{static_cast<uint8_t>(length + 1),
                                             HashStep(hash, '\\')}
                                   : PathKey{length, hash};
}

void Clear() {
  for (int k = 0; k < 256; ++k) {
    NextAtLevel[k] = NoNode;
    LastInRun[k] = NoNode;
  }
  TopOfRun = 0;
}

// Puts node (whose path is in Path) in front of the nodes "after": the
// next one to be built is the node just before it.
void Prepend(NodeRef node, uint8_t m) {
  NextAtLevel[m] = node;
  NextParent[m] = Path.ParentKey;
  // A run at a level deeper than m ends at this node.
  for (uint16_t k = static_cast<uint16_t>(m) + 1; k <= TopOfRun; ++k)
    LastInRun[k] = NoNode;
  if (LastInRun[m] == NoNode) {
    LastInRun[m] = node;
    LastPath[m] = Path.SlashedKey;
  }
  TopOfRun = m;
}

bool LastChild(uint8_t level) {
  NodeRef p = NextAtLevel[level];
  if (p == NoNode || !(NextParent[level] == Path.ParentKey)) return true;
  return !(ParentPath(p) == Path.Parent);
}

// Whether the ancestor whose path with its backslash is the first length
// characters of the node's path, at level, is the last child.
bool AncestorLast(uint8_t length, uint8_t level) {
  NodeRef q = LastInRun[level];
  if (q == NoNode) return true;
  if (!(LastPath[level] == PathKey{length, Path.Prefix[length]})) return false;
  Text255 own;
  own.Append(Path.Full.Text, length);
  return AddBackslash(FullPath(q)) == own;
}

// The Line of the node whose path is in Path. Each ancestor is a cut of
// the path at a backslash (CutAtLast, repeated), found in place.
Text255 LineOf(uint8_t level) {
  uint16_t columns = 0;
  for (int length = Path.Full.Length(); length > 0;) {
    // The last backslash among positions length - 1 down to 1 (1-based).
    int at = length - 1;
    while (at >= 1 && Path.Full[static_cast<uint8_t>(at - 1)] != '\\')
      --at;
    if (at < 1) break;
    length = at - 1; // what is left in front of it
    if (length > 2) {
      --level;
      ColumnBlank[columns++ & 0xFF] =
          AncestorLast(static_cast<uint8_t>(at), level);
    }
  }
  // The outermost column first; a Line keeps its first 255 characters.
  Text255 line;
  for (uint16_t c = columns; c-- > 0;)
    line.Append(ColumnBlank[c & 0xFF] ? BlankColumn : BarColumn);
  return line;
}

} // namespace

void BuildLines() {
  MaxLineLen = 0;
  MaxRowLen = 0;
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
    uint8_t level = Level(n);
    ReadPath(n);
    Text255 line = headLine;
    if (!(Path.Name == headName)) {
      line = LineOf(level);
      line.Append(LastChild(level) ? ElbowConnector : TeeConnector);
    }
    SetLine(n, line);
    if (line.Length() > MaxLineLen) MaxLineLen = line.Length();
    uint16_t row = static_cast<uint16_t>(line.Length() + Path.Name.Length());
    if (row > MaxRowLen) MaxRowLen = row;
    Prepend(n, level);
  }
}
