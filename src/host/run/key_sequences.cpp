#include "host/run/key_sequences.hpp"

#include <climits>

#include "host/drives/name_folding.hpp"
#include "machine/emulated/pc/cp437.hpp"
#include "machine/emulated/pc/keys.hpp"
#include "view/program_view.hpp"

namespace host {
namespace {

using emu::key::Down;
using emu::key::End;
using emu::key::Enter;
using emu::key::Home;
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

std::vector<uint16_t> Moves(int steps) {
  return std::vector<uint16_t>(
      static_cast<std::size_t>(steps < 0 ? -steps : steps),
      steps < 0 ? Up : Down);
}

std::string Folded(const std::u32string &typed) {
  std::string utf8;
  for (char32_t c : typed)
    utf8 += emu::EncodeUtf8(c);
  return FoldForFind(utf8);
}

// The node's 8.3 name, its code page 437 letters as Unicode.
std::string DosName(NodeRef node) {
  BoundedString<12> name = Name(node);
  std::string utf8;
  for (uint8_t i = 0; i < name.Length(); ++i)
    utf8 += emu::Cp437ToUtf8(static_cast<uint8_t>(name[i]));
  return utf8;
}

// The keys from the selection to the node steps further on in list order,
// counted round the end: Downs, or Home and Downs when it lies above.
std::vector<uint16_t> ForwardTo(NodeRef from, int steps) {
  int ahead = StepsAvailable(from, steps, true);
  if (ahead == steps) return Moves(steps);
  // Past the tail: the rest is counted from the head.
  int fromHead = steps - ahead - 1;
  std::vector<uint16_t> keys{Home};
  std::vector<uint16_t> downs = Moves(fromHead);
  keys.insert(keys.end(), downs.begin(), downs.end());
  return keys;
}

// Whether the node's full path is dosPath or a folder above it.
bool OnTheWay(NodeRef node, const std::string &dosPath, bool &exact) {
  Text255 path = FullPath(node);
  std::string_view full(path.Text, path.Length());
  exact = full == dosPath;
  if (exact) return true;
  if (dosPath.compare(0, full.size(), full) != 0) return false;
  return full.back() == '\\' || dosPath[full.size()] == '\\';
}

} // namespace

std::vector<uint16_t> KeySequences::OpenAt(const std::string &dosPath,
                                           bool inside) const {
  int steps = 0, best = 0;
  NodeRef found = ListHead();
  for (NodeRef node = ListHead(); node != NoNode; node = Next(node), ++steps) {
    bool exact = false;
    if (!OnTheWay(node, dosPath, exact)) continue;
    // Pre-order: a folder on the way comes after the folders above it.
    if (exact || Level(node) > Level(found)) {
      found = node;
      best = steps;
    }
    if (exact) break;
  }
  NodeRef first = found == NoNode ? NoNode : Next(found);
  if (inside && first != NoNode && Level(first) > Level(found)) ++best;
  return Moves(best);
}

bool KeySequences::Searching(Clock::time_point now) const {
  return !typed_.empty() && now - lastTyped_ <= TypingPause;
}

std::vector<uint16_t> KeySequences::For(const Gesture &gesture,
                                        Clock::time_point now) {
  const NodeRef selected = SelectedNode();
  if (selected == NoNode) {
    // Not in the tree: the key as it is; the mouse has nothing to do.
    if (gesture.What == Gesture::Key) return {gesture.Word};
    return {};
  }
  switch (gesture.What) {
  case Gesture::WheelUp:
    return Moves(-StepsAvailable(selected, WheelStep, false));
  case Gesture::WheelDown:
    return Moves(StepsAvailable(selected, WheelStep, true));
  case Gesture::Click:
  case Gesture::DoubleClick: {
    int row = gesture.Row - PageTop() + 1;
    if (row < 1 || row > PageRows()) return {};
    int offset = row - SelectedRow();
    if (StepsAvailable(selected, offset < 0 ? -offset : offset, offset > 0) !=
        (offset < 0 ? -offset : offset))
      return {}; // below the last folder
    std::vector<uint16_t> keys = Moves(offset);
    if (gesture.What == Gesture::DoubleClick) keys.push_back(Enter);
    return keys;
  }
  case Gesture::Key:
  case Gesture::Text:
    break;
  }
  switch (gesture.Word) {
  case PageDown:
    return Moves(StepsAvailable(selected, PageRows(), true));
  case PageUp:
    return Moves(-StepsAvailable(selected, PageRows(), false));
  case End:
    return Moves(StepsAvailable(selected, INT_MAX, true));
  default:
    break;
  }
  char ch = static_cast<char>(gesture.Word & 0xFF);
  char32_t typed = gesture.Char ? gesture.Char : static_cast<uint8_t>(ch);
  if ((typed > ' ' && typed < 0x7F) || typed >= 0xA0)
    return TypeToFind(typed, now);
  if (gesture.What == Gesture::Text) return {}; // no key of a PC
  return {gesture.Word};
}

void KeySequences::UseNames(std::function<std::string(NodeRef)> nameOf) {
  nameOf_ = std::move(nameOf);
  indexedHead_ = NoNode;
}

void KeySequences::Prepare() {
  NodeRef head = ListHead();
  if (head == indexedHead_ || head == NoNode) return;
  indexedHead_ = head;
  names_.clear();
  for (NodeRef node = head; node != NoNode; node = Next(node)) {
    if (node >= placeOf_.size()) placeOf_.resize(node + 1u + node / 2u);
    placeOf_[node] = static_cast<uint32_t>(names_.size());
    names_.push_back(FoldForFind(nameOf_ ? nameOf_(node) : DosName(node)));
  }
}

// The first node after start (or start itself when withStart), round the
// end of the list to its head, whose folded name starts with prefix: its
// distance from start in list order, the step round the end counting as
// one; -1 when there is none but start.
int KeySequences::FindFrom(NodeRef start, const std::string &prefix,
                           bool withStart) {
  Prepare();
  auto startsWith = [&](uint32_t place) {
    return names_[place].compare(0, prefix.size(), prefix) == 0;
  };
  const uint32_t from = placeOf_[start];
  const uint32_t count = static_cast<uint32_t>(names_.size());
  if (withStart && startsWith(from)) return 0;
  for (uint32_t place = from + 1; place < count; ++place)
    if (startsWith(place)) return static_cast<int>(place - from);
  // Round the end: the head is one step after the last.
  for (uint32_t place = 0; place < from; ++place)
    if (startsWith(place)) return static_cast<int>(count - from + place);
  return -1;
}

std::vector<uint16_t> KeySequences::TypeToFind(char32_t typed,
                                               Clock::time_point now) {
  const NodeRef selected = SelectedNode();
  const bool goingOn = Searching(now);
  lastTyped_ = now;
  typed_ = goingOn ? typed_ + typed : std::u32string(1, typed);
  // A longer prefix may still fit the folder already reached; the same
  // letter again goes on to the next folder with that letter.
  int steps = goingOn ? FindFrom(selected, Folded(typed_), true) : -1;
  if (steps < 0) {
    bool sameLetter = typed_.find_first_not_of(typed_[0]) == std::string::npos;
    if (!goingOn || sameLetter)
      steps = FindFrom(selected, Folded(typed_.substr(0, 1)), false);
    if (goingOn && sameLetter) typed_.resize(1);
  }
  if (steps <= 0) return {};
  return ForwardTo(selected, steps);
}

} // namespace host
