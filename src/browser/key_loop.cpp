#include "browser/key_loop.hpp"

#include "browser/browser_view.hpp"

#include "app/driver.hpp"
#include "browser/layout.hpp"
#include "browser/rows.hpp"
#include "platform/console.hpp"
#include "tree/dir_list.hpp"

namespace {

// The current node of the running key loop, for SelectedNode.
NodeRef Selected = NoNode;

constexpr uint8_t KeyEnter = 13;
constexpr uint8_t KeyEsc = 27;
constexpr uint8_t ScanUp = 0x48;
constexpr uint8_t ScanDown = 0x50;
constexpr uint8_t ScanHome = 0x47;
constexpr uint8_t ScanF10 = 0x44;

// Acts on the scan code of an extended key; true when it ends the browser.
bool ExtendedKey(uint8_t scan, NodeRef &current) {
  switch (scan) {
  case ScanUp:
    if (Prev(current) != NoNode) {
      current = Prev(current);
      ShowPage(current, -1);
    }
    return false;
  case ScanDown:
    if (Next(current) != NoNode) {
      current = Next(current);
      ShowPage(current, 1);
    }
    return false;
  case ScanHome:
    current = TreeHead;
    ShowPage(TreeHead, 0);
    return false;
  case ScanF10:
    DriveRequest = true;
    return true;
  default:
    return false;
  }
}

} // namespace

NodeRef SelectedNode() {
  return Selected;
}

void BrowseTree() {
  uint8_t screenRight = static_cast<uint8_t>(WindowMaxX + 1);
  uint8_t screenBottom = static_cast<uint8_t>(WindowMaxY + 1);
  OpenBrowser();
  ShowPage(TreeHead, 0);
  NodeRef current = TreeHead;
  bool done = false;
  while (!done) {
    Selected = current;
    uint8_t key = ReadKey();
    if (key == KeyEsc || key == KeyEnter) {
      done = true;
      if (key == KeyEnter) TargetDir = FullPath(current);
    } else if (key == 0) {
      done = ExtendedKey(ReadKey(), current);
    }
  }
  Selected = NoNode;
  SetWindow(1, 1, screenRight, screenBottom);
}
