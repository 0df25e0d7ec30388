#include "tree/dir_list.hpp"

#include "platform/dos.hpp"
#include "state/options.hpp"
#include "view/program_view.hpp"

NodeRef TreeHead;
NodeRef TreeTail;
NodeRef InsertPoint;
uint16_t MaxPathLen;
bool OutOfNodes;

NodeRef ListHead() {
  return TreeHead;
}

namespace {

constexpr uint8_t DirectoryAttr = 0x10;
constexpr uint8_t HiddenAttr = 0x02;
constexpr uint8_t SystemAttr = 0x04;

// A subdirectory to list: hidden and system directories stay out, as the
// search with attribute 10h leaves them out on DOS anyway.
bool IsListedDirectory(uint8_t attr) {
  return (attr & (DirectoryAttr | HiddenAttr | SystemAttr)) == DirectoryAttr;
}

bool IsDotEntry(const BoundedString<12> &name) {
  return name == "." || name == "..";
}

// Links node behind InsertPoint and makes it the new InsertPoint.
void LinkBehindInsertPoint(NodeRef node) {
  SetPrev(node, InsertPoint);
  if (InsertPoint == TreeTail) {
    SetNext(InsertPoint, node);
    SetNext(node, NoNode);
    TreeTail = node;
  } else {
    NodeRef following = Next(InsertPoint);
    SetPrev(following, node);
    SetNext(node, following);
    SetNext(InsertPoint, node);
  }
  InsertPoint = node;
}

} // namespace

void ClearMaxPathLen() {
  MaxPathLen = 0;
}

Text255 AddBackslash(const Text255 &text) {
  Text255 result = text;
  if (result.Last() != '\\') result.Append('\\');
  return result;
}

void ScanDir(const Text255 &path) {
  // A directory that cannot be entered (gone, unreadable, or named by a
  // cut ParentPath) keeps no children; searching here would list the
  // directory that is still current instead.
  if (ChangeDir(path) != 0) return;
  Text255 scanPath = AddBackslash(GetCurrentDir(0));
  BoundedString<ParentPathCapacity> parentPath;
  parentPath.Assign(scanPath);

  DirFindFirst(SearchMask, DirectoryAttr, DirSearch);
  while (FindError == 0) {
    BoundedString<12> name = FoundName(DirSearch);
    if (IsListedDirectory(DirSearch.Attr) && !IsDotEntry(name)) {
      NodeRef node = NewDirNode();
      if (node == NoNode) {
        OutOfNodes = true;
        return;
      }
      uint8_t level = Level(InsertPoint);
      if (!(ParentPath(InsertPoint) == scanPath)) ++level;
      SetLevel(node, level);
      SetName(node, name);
      SetParentPath(node, parentPath);
      LinkBehindInsertPoint(node);
      uint16_t length =
          static_cast<uint16_t>(parentPath.Length() + name.Length());
      if (length > MaxPathLen) MaxPathLen = length;
    }
    DirFindNext(DirSearch);
  }
}

namespace {

// A node whose ParentPath filled its whole field may have lost the end of
// it: the cut path followed by its Name can name another directory (even
// one of its own ancestors, which would list the same subtree again and
// again). Its full path is longer than the browser accepts in any case, so
// the too-long notice follows; nothing beneath it is needed.
bool ParentPathMayBeCut(NodeRef node) {
  return ParentPath(node).Length() == ParentPathCapacity;
}

} // namespace

void ScanAll() {
  NodeRef node = Next(TreeHead);
  while (node != NoNode && !OutOfNodes) {
    InsertPoint = node;
    if (!ParentPathMayBeCut(node)) ScanDir(FullPath(node));
    node = Next(node);
  }
}

bool ScanRoot() {
  OutOfNodes = false;
  // The list read before is no longer referenced: a new tree starts from
  // empty node memory, so it has the room the first one had.
  NodeFreeAll();
  TreeHead = NewDirNode();
  TreeTail = TreeHead;
  InsertPoint = TreeHead;
  if (TreeHead == NoNode) {
    OutOfNodes = true;
    return false;
  }
  SetLevel(TreeHead, 1);
  BoundedString<ParentPathCapacity> drive;
  drive.Append(CurrentDriveLetter());
  drive.Append(':');
  SetParentPath(TreeHead, drive);
  BoundedString<12> root;
  root.Assign("\\");
  SetName(TreeHead, root);
  ScanDir(TextOf("\\"));
  return true;
}
