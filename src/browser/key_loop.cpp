#include "browser/key_loop.hpp"

#include "browser/layout.hpp"
#include "browser/long_move.hpp"
#include "browser/rows.hpp"
#include "platform/console.hpp"
#include "tree/dir_list.hpp"
#include "view/program_view.hpp"

namespace {

// The current node of the running key loop and its place, for
// SelectedNode and SelectedPlace.
Selection Selected = {NoNode, 0};

constexpr uint8_t KeyEnter = 13;
constexpr uint8_t KeyEsc = 27;
constexpr uint8_t ScanUp = 0x48;
constexpr uint8_t ScanDown = 0x50;
constexpr uint8_t ScanHome = 0x47;
constexpr uint8_t ScanF10 = 0x44;
constexpr uint8_t ScanMove = MoveKeyWord >> 8;

// A move straight to a node that the machine's front end asks for.
void TakeMove(Selection &current) {
  MoveTarget move = TakenMove();
  if (move.Node == NoNode) return;
  Selection to = {move.Node, move.Place};
  MoveSelection(current, to);
  current = to;
}

// Acts on the scan code of an extended key; true when it ends the browser
// (F10: the user wants another drive).
bool ExtendedKey(uint8_t scan, Selection &current) {
  switch (scan) {
  case ScanUp:
    if (Prev(current.Node) != NoNode) {
      current = {Prev(current.Node), current.Place - 1};
      ShowPage(current.Node, -1);
    }
    return false;
  case ScanDown:
    if (Next(current.Node) != NoNode) {
      current = {Next(current.Node), current.Place + 1};
      ShowPage(current.Node, 1);
    }
    return false;
  case ScanHome:
    current = {TreeHead, 0};
    ShowPage(TreeHead, 0);
    return false;
  case ScanMove:
    TakeMove(current);
    return false;
  case ScanF10:
    return true;
  default:
    return false;
  }
}

} // namespace

NodeRef SelectedNode() {
  return Selected.Node;
}

uint32_t SelectedPlace() {
  return Selected.Place;
}

Choice BrowseTree() {
  uint8_t screenRight = static_cast<uint8_t>(WindowMaxX + 1);
  uint8_t screenBottom = static_cast<uint8_t>(WindowMaxY + 1);
  OpenBrowser();
  ShowPage(TreeHead, 0);
  Selection current = {TreeHead, 0};
  Choice choice = {Outcome::Left, NoNode};
  bool done = false;
  while (!done) {
    Selected = current;
    uint8_t key = ReadKey();
    if (key == KeyEsc) {
      done = true;
    } else if (key == KeyEnter) {
      choice = {Outcome::Picked, current.Node};
      done = true;
    } else if (key == 0 && ExtendedKey(ReadKey(), current)) {
      choice = {Outcome::WantsDrive, NoNode};
      done = true;
    }
  }
  Selected = {NoNode, 0};
  SetWindow(1, 1, screenRight, screenBottom);
  return choice;
}
