#include "host/run/real_names.hpp"

#include "host/drives/drive_setup.hpp"
#include "host/run/selection.hpp"
#include "machine/emulated/pc/cp437.hpp"
#include "view/program_view.hpp"

namespace host {
namespace {

// After the name of a folder with subfolders too deep for DOS.
const char LeftOutMark[] = " \u25B8";

std::string OwnName(const std::string &hostPath) {
  std::size_t slash = hostPath.rfind('/');
  return slash == std::string::npos ? hostPath : hostPath.substr(slash + 1);
}

uint8_t AttrAt(emu::Pc &pc, int column, int row) {
  return static_cast<uint8_t>(pc.Cell(column, row) >> 8);
}

// The row of node with name in place of its 8.3 name: cut at the view's
// right edge, the rest of the row blank; a folder with subfolders left
// out as too deep for DOS has LeftOutMark after its name (its end cut to
// make room). Where the 8.3 name ran on over
// the frame and shadow, they are drawn as the view's empty first line
// (the frame, the shadow, the screen beyond) has them.
void AddRow(emu::Pc &pc, Overlay &out, int y, NodeRef node,
            const std::string &name) {
  int column = PageLeft() + 3 + Line(node).Length();
  int right = PageRight();
  if (column > right) return;
  uint8_t nameAttr = AttrAt(pc, column, y);
  uint8_t textAttr = AttrAt(pc, column - 1, y);
  int room = right - column + 1;
  DisplayText mark = DisplayCells(LeftOutMark);
  if (room <= Columns(mark) || LeftOutIn(pc, node) == 0) mark.clear();
  DisplayText cut = CutEnd(DisplayCells(name), room - Columns(mark));
  if (Columns(cut) + Columns(mark) <= room)
    cut.insert(cut.end(), mark.begin(), mark.end());
  out.Put(y, column, cut, nameAttr);
  for (int x = column + Columns(cut); x <= right; ++x)
    out.Put(y, x, L' ', textAttr);
  int dosEnd = column + Name(node).Length() - 1;
  int firstLine = PageTop() - 1;
  for (int x = right + 1; x <= dosEnd && x < pc.Columns(); ++x) {
    uint16_t cell = pc.Cell(x, firstLine);
    out.Put(y, x, static_cast<wchar_t>(emu::Cp437ToUnicode(cell & 0xFF)),
            static_cast<uint8_t>(cell >> 8));
  }
}

// "Selected path is C:\Документы\Отчёты", the path cut in the middle to
// fit, centred as the program centres it (the odd blank to the right).
void AddStrip(emu::Pc &pc, Overlay &out, NodeRef selected) {
  std::string dos = FullPathText(selected);
  std::string host = HostFolderOf(pc, dos);
  std::string root = HostFolderOf(pc, dos.substr(0, 3));
  if (host.empty() || root.empty() || host.compare(0, root.size(), root) != 0)
    return;
  std::string path =
      dos.substr(0, 2) + host.substr(root == "/" ? 0 : root.size());
  if (path.size() == 2) path.push_back('\\');
  for (char &c : path)
    if (c == '/') c = '\\';
  const int width = StripWidth(), left = StripLeft(), row = StripRow - 1;
  DisplayText text = DisplayCells(StripLead);
  DisplayText shown = CutMiddle(DisplayCells(path), width - Columns(text));
  text.insert(text.end(), shown.begin(), shown.end());
  uint8_t attr = AttrAt(pc, left, row);
  int pad = width - Columns(text);
  for (int x = 0; x < width; ++x)
    out.Put(row, left + x, L' ', attr);
  out.Put(row, left + pad / 2, text, attr);
}

} // namespace

std::string RealName(emu::Pc &pc, NodeRef node) {
  std::string dos = FullPathText(node);
  if (node == ListHead()) return dos;
  std::string host = HostFolderOf(pc, dos);
  if (host.empty()) {
    BoundedString<12> name = Name(node);
    return std::string(name.Text, name.Length());
  }
  return OwnName(host);
}

void AddRealNames(emu::Pc &pc, Overlay &out) {
  NodeRef selected = SelectedNode();
  if (selected == NoNode) return;
  NodeRef node = selected;
  for (int r = SelectedRow(); r > 1 && Prev(node) != NoNode; --r)
    node = Prev(node);
  for (int r = 1; r <= PageRows() && node != NoNode; ++r, node = Next(node)) {
    if (node == ListHead()) continue; // the drive's root: "C:\"
    std::string host = HostFolderOf(pc, FullPathText(node));
    if (host.empty()) return; // no host folders behind this drive
    AddRow(pc, out, PageTop() + r - 1, node, OwnName(host));
  }
  AddStrip(pc, out, selected);
}

} // namespace host
