#include "tree/line_builder.hpp"

#include "tree/dir_list.hpp"
#include "tree/fast_lines.hpp"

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

bool IsLastChild(NodeRef node) {
  uint8_t level = Level(node);
  NodeRef p = Next(node);
  while (p != NoNode && Level(p) != level)
    p = Next(p);
  if (p == NoNode) return true;
  return !(ParentPath(p) == ParentPath(node));
}

bool AncestorIsLast(const Text255 &path, uint8_t level, NodeRef node) {
  Text255 own = path;
  own.Append('\\');
  Text255 last = own;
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

void BuildLines() {
  BuildLinesFast();
}

void BuildLinesByWalks() {
  MaxLineLen = 0;
  NodeCount = 0;
  uint8_t counter = 1;
  BoundedString<12> headName = Name(TreeHead);
  Text255 headLine;
  headLine.Assign(ParentPath(TreeHead));
  for (NodeRef n = TreeHead; n != NoNode; n = Next(n)) {
    ++counter;
    if (NodeCount < 0xFFFF) ++NodeCount;
    SetLineNo(n, counter);
    Text255 line = Name(n) == headName ? headLine : BuildLine(n);
    SetLine(n, line);
    if (line.Length() > MaxLineLen) MaxLineLen = line.Length();
  }
}
