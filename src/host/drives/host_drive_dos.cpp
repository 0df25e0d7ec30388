// The host drive's answers to the DOS kernel: a folder found by its DOS
// path (or its host path), its listing read when asked for (by a reader,
// waited for within a bound), listed, entered, its host path.
#include "host/drives/host_drive.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <numeric>
#include <optional>

#include "host/drives/answer_wait.hpp"
#include "host/drives/descriptor_budget.hpp"
#include "host/drives/host_drive_ignore.hpp"
#include "host/drives/host_drive_read.hpp"
#include "host/drives/host_drive_readers.hpp"
#include "host/drives/host_drive_store.hpp"
#include "host/drives/name_order.hpp"
#include "machine/machine.hpp"

namespace host {
using namespace drive_store;

bool HostDrive::Ensure(uint32_t index) {
  Listing &l = At(index);
  if (l.State.load(std::memory_order_acquire) != Complete &&
      !WaitForRead(index)) {
    // Not answered in time: not ready until the next look (Ready).
    readyChecked_ = true;
    lastReady_ = false;
    return false;
  }
  if (!l.Delivered) {
    l.Delivered = true;
    if (readHook_) readHook_();
  }
  return true;
}

// The program's thread never reads a folder itself: a reader does, the
// folder asked for before all others, and the program waits for it while a
// reader of the drive has answered within the bound. False when none has.
bool HostDrive::WaitForRead(uint32_t index) {
  Listing &l = At(index);
  if (!AsLastChecked()) return false;
  auto since = std::chrono::steady_clock::now();
  for (;;) {
    uint8_t state = l.State.load(std::memory_order_acquire);
    if (state == Complete) return true;
    if (state == Unread && !l.Asked.load()) {
      if (SkipAsShown(index) &&
          l.State.compare_exchange_strong(state, Reading)) {
        if (l.Counted) Release(At(l.Parent));
        l.Searchable = true;
        MarkDone(l);
        return true;
      }
      l.Asked.store(true);
      readers_->Push(&index, 1);
      if (readers_->Started() == 0 &&
          l.State.compare_exchange_strong(state, Reading)) {
        ReadListing(index, false); // no thread to be had: read here
        continue;
      }
    }
    {
      std::unique_lock<std::mutex> hold(doneLock_);
      programWaits_.store(true);
      doneSignal_.wait_for(hold, WaitSlice, [&] {
        return l.State.load(std::memory_order_acquire) == Complete;
      });
      programWaits_.store(false);
    }
    if (l.State.load(std::memory_order_acquire) == Complete) continue;
    auto answered = std::chrono::steady_clock::time_point(
        std::chrono::steady_clock::duration(lastDone_.load()));
    if (std::chrono::steady_clock::now() - std::max(since, answered) >
        AnswerBound)
      return false;
    WhileWaiting();
  }
}

uint32_t HostDrive::ContentsFor(uint32_t parent, Entry &e) {
  if (e.Contents != NoListing) return e.Contents;
  // Listed but not read by the rules, yet wanted (the way to the start):
  // read when asked, by its path.
  uint32_t index = store_->Add(1);
  if (index == NoListing) return NoListing;
  Listing &l = At(index);
  l.Parent = parent;
  Listing &p = At(parent);
  l.Slot = static_cast<uint32_t>(&e - p.Entries);
  l.DosLength = static_cast<uint8_t>(
      (p.Parent == NoListing ? 3 : p.DosLength + 1) + std::strlen(e.Dos));
  l.Scope = p.Scope;
  l.MountsBelow = p.MountsBelow && MountsBelow(HostPathOf(parent, e));
  e.Contents = index;
  return index;
}

// Entries in another order than their DOS names' are found by DOS name
// through an index of them in that order, kept after the entries.
bool HostDrive::Indexed(uint32_t count) const {
  return !settings_.DosOrder && count > 1;
}

uint32_t *HostDrive::DosIndex(const Listing &l) const {
  return reinterpret_cast<uint32_t *>(l.Entries + l.Count);
}

void HostDrive::IndexByDos(Listing &l) {
  uint32_t *index = DosIndex(l);
  std::iota(index, index + l.Count, 0u);
  std::sort(index, index + l.Count, [&](uint32_t a, uint32_t b) {
    return std::strcmp(l.Entries[a].Dos, l.Entries[b].Dos) < 0;
  });
}

Entry *HostDrive::FindDos(Listing &l, const std::string &name) {
  auto before = [&](const Entry &e) {
    return std::strcmp(e.Dos, name.c_str()) < 0;
  };
  Entry *begin = l.Entries, *end = l.Entries + l.Count;
  if (!Indexed(l.Count)) {
    Entry *it = std::partition_point(begin, end, before);
    return it != end && name == it->Dos ? it : nullptr;
  }
  const uint32_t *index = DosIndex(l), *last = index + l.Count;
  const uint32_t *at = std::partition_point(
      index, last, [&](uint32_t i) { return before(l.Entries[i]); });
  return at != last && name == l.Entries[*at].Dos ? &l.Entries[*at] : nullptr;
}

HostDrive::Found HostDrive::Resolve(const emu::DosPath &dir) {
  // The program asks about one folder after another along one path: start
  // from what the last path shares with this one.
  std::size_t same = 0;
  while (same < dir.size() && same < lastPath_.size() &&
         emu::SameDosName(dir[same], lastPath_[same]))
    ++same;
  lastPath_.resize(same);
  lastSteps_.resize(same);
  Found found{true, 0, nullptr};
  if (same > 0) found = lastSteps_[same - 1];
  for (std::size_t k = same; k < dir.size(); ++k) {
    uint32_t listing = found.Item ? found.Item->Contents : 0;
    if (listing == NoListing || !Ensure(listing)) return {};
    Listing &l = At(listing);
    const std::string &component = dir[k];
    Entry *it = FindDos(l, component);
    if (!it) return {};
    found = Found{true, listing, it};
    lastPath_.push_back(component);
    lastSteps_.push_back(found);
  }
  return found;
}

uint16_t HostDrive::List(const emu::DosPath &dir,
                         std::vector<emu::DosEntry> &out) {
  out.clear();
  if (!AsLastChecked()) return DosErrNotReady;
  Found found = Resolve(dir);
  if (!found.Ok) return AsLastChecked() ? DosErrPathNotFound : DosErrNotReady;
  uint32_t index = found.Item ? found.Item->Contents : 0;
  if (index == NoListing) return 0; // listed, not read
  if (!Ensure(index)) return DosErrNotReady;
  const Listing &l = At(index);
  if (l.Error) return l.Error;
  out.reserve(l.Count);
  for (uint32_t i = 0; i < l.Count; ++i)
    out.push_back(emu::DosEntry{l.Entries[i].Dos, l.Entries[i].Attr, 0});
  return 0;
}

uint16_t HostDrive::CanEnter(const emu::DosPath &dir) {
  if (!AsLastChecked()) return DosErrNotReady;
  Found found = Resolve(dir);
  if (!found.Ok) return AsLastChecked() ? DosErrPathNotFound : DosErrNotReady;
  if (!found.Item) return 0;
  // DOS makes a directory current only when it can be searched.
  Entry &e = *found.Item;
  if (e.Enterable < 0 && e.Contents != NoListing) {
    if (!Ensure(e.Contents)) return DosErrNotReady; // read anyway next
    e.Enterable = At(e.Contents).Searchable;
    e.AskedIn = Changes();
  } else if (e.Enterable < 0 || e.AskedIn != Changes()) {
    // Once the user has had time to change things: still the directory
    // that was listed, and one that can be searched. Asked on a thread of
    // its own, as the file system may not answer.
    std::optional<bool> enterable = AnswerWithin<bool>(
        [host = HostPathOf(found.Parent, e), dev = DeviceAt(e.Device),
         ino = e.Ino, listed = e.Enterable >= 0] {
          struct stat st {};
          bool same =
              !listed || (stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
                          st.st_dev == dev && st.st_ino == ino);
          return same &&
                 faccessat(AT_FDCWD, host.c_str(), X_OK, AT_EACCESS) == 0;
        });
    if (!enterable) {
      readyChecked_ = true;
      lastReady_ = false;
      return DosErrNotReady;
    }
    e.Enterable = *enterable;
    e.AskedIn = Changes();
  }
  return e.Enterable ? 0 : DosErrPathNotFound;
}

uint64_t HostDrive::LeftOutIn(const emu::DosPath &dir) {
  Found found = Resolve(dir);
  if (!found.Ok) return 0;
  uint32_t index = found.Item ? found.Item->Contents : 0;
  if (index == NoListing || At(index).State.load() != Complete) return 0;
  return At(index).LeftOut;
}

std::string HostDrive::HostPath(const emu::DosPath &dir) {
  Found found = Resolve(dir);
  if (!found.Ok) return {};
  return found.Item ? HostPathOf(found.Parent, *found.Item) : folder_;
}

bool HostDrive::DosPathOf(const std::string &hostPath, emu::DosPath &out) {
  out.clear();
  if (hostPath.compare(0, folder_.size(), folder_) != 0) return false;
  std::string rest = hostPath.substr(folder_.size());
  if (!rest.empty() && rest[0] != '/' && folder_ != "/")
    return false; // "/home/ab" is not inside "/home/a"
  uint32_t listing = 0;
  for (std::size_t pos = 0; pos < rest.size();) {
    std::size_t end = rest.find('/', pos);
    if (end == std::string::npos) end = rest.size();
    std::string part = rest.substr(pos, end - pos);
    pos = end + 1;
    if (part.empty()) continue;
    if (!Ensure(listing)) return false;
    Listing &l = At(listing);
    Entry *it =
        std::find_if(l.Entries, l.Entries + l.Count,
                     [&](const Entry &e) { return part == l.NameOf(e); });
    // A hidden folder is never shown in the tree: the way ends before it.
    if (it == l.Entries + l.Count || (it->Attr & 0x02)) return false;
    out.push_back(it->Dos);
    uint32_t next = ContentsFor(listing, *it);
    if (next == NoListing) return false;
    listing = next;
  }
  return Ensure(listing);
}

} // namespace host
