// Text from the host (folder names: any bytes) as terminal cells: each
// cell one character and its combining marks, one or two columns wide.
// Bytes that are not UTF-8, control characters and the characters that
// reorder text (bidirectional overrides) become U+FFFD, so a name can
// neither send the terminal a sequence nor move the text around it; so
// does, as one cell, a cluster that terminals may draw at another width
// than wcwidth counts (emoji joined by zero-width joiners, skin tones,
// flags), so a row never ends elsewhere than ncurses thinks.
#pragma once

#include <string>
#include <vector>

namespace host {

struct DisplayCell {
  std::wstring Text; // a character, then at most a few combining marks
  int Width = 1;     // columns: 1 or 2
  bool operator==(const DisplayCell &) const = default;
};

using DisplayText = std::vector<DisplayCell>;

// The cells of a UTF-8 text (valid or not). Needs a UTF-8 locale for the
// widths (wcwidth).
DisplayText DisplayCells(const std::string &utf8);

// The columns the cells take.
int Columns(const DisplayText &text);

// Cut to at most width columns with "…" at the end; unchanged when it fits.
DisplayText CutEnd(const DisplayText &text, int width);

// Cut to at most width columns with "…" in the middle, the end (a path's
// own folder) getting the larger half; unchanged when it fits.
DisplayText CutMiddle(const DisplayText &text, int width);

} // namespace host
