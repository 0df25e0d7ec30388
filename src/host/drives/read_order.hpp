// The order in which the readers take a host drive's folders: the order
// the program walks them in (each folder, then the folders inside it in
// DOS order, each with all that lies below it, before the next), so the
// readers stay just ahead of the walk and the program never waits for a
// folder that a reader left for later.
//
// The folders still to be read are kept as frames, one per folder whose
// folders inside are waiting, the walk's next one on top. A folder taken
// leaves a place-holder frame just above the frame it came from: the
// folders inside it go there once it is read, ahead of its later siblings
// and below the folders found in those taken before it (earlier in the
// walk), whichever reader finishes first. Not thread-safe: the readers
// hold their lock around every call.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace host {

class ReadOrder {
public:
  using Ticket = uint64_t; // a folder taken; 0: none (added from outside)
  static constexpr Ticket NoTicket = 0;

  // The folders inside the one taken as from, in DOS order; with NoTicket
  // they go on top, next to be taken (a folder the program wants now).
  void Add(Ticket from, const uint32_t *items, std::size_t count);
  // The next folder in the walk's order: false when none is left.
  bool Take(uint32_t &item, Ticket &ticket);
  // The folder taken as ticket is read: what it did not add is dropped.
  void Done(Ticket ticket);
  bool Empty() const;

private:
  struct Frame {
    std::vector<uint32_t> Items; // in reverse: the next one last
    Ticket Waiting = NoTicket;   // a place-holder until that one is read
  };
  std::size_t Find(Ticket ticket) const;

  std::vector<Frame> frames_; // the bottom first
  Ticket nextTicket_ = 1;
};

} // namespace host
