/*
 * Gives typed access to directory records that are reached only by handle: getters copy a field
 * out with NodeRead and setters copy one in with NodeWrite, at the field's offset in DirNode.
 * Numbers and links go through ReadField and WriteField, texts through ReadText and WriteText,
 * which move the length byte and the used characters only. Nothing is cached here, so changing a
 * returned copy leaves the node as it was until a setter writes it back.
 */
#include "tree/dir_node.hpp"

namespace {

template <typename T> T ReadField(NodeRef n, size_t offset) {
  T value{};
  NodeRead(n, static_cast<uint16_t>(offset), &value, sizeof value);
  return value;
}

template <typename T> void WriteField(NodeRef n, size_t offset, const T &v) {
  NodeWrite(n, static_cast<uint16_t>(offset), &v, sizeof v);
}

// A text field: the length byte, then only as many characters as it holds.
template <uint8_t N> BoundedString<N> ReadText(NodeRef n, size_t offset) {
  BoundedString<N> text;
  NodeRead(n, static_cast<uint16_t>(offset), &text.Len, 1);
  // A length above N would make the next read run past the end of Text.
  if (text.Len > N) text.Len = N;
  NodeRead(n, static_cast<uint16_t>(offset + 1), text.Text, text.Len);
  return text;
}

template <uint8_t N>
void WriteText(NodeRef n, size_t offset, const BoundedString<N> &text) {
  // Length and characters go out as one block, which relies on Text lying directly behind Len:
  // "DOC" writes 4 bytes and leaves the rest of the field as it was.
  NodeWrite(n, static_cast<uint16_t>(offset), &text.Len,
            static_cast<uint16_t>(1 + text.Len));
}

} // namespace

NodeRef NewDirNode() {
  NodeRef n = NodeAlloc(sizeof(DirNode));
  if (n == NoNode) return NoNode;
  DirNode empty{};
  NodeWrite(n, 0, &empty, sizeof empty);
  return n;
}

NodeRef Prev(NodeRef n) {
  return ReadField<NodeRef>(n, offsetof(DirNode, Prev));
}
NodeRef Next(NodeRef n) {
  return ReadField<NodeRef>(n, offsetof(DirNode, Next));
}
uint8_t LineNo(NodeRef n) {
  return ReadField<uint8_t>(n, offsetof(DirNode, LineNo));
}
uint8_t Level(NodeRef n) {
  return ReadField<uint8_t>(n, offsetof(DirNode, Level));
}
Text255 Line(NodeRef n) {
  return ReadText<255>(n, offsetof(DirNode, Line));
}
BoundedString<ParentPathCapacity> ParentPath(NodeRef n) {
  return ReadText<ParentPathCapacity>(n, offsetof(DirNode, ParentPath));
}
BoundedString<12> Name(NodeRef n) {
  return ReadText<12>(n, offsetof(DirNode, Name));
}
uint8_t LineLength(NodeRef n) {
  uint8_t length = ReadField<uint8_t>(n, offsetof(DirNode, Line));
  return length;
}
uint8_t NameLength(NodeRef n) {
  uint8_t length = ReadField<uint8_t>(n, offsetof(DirNode, Name));
  // The same cap as in ReadText, so this agrees with the text Name returns. LineLength needs none,
  // as a byte cannot pass 255.
  return length > 12 ? 12 : length;
}
Text255 FullPath(NodeRef n) {
  // No separator is put in between, so ParentPath has to end in its own backslash.
  return Concat(ParentPath(n), Name(n));
}

void SetPrev(NodeRef n, NodeRef v) {
  WriteField(n, offsetof(DirNode, Prev), v);
}
void SetNext(NodeRef n, NodeRef v) {
  WriteField(n, offsetof(DirNode, Next), v);
}
void SetLineNo(NodeRef n, uint8_t v) {
  WriteField(n, offsetof(DirNode, LineNo), v);
}
void SetLevel(NodeRef n, uint8_t v) {
  WriteField(n, offsetof(DirNode, Level), v);
}
void SetLine(NodeRef n, const Text255 &v) {
  WriteText(n, offsetof(DirNode, Line), v);
}
void SetParentPath(NodeRef n, const BoundedString<ParentPathCapacity> &v) {
  WriteText(n, offsetof(DirNode, ParentPath), v);
}
void SetName(NodeRef n, const BoundedString<12> &v) {
  WriteText(n, offsetof(DirNode, Name), v);
}
