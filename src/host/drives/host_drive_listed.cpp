// What the drive has listed so far, for a search over every folder.
#include <mutex>

#include "host/drives/host_drive.hpp"
#include "host/drives/host_drive_store.hpp"

namespace host {
using namespace drive_store;

bool HostDrive::ListedNow(uint32_t index, ListedCursor &cursor,
                          const ListedVisit &visit) {
  Listing &l = At(index);
  uint8_t &seen = cursor.Seen[index];
  // Its fields are the reader's until it is read (a hidden folder's never
  // is, and waits for good).
  if (l.State.load(std::memory_order_acquire) != Complete) return false;
  if (l.Parent != NoListing && cursor.Seen[l.Parent] != 1) {
    seen = cursor.Seen[l.Parent] == 2 ? 2 : 0; // hidden, or not given yet
    return seen == 2;
  }
  if (l.Parent != NoListing &&
      (At(l.Parent).Entries[l.Slot].Attr & 0x02)) { // a hidden folder's
    seen = 2;
    return true;
  }
  const ListedListing where{index, l.Parent, l.Slot, l.Count};
  for (uint32_t i = 0; i < l.Count; ++i) {
    const Entry &e = l.Entries[i];
    if (!(e.Attr & 0x02)) visit(where, ListedFolder{l.NameOf(e), e.Dos, i, 0});
  }
  std::lock_guard<std::mutex> hold(leftOutLock_);
  auto found = leftOutNames_.find(index);
  if (found != leftOutNames_.end()) {
    const std::string &names = found->second;
    for (std::size_t at = 0; at + 2 < names.size();) {
      uint32_t depth =
          static_cast<uint8_t>(names[at]) |
          static_cast<uint32_t>(static_cast<uint8_t>(names[at + 1])) << 8;
      std::string_view name(names.c_str() + at + 2);
      visit(where, ListedFolder{name, nullptr, NoContents, depth});
      at += 2 + name.size() + 1;
    }
  }
  seen = 1;
  return true;
}

bool HostDrive::Listed(ListedCursor &cursor, const ListedVisit &visit,
                       uint32_t most) {
  uint32_t size = store_->Size();
  cursor.Seen.resize(size, 0);
  uint32_t given = 0;
  std::vector<uint32_t> waiting;
  std::size_t i = 0;
  for (; i < cursor.Waiting.size() && given < most; ++i) {
    uint32_t index = cursor.Waiting[i];
    if (ListedNow(index, cursor, visit))
      ++given;
    else
      waiting.push_back(index);
  }
  // Those not looked at this time stay, in order, before the new ones.
  waiting.insert(waiting.end(), cursor.Waiting.begin() + static_cast<long>(i),
                 cursor.Waiting.end());
  for (; cursor.Next < size && given < most; ++cursor.Next) {
    if (ListedNow(cursor.Next, cursor, visit))
      ++given;
    else
      waiting.push_back(cursor.Next);
  }
  cursor.Waiting.swap(waiting);
  return given >= most;
}

} // namespace host
