#include "host/run/drive_list.hpp"

#include <algorithm>
#include <vector>

#include "host/run/overlay_box.hpp"
#include "machine/emulated/pc/cp437.hpp"
#include "view/program_view.hpp"

namespace host {
namespace {

// The prompt's box stands on the rows around DrivePromptRow (1-based);
// the list goes below it, above the row where a refusal shows (row 24),
// on every screen.
constexpr int PromptRow = DrivePromptRow - 1; // 0-based
constexpr int FirstRow = DrivePromptRow + 2, LastRow = 22;
constexpr int PerColumn = LastRow - FirstRow - 1;
constexpr int Gap = 2, Margin = 4; // 76 columns wide at most on 80

} // namespace

std::string FolderForList(const std::string &folder, const std::string &home) {
  // With home at the root, the root folder itself would show as ~.
  if (home.empty() || home == "/") return folder;
  if (folder == home) return "~";
  // The slash is part of the comparison, so with home /home/me the folder /home/me2 isn't
  // shortened.
  if (folder.compare(0, home.size() + 1, home + "/") != 0) return folder;
  // Appended, not "~" + substr: g++ 12 at -O2 sees a false overlap there.
  std::string shown = "~";
  shown.append(folder, home.size(), std::string::npos);
  return shown;
}

void AddDriveList(emu::Pc &pc, Overlay &out, const std::string &home) {
  if (!DrivePromptShown()) return;
  int prompt = DrivePromptLeft();
  std::vector<DisplayText> entries;
  int longest = 0;
  for (char letter = 'A'; letter <= 'Z'; ++letter) {
    emu::Drive *drive = pc.DriveAt(letter);
    if (!drive) continue;
    std::string folder = drive->HostPath({});
    DisplayText entry = DisplayCells(std::string(1, letter) + ":  " +
                                     FolderForList(folder, home));
    longest = std::max(longest, Columns(entry));
    entries.push_back(std::move(entry));
  }
  if (entries.empty()) return;
  int count = static_cast<int>(entries.size());
  int columns = (count + PerColumn - 1) / PerColumn;
  int rows = (count + columns - 1) / columns;
  const int widest = pc.Columns() - Margin;
  int width = std::min(longest, (widest - 2 - Gap * (columns - 1)) / columns);
  int inside = columns * width + Gap * (columns - 1) + 2;
  int left = (pc.Columns() - inside - 2) / 2;
  uint8_t attr = static_cast<uint8_t>(pc.Cell(prompt, PromptRow) >> 8);
  DrawBox(out, left, FirstRow, left + inside + 1, FirstRow + rows + 1, attr);
  for (int i = 0; i < count; ++i) {
    int column = left + 2 + (i / rows) * (width + Gap);
    out.Put(FirstRow + 1 + i % rows, column, CutMiddle(entries[i], width),
            attr);
  }
}

} // namespace host
