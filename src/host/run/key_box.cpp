/*
 * Draws the box of keys and labels the program's own key help frame, whose colours both take. One
 * fixed table of sections gives the box its text, height and width, so a key added there changes
 * the layout too. Draw measures the screen, chooses one column or two, centres the frame and fills
 * it.
 */
#include "host/run/key_box.hpp"

#include <algorithm>
#include <string>
#include <vector>

#include "host/run/overlay_box.hpp"

namespace host {
namespace {

// Keys is cut to KeyColumn when drawn, What only on a screen too narrow for Width().
struct KeyLine {
  const char *Keys, *What;
};

struct Section {
  const char *Title;
  std::vector<KeyLine> Lines;
};

// Built once and never changed, so the pointers Draw keeps to sections stay good. The tree's
// section must stay first: Draw may put the first one in a column alone.
const std::vector<Section> &Sections() {
  static const std::vector<Section> sections = {
      {"In the tree",
       {{"\u2191 \u2193", "a folder up or down"},
        {"PgUp PgDn", "a page up or down"},
        {"Home End", "first or last folder"},
        {"letters", "next folder named so"},
        {"/", "search every folder"},
        {"Enter", "leave in the folder"},
        {"Esc", "leave where you started"},
        {"\u2192 \u2190", "folder as a drive; back"},
        {".", "dot-folders on or off"},
        {"F10 Ctrl-D", "another drive"},
        {"Ctrl-C", "break (exit status 255)"},
        {"Ctrl-Z", "suspend (in a job)"},
        {"mouse", "wheel, click, 2x: pick"},
        {"? F1", "these keys"}}},
      {"In the search line (/)",
       {{"words", "parts of the path"},
        {"\u2191 \u2193", "choose a match"},
        {"PgUp PgDn", "a page of matches"},
        {"Enter", "leave in that folder"},
        {"Tab", "show it in the tree"},
        {"Esc", "close the line"},
        {"Bksp ^U ^W", "erase letter/all/word"}}},
      {"At the drive prompt (F10)",
       {{"a letter", "read that drive"}, {"Esc", "back to the tree"}}},
  };
  return sections;
}

constexpr int KeyColumn = 11, Gap = 1, ColumnGap = 3;

int Height(const std::vector<const Section *> &column) {
  int rows = 0;
  // A blank row goes before each section but the first, as in DrawColumn: 15 + 9 + 4 = 28 rows for
  // all three.
  for (const Section *s : column)
    rows += (rows ? 1 : 0) + 1 + static_cast<int>(s->Lines.size());
  return rows;
}

int Width() {
  int widest = 0;
  // Keys count as KeyColumn whatever their length; the widest What has 23 columns, so 11 + 1 + 23
  // = 35.
  for (const Section &s : Sections()) {
    widest = std::max(widest, Columns(DisplayCells(s.Title)));
    for (const KeyLine &line : s.Lines)
      widest =
          std::max(widest, KeyColumn + Gap + Columns(DisplayCells(line.What)));
  }
  return widest;
}

// One column of sections from (left, top), each line cut to width.
void DrawColumn(Overlay &out, const std::vector<const Section *> &column,
                int left, int top, int width, uint8_t attr) {
  int y = top;
  for (const Section *s : column) {
    if (y > top) ++y;
    out.Put(y++, left, CutEnd(DisplayCells(s->Title), width), attr);
    for (const KeyLine &line : s->Lines) {
      out.Put(y, left, CutEnd(DisplayCells(line.Keys), KeyColumn), attr);
      out.Put(y++, left + KeyColumn + Gap,
              CutEnd(DisplayCells(line.What), width - KeyColumn - Gap), attr);
    }
  }
}

} // namespace

void KeyBox::Draw(const emu::Pc &pc, Overlay &out) const {
  if (!open_) return;
  std::vector<const Section *> all;
  for (const Section &s : Sections())
    all.push_back(&s);
  // One column when the screen is tall enough, else the tree's keys
  // beside the rest. The frame, a blank row, the footer: four rows more.
  const int usable = LastUsableRow(pc) + 1;
  std::vector<std::vector<const Section *>> columns{all};
  // On 25 rows, 28 + 4 do not fit: the tree's 15 stand beside the others' 8 + 1 + 3 = 12.
  if (Height(all) + 4 > usable)
    columns = {{all.front()}, {all.begin() + 1, all.end()}};
  int rows = 0;
  for (const auto &c : columns)
    rows = std::max(rows, Height(c));
  int count = static_cast<int>(columns.size());
  // The 6 is the frame, a blank inside each edge and a free column on each side. On 80 columns two
  // get (80 - 6 - 3) / 2 = 35 each, just what they need.
  int width =
      std::min(Width(), (pc.Columns() - 6 - ColumnGap * (count - 1)) / count);
  int inside = count * width + ColumnGap * (count - 1) + 2;
  int left = (pc.Columns() - inside - 2) / 2;
  int top = std::max(0, (usable - rows - 4) / 2);
  // With 15 rows on 25, top is 3 and bottom 21: text on 4 to 18, the footer on 20.
  int bottom = std::min(top + rows + 3, usable - 1);
  KeyHelpPlace help = FindKeyHelp(pc);
  DrawBox(out, left, top, left + inside + 1, bottom, help.Attr);
  out.Put(top, left + 2, DisplayCells(" Keys "), help.Attr);
  for (int c = 0; c < count; ++c)
    DrawColumn(out, columns[static_cast<std::size_t>(c)],
               left + 2 + c * (width + ColumnGap), top + 1, width, help.Attr);
  std::string footer = "Any key closes this box";
  out.Put(bottom - 1, left + 2, CutEnd(DisplayCells(footer), inside - 2),
          help.Attr);
}

void AddKeyHelp(const emu::Pc &pc, Overlay &out) {
  KeyHelpPlace help = FindKeyHelp(pc);
  if (!help.Shown || help.Row + 1 > LastUsableRow(pc)) return;
  // On the frame's lower edge, to the right, leaving the program's text
  // as it is.
  DisplayText label = DisplayCells(" /=Search  ?=Keys ");
  int width = help.Right - help.Left + 1;
  // The label's 18 columns need a frame of 22, which leaves two columns of its edge at each end.
  if (Columns(label) + 4 > width) return;
  out.Put(help.Row + 1, help.Right - 1 - Columns(label), label, help.Attr);
}

} // namespace host
