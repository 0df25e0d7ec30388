// What the terminal shows in place of some of the PC's cells: what the
// front end adds to the PC screen (the folders' real names, the drive
// list), drawn in the terminal only; the PC's video memory is untouched.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "host/terminal/display_cells.hpp"

namespace host {

class Overlay {
public:
  struct Cell {
    std::wstring Text; // empty: the right half of the wide character before
    uint8_t Attr = 0;  // a PC attribute, drawn as the PC's are
    bool operator==(const Cell &) const = default;
  };

  void Clear() { cells_.clear(); }
  bool Empty() const { return cells_.empty(); }

  // text from (row, column) of the PC screen (0-based) in attr.
  void Put(int row, int column, const DisplayText &text, uint8_t attr) {
    for (const DisplayCell &cell : text) {
      cells_[{row, column}] = Cell{cell.Text, attr};
      if (cell.Width == 2) cells_[{row, column + 1}] = Cell{L"", attr};
      column += cell.Width;
    }
  }
  void Put(int row, int column, wchar_t c, uint8_t attr) {
    cells_[{row, column}] = Cell{std::wstring(1, c), attr};
  }

  const Cell *At(int row, int column) const {
    auto it = cells_.find({row, column});
    return it == cells_.end() ? nullptr : &it->second;
  }

private:
  std::map<std::pair<int, int>, Cell> cells_;
};

} // namespace host
