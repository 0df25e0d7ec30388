#include "host/run/key_sequences.hpp"

#include <algorithm>
#include <climits>
#include <string_view>

#include "host/drives/name_folding.hpp"
#include "machine/emulated/pc/cp437.hpp"
#include "machine/emulated/pc/keys.hpp"
#include "view/program_view.hpp"

namespace host {
namespace {

using emu::key::Down;
using emu::key::End;
using emu::key::Enter;
using emu::key::Up;
constexpr uint16_t PageUp = emu::key::PgUp, PageDown = emu::key::PgDn;
constexpr int WheelStep = 3;
constexpr auto TypingPause = std::chrono::seconds(1);

// Moves of up to count steps from node, as far as the list goes.
int StepsAvailable(NodeRef node, int count, bool forward) {
  int steps = 0;
  while (steps < count) {
    node = forward ? Next(node) : Prev(node);
    if (node == NoNode) break;
    ++steps;
  }
  return steps;
}

// From the highlighted folder at place from to node at place to: nothing,
// a Down or an Up, or a move straight to it.
ProgramKeys MoveTo(uint32_t from, NodeRef node, uint32_t to) {
  if (to == from || node == NoNode) return {};
  if (to == from + 1) return {{Down}};
  if (to + 1 == from) return {{Up}};
  return {{MoveKeyWord, {node, to}}};
}

// From the highlighted folder steps on (back when negative), which the
// list has.
ProgramKeys MoveBy(int steps) {
  NodeRef node = SelectedNode();
  for (int i = 0; i < (steps < 0 ? -steps : steps); ++i)
    node = steps < 0 ? Prev(node) : Next(node);
  return MoveTo(SelectedPlace(), node,
                static_cast<uint32_t>(SelectedPlace() + steps));
}

std::string Folded(const std::u32string &typed) {
  std::string utf8;
  for (char32_t c : typed)
    utf8 += emu::EncodeUtf8(c);
  return FoldForFind(utf8);
}

// The components of a DOS path below its root: "C:\A\B" -> {A, B}.
std::vector<std::string_view> Components(std::string_view dosPath) {
  std::vector<std::string_view> parts;
  for (std::size_t at = 3; at < dosPath.size();) {
    std::size_t end = std::min(dosPath.find('\\', at), dosPath.size());
    if (end > at) parts.push_back(dosPath.substr(at, end - at));
    at = end + 1;
  }
  return parts;
}

} // namespace

ProgramKeys AsProgramKeys(const std::vector<uint16_t> &words) {
  ProgramKeys keys;
  for (uint16_t word : words)
    keys.push_back({word});
  return keys;
}

ProgramKeys KeySequences::OpenAt(const std::string &dosPath,
                                 bool inside) const {
  // In list order a folder's folders follow it, each with its own, before
  // its next sibling: the way down is found level by level, and it ends
  // where the list leaves the last folder found.
  const std::vector<std::string_view> way = Components(dosPath);
  Text255 root = ListHead() == NoNode ? Text255{} : FullPath(ListHead());
  if (dosPath.compare(0, root.Length(), root.Text, root.Length()) != 0)
    return {};
  NodeRef found = ListHead();
  uint32_t place = 0, foundPlace = 0;
  std::size_t matched = 0;
  // The list in order from the index when it has it: no link read a node.
  const std::vector<NodeRef> *nodes = index_.NodesIfMade();
  auto after = [&](NodeRef node) {
    return !nodes                      ? Next(node)
           : place + 1 < nodes->size() ? (*nodes)[place + 1]
                                       : NoNode;
  };
  for (NodeRef node = found; node != NoNode && matched < way.size();
       node = after(node), ++place) {
    if (node == ListHead()) continue;
    unsigned level = Level(node);
    if (level <= matched + 1) break; // past the last folder found
    if (level != matched + 2) continue;
    BoundedString<12> name = Name(node);
    if (std::string_view(name.Text, name.Length()) != way[matched]) continue;
    ++matched;
    found = node;
    foundPlace = place;
  }
  NodeRef first = Next(found);
  if (inside && first != NoNode && Level(first) > Level(found)) {
    found = first;
    ++foundPlace;
  }
  return MoveTo(SelectedPlace(), found, foundPlace);
}

bool KeySequences::Searching(Clock::time_point now) const {
  return !typed_.empty() && now - lastTyped_ <= TypingPause;
}

ProgramKeys KeySequences::For(const Gesture &gesture, Clock::time_point now) {
  const NodeRef selected = SelectedNode();
  if (selected == NoNode) {
    // Not in the tree: the key as it is; the mouse has nothing to do.
    if (gesture.What == Gesture::Key) return {{gesture.Word}};
    return {};
  }
  switch (gesture.What) {
  case Gesture::WheelUp:
    return MoveBy(-StepsAvailable(selected, WheelStep, false));
  case Gesture::WheelDown:
    return MoveBy(StepsAvailable(selected, WheelStep, true));
  case Gesture::Click:
  case Gesture::DoubleClick: {
    int row = gesture.Row - PageTop() + 1;
    if (row < 1 || row > PageRows()) return {};
    int offset = row - SelectedRow();
    if (StepsAvailable(selected, offset < 0 ? -offset : offset, offset > 0) !=
        (offset < 0 ? -offset : offset))
      return {}; // below the last folder
    ProgramKeys keys = MoveBy(offset);
    if (gesture.What == Gesture::DoubleClick) keys.push_back({Enter});
    return keys;
  }
  case Gesture::Key:
  case Gesture::Text:
    break;
  }
  switch (gesture.Word) {
  case PageDown:
    return MoveBy(StepsAvailable(selected, PageRows(), true));
  case PageUp:
    return MoveBy(-StepsAvailable(selected, PageRows(), false));
  case End: {
    const std::vector<NodeRef> &nodes = index_.Nodes();
    if (nodes.empty()) return {};
    return MoveTo(SelectedPlace(), nodes.back(),
                  static_cast<uint32_t>(nodes.size() - 1));
  }
  default:
    break;
  }
  char ch = static_cast<char>(gesture.Word & 0xFF);
  char32_t typed = gesture.Char ? gesture.Char : static_cast<uint8_t>(ch);
  if ((typed > ' ' && typed < 0x7F) || typed >= 0xA0)
    return TypeToFind(typed, now);
  if (gesture.What == Gesture::Text) return {}; // no key of a PC
  return {{gesture.Word}};
}

void KeySequences::UseNames(std::function<std::string(NodeRef)> nameOf) {
  index_.UseNames(std::move(nameOf));
}

bool KeySequences::Prepare(std::chrono::microseconds budget) {
  return index_.MakeFor(budget);
}

// The first place after from (or from itself when withStart), round the
// end of the list to its head, whose folded name starts with prefix; -1
// when there is none but from.
int64_t KeySequences::FindFrom(uint32_t from, const std::string &prefix,
                               bool withStart) {
  index_.MakeWhole();
  const uint32_t count = static_cast<uint32_t>(index_.Nodes().size());
  if (from >= count) return -1;
  auto startsWith = [&](uint32_t place) {
    return index_.NameAt(place).substr(0, prefix.size()) == prefix;
  };
  if (withStart && startsWith(from)) return from;
  for (uint32_t place = from + 1; place < count; ++place)
    if (startsWith(place)) return place;
  for (uint32_t place = 0; place < from; ++place) // round the end
    if (startsWith(place)) return place;
  return -1;
}

ProgramKeys KeySequences::TypeToFind(char32_t typed, Clock::time_point now) {
  const uint32_t from = SelectedPlace();
  const bool goingOn = Searching(now);
  lastTyped_ = now;
  typed_ = goingOn ? typed_ + typed : std::u32string(1, typed);
  // A longer prefix may still fit the folder already reached; the same
  // letter again goes on to the next folder with that letter.
  int64_t place = goingOn ? FindFrom(from, Folded(typed_), true) : -1;
  if (place < 0) {
    bool sameLetter = typed_.find_first_not_of(typed_[0]) == std::string::npos;
    if (!goingOn || sameLetter)
      place = FindFrom(from, Folded(typed_.substr(0, 1)), false);
    if (goingOn && sameLetter) typed_.resize(1);
  }
  if (place < 0) return {};
  uint32_t to = static_cast<uint32_t>(place);
  return MoveTo(from, index_.Nodes()[to], to);
}

} // namespace host
