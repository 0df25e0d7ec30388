/*
 * Keeps the walk as a stack of frames: Take pops a folder from the topmost frame that has one and
 * leaves a place-holder, which Add fills or Done removes, both finding it by ticket.
 */
#include "host/drives/read_order.hpp"

namespace host {

std::size_t ReadOrder::Find(Ticket ticket) const {
  // Place-holders lie near the top: one per folder being read.
  for (std::size_t i = frames_.size(); i-- > 0;)
    if (frames_[i].Waiting == ticket) return i;
  return frames_.size();
}

void ReadOrder::Add(Ticket from, const uint32_t *items, std::size_t count) {
  if (count == 0) return;
  std::size_t at = from == NoTicket ? frames_.size() : Find(from);
  if (at == frames_.size()) frames_.emplace_back();
  Frame &frame = frames_[at];
  // No longer a place-holder, so a later Done for this ticket finds nothing and these items stay.
  frame.Waiting = NoTicket;
  frame.Items.insert(frame.Items.end(), items, items + count);
  // Reversed, so the first in DOS order is taken first.
  for (std::size_t i = frame.Items.size() - count, j = frame.Items.size() - 1;
       i < j; ++i, --j)
    std::swap(frame.Items[i], frame.Items[j]);
}

bool ReadOrder::Take(uint32_t &item, Ticket &ticket) {
  for (std::size_t i = frames_.size(); i-- > 0;) {
    Frame &frame = frames_[i];
    if (frame.Waiting != NoTicket) continue;
    if (frame.Items.empty()) {
      frames_.erase(frames_.begin() + static_cast<std::ptrdiff_t>(i));
      continue;
    }
    item = frame.Items.back();
    frame.Items.pop_back();
    ticket = nextTicket_++;
    Frame holder;
    holder.Waiting = ticket;
    // With 1, 2 and 3 waiting, taking 1 and then 2 leaves 3 at the bottom, the holder of 2 above
    // it and that of 1 on top, so what 1 adds is taken first.
    frames_.insert(frames_.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                   std::move(holder));
    return true;
  }
  return false;
}

void ReadOrder::Done(Ticket ticket) {
  std::size_t at = Find(ticket);
  if (at < frames_.size())
    frames_.erase(frames_.begin() + static_cast<std::ptrdiff_t>(at));
}

// True also while place-holders remain, so folders may still be added after it.
bool ReadOrder::Empty() const {
  for (const Frame &frame : frames_)
    if (frame.Waiting == NoTicket && !frame.Items.empty()) return false;
  return true;
}

} // namespace host
