// The list on show in list order, and its names folded for typing to find:
// the nodes first (End and the place of a node far down), then the names.
// Made in slices while the program waits for a key, so that no key waits
// for the whole of it; what a key needs and is not made yet is made then.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "view/program_view.hpp"

namespace host {

class NameIndex {
public:
  // The names to fold (UTF-8) for a node; by default its 8.3 name.
  void UseNames(std::function<std::string(NodeRef)> nameOf);
  // A new tree has been read: what was made of the list before is dropped
  // (the new list's handles start again where the old list's did).
  void NewList();

  // Goes on making the index of the list on show for about budget (at
  // least one node); true when it is whole.
  bool MakeFor(std::chrono::microseconds budget);
  bool Whole() const;
  // Makes now what is not made yet.
  void MakeWhole();
  // The nodes in list order (made now if they are not).
  const std::vector<NodeRef> &Nodes();
  // The nodes in list order when all of them are taken already (the index
  // is of the list on show); null otherwise.
  const std::vector<NodeRef> *NodesIfMade() const;
  // The folded name at a place of a whole index.
  std::string_view NameAt(uint32_t place) const;
  // The memory the index holds, in bytes.
  std::size_t Bytes() const;

private:
  bool Current();
  void TakeNodes(std::size_t count);
  void TakeNames(std::size_t count);

  std::function<std::string(NodeRef)> nameOf_;
  NodeRef head_ = NoNode; // of the list indexed
  NodeRef next_ = NoNode; // the next node to take; NoNode once all are
  std::vector<NodeRef> nodes_;
  // The folded names one after another, the place of each one's first
  // byte, and one more for the end of the last.
  std::string names_;
  std::vector<uint32_t> starts_;
};

} // namespace host
