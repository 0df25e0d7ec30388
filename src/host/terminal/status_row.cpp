/*
 * Holds the path, note and hint, and lays them out as one row of a given width. The setters raise
 * a generation number that tells the drawing side when its copy is stale; Text builds the row anew
 * on each call.
 */
#include "host/terminal/status_row.hpp"

#include "host/terminal/display_cells.hpp"

namespace host {
namespace {

// A negative count is taken as 0, since the cast to size_t would make it huge.
DisplayText Blanks(int columns) {
  return DisplayText(static_cast<std::size_t>(columns > 0 ? columns : 0),
                     DisplayCell{L" ", 1});
}

std::wstring Joined(std::initializer_list<DisplayText> parts) {
  std::wstring out;
  for (const DisplayText &part : parts)
    for (const DisplayCell &cell : part)
      out += cell.Text;
  return out;
}

} // namespace

void StatusRow::SetPath(const std::string &path) {
  if (path == path_) return;
  path_ = path;
  ++generation_;
}

void StatusRow::SetNote(const std::string &note) {
  if (note == note_) return;
  note_ = note;
  ++generation_;
}

void StatusRow::SetHint(const std::string &hint) {
  if (hint == hint_) return;
  hint_ = hint;
  ++generation_;
}

std::wstring StatusRow::Text(int width) const {
  if (width <= 0) return {};
  DisplayText note = CutMiddle(DisplayCells(note_), width);
  if (note.empty() && !hint_.empty()) {
    DisplayText path = DisplayCells(path_), hint = DisplayCells(hint_);
    // Nothing is cut here: if path and hint leave fewer than two columns, the hint is dropped and
    // the path laid out alone.
    int gap = width - Columns(path) - Columns(hint);
    if (gap >= 2) // two blanks at least, so the hint reads apart
      return Joined({path, Blanks(gap), hint});
  }
  // With width 40 and a 10-column note, the path may take 29.
  int noteColumns = Columns(note);
  // One blank at least between the path and the note.
  int pathWidth = noteColumns > 0 ? width - noteColumns - 1 : width;
  DisplayText path =
      pathWidth > 0 ? CutMiddle(DisplayCells(path_), pathWidth) : DisplayText{};
  return Joined({path, Blanks(width - Columns(path) - noteColumns), note});
}

} // namespace host
