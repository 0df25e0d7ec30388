/*
 * Keeps the list on show as an array of nodes in list order and one string of their folded names,
 * looked up by place. Both grow in steps that can stop and go on: next_ is the node to take next,
 * and the size of starts_ tells which name is due. A new list head, or NewList, starts it all
 * again.
 */
#include "host/run/name_index.hpp"

#include "host/drives/name_folding.hpp"
#include "machine/emulated/pc/cp437.hpp"

namespace host {
namespace {

// Nodes or names taken between two looks at the clock.
constexpr std::size_t Batch = 256;

// The node's 8.3 name, its code page 437 letters as Unicode.
std::string DosName(NodeRef node) {
  BoundedString<12> name = Name(node);
  std::string utf8;
  for (uint8_t i = 0; i < name.Length(); ++i)
    utf8 += emu::Cp437ToUtf8(static_cast<uint8_t>(name[i]));
  return utf8;
}

} // namespace

void NameIndex::UseNames(std::function<std::string(NodeRef)> nameOf) {
  nameOf_ = std::move(nameOf);
  NewList();
}

void NameIndex::NewList() {
  // Without head_, the next Current() starts afresh even when the new list has the same head.
  head_ = next_ = NoNode;
  nodes_.clear();
  names_.clear();
  starts_.clear();
}

// Whether the index is of the list on show; a new list starts it again.
bool NameIndex::Current() {
  NodeRef head = ListHead();
  if (head == NoNode) return false;
  if (head != head_) {
    NewList();
    head_ = next_ = head;
  }
  return true;
}

void NameIndex::TakeNodes(std::size_t count) {
  for (; count > 0 && next_ != NoNode; --count) {
    nodes_.push_back(next_);
    next_ = Next(next_);
  }
  if (next_ == NoNode) nodes_.shrink_to_fit();
}

void NameIndex::TakeNames(std::size_t count) {
  // Names "AB" and "C" make names_ "ABC" and starts_ 0, 2, 3: one start more than names, the last
  // being where the next name goes.
  std::size_t place = starts_.empty() ? 0 : starts_.size() - 1;
  if (starts_.empty()) starts_.push_back(0);
  for (; count > 0 && place < nodes_.size(); --count, ++place) {
    NodeRef node = nodes_[place];
    names_ += FoldForFind(nameOf_ ? nameOf_(node) : DosName(node));
    starts_.push_back(static_cast<uint32_t>(names_.size()));
  }
  if (starts_.size() == nodes_.size() + 1) {
    names_.shrink_to_fit();
    starts_.shrink_to_fit();
  }
}

bool NameIndex::Whole() const {
  // next_ is NoNode before the start as well as at the end; head_ tells the two apart.
  return head_ != NoNode && next_ == NoNode &&
         starts_.size() == nodes_.size() + 1;
}

bool NameIndex::MakeFor(std::chrono::microseconds budget) {
  if (!Current()) return true;
  auto until = std::chrono::steady_clock::now() + budget;
  // One batch is taken even on a spent budget, so repeated calls reach the end.
  do {
    if (next_ != NoNode)
      TakeNodes(Batch * 16);
    else
      TakeNames(Batch);
  } while (!Whole() && std::chrono::steady_clock::now() < until);
  return Whole();
}

const std::vector<NodeRef> &NameIndex::Nodes() {
  if (Current()) TakeNodes(SIZE_MAX);
  return nodes_;
}

// Const, so it cannot bring the index up to date: a stale or partial list gives null, and OpenAt
// follows the links instead.
const std::vector<NodeRef> *NameIndex::NodesIfMade() const {
  bool made = head_ != NoNode && head_ == ListHead() && next_ == NoNode;
  return made ? &nodes_ : nullptr;
}

void NameIndex::MakeWhole() {
  if (Current()) TakeNames(Nodes().size());
}

// Needs MakeWhole first and a place below the number of nodes; the view lasts until the index
// changes.
std::string_view NameIndex::NameAt(uint32_t place) const {
  return std::string_view(names_).substr(starts_[place],
                                         starts_[place + 1] - starts_[place]);
}

std::size_t NameIndex::Bytes() const {
  return nodes_.capacity() * sizeof(NodeRef) + names_.capacity() +
         starts_.capacity() * sizeof(uint32_t);
}

} // namespace host
