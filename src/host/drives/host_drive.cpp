#include "host/drives/host_drive.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstring>
#include <numeric>

#include "host/drives/descriptor_budget.hpp"
#include "host/drives/host_drive_ignore.hpp"
#include "host/drives/host_drive_read.hpp"
#include "host/drives/host_drive_readers.hpp"
#include "host/drives/host_drive_store.hpp"
#include "host/drives/name_order.hpp"
#include "machine/machine.hpp"

namespace host {
using namespace drive_store;
namespace {

std::atomic<uint64_t> DrivesMade{0};

std::string RealPath(const std::string &path) {
  char buffer[PATH_MAX];
  return realpath(path.c_str(), buffer) ? std::string(buffer) : path;
}

// Whether folder or a folder above it holds ".git": only then can a git
// repository's rules apply (libgit2 decides whether they do).
bool InsideGitWorkTree(const std::string &folder) {
  std::string at = folder;
  for (;;) {
    std::size_t end = at.size();
    at.append(at.size() > 1 ? "/.git" : ".git");
    if (access(at.c_str(), F_OK) == 0) return true;
    at.resize(end);
    if (end <= 1) return false;
    std::size_t slash = at.rfind('/');
    at.resize(slash == 0 ? 1 : slash); // "/a" goes up to "/"
  }
}

// The settings with the user's collation locale where none is given.
HostDriveSettings WithLocale(HostDriveSettings settings) {
  if (!settings.Locale) settings.Locale = CollationLocale();
  return settings;
}

} // namespace

HostDrive::HostDrive(const std::string &folder)
    : HostDrive(folder, Settings{}) {}

HostDrive::HostDrive(const std::string &folder, Settings settings)
    : folder_(RealPath(folder)), settings_(WithLocale(settings)),
      store_(std::make_unique<Store>()), serial_(++DrivesMade) {
  LearnPlace();
  StartListings();
}

// The folder's device and inode, a descriptor to notice it removed, and
// its ancestors up to the host's root.
void HostDrive::LearnPlace() {
  struct stat st {};
  if (stat(folder_.c_str(), &st) == 0) {
    dev_ = st.st_dev;
    ino_ = st.st_ino;
  }
  readyFd_ = open(folder_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  trustTypes_ = readyFd_ >= 0 && TrustsEntryTypes(readyFd_);
  // Walk up to the host's root.
  std::string up = folder_;
  struct stat cur = st;
  while (up != "/") {
    up = up.substr(0, up.rfind('/'));
    if (up.empty()) up.push_back('/');
    struct stat parent {};
    if (stat(up.c_str(), &parent) != 0) break;
    if (parent.st_dev == cur.st_dev && parent.st_ino == cur.st_ino) break;
    above_.emplace_back(parent.st_dev, parent.st_ino);
    cur = parent;
  }
}

// The root's listing, the mount points inside, the rules of the
// repository the folder is in, and the readers.
void HostDrive::StartListings() {
  uint32_t root = store_->Add(1);
  mountPoints_ = host::OtherFileSystemsInside(
      folder_, settings_.Mounts ? *settings_.Mounts : host::ReadMountTable());
  At(root).MountsBelow = !mountPoints_.empty();
  if (settings_.Ignore) {
    rules_ = std::make_unique<IgnoreRules>();
    std::string top;
    int repo = InsideGitWorkTree(folder_)
                   ? rules_->OpenRepository(folder_, true, top)
                   : -1;
    if (repo >= 0 && (top == folder_ ||
                      folder_.compare(0, top.size() + 1, top + "/") == 0)) {
      std::string prefix =
          top == folder_ ? std::string() : folder_.substr(top.size() + 1);
      scopes_.push_back(std::make_unique<Scope>(Scope{repo, root, prefix}));
      At(root).Scope = 0;
    }
  }
  // With Follow the program's own order decides which path to a folder
  // is read, so no reader runs ahead of it.
  int wanted = settings_.Follow ? 0
               : settings_.Readers < 0
                   ? static_cast<int>(FolderReaders::DefaultThreads())
                   : settings_.Readers;
  DescriptorShare share = ShareDescriptors(wanted);
  keptLimit_ = share.KeptOpen;
  if (share.Readers > 0)
    readers_ = std::make_unique<FolderReaders>(
        static_cast<unsigned>(share.Readers), [this](uint32_t index) {
          uint8_t unread = Unread;
          if (At(index).State.compare_exchange_strong(unread, Reading))
            ReadListing(index, true);
        });
  if (settings_.Follow) shown_.emplace(dev_, ino_);
}

HostDrive::~HostDrive() {
  // Joined before anything they read changes, readers_ itself included.
  if (readers_) readers_->Stop();
  uint32_t size = store_->Size();
  for (uint32_t i = 0; i < size; ++i)
    if (int fd = At(i).Fd.load(); fd >= 0) close(fd);
  if (readyFd_ >= 0) close(readyFd_);
}

host::Outcome<std::unique_ptr<HostDrive>>
HostDrive::Open(const std::string &folder, Settings settings) {
  struct stat st {};
  if (stat(folder.c_str(), &st) != 0)
    return host::Fail(folder + ": " + std::strerror(errno));
  if (!S_ISDIR(st.st_mode)) return host::Fail(folder + ": not a directory");
  return std::make_unique<HostDrive>(folder, settings);
}

HostDrive::Listing &HostDrive::At(uint32_t index) {
  return (*store_)[index];
}

bool HostDrive::Ready() {
  // Removed: the folder held open has no links left. Replaced or moved
  // away: its path leads elsewhere, looked at once per wait for a key.
  struct stat st {};
  readyChecked_ = true;
  lastReady_ = false;
  if (readyFd_ < 0 || fstat(readyFd_, &st) != 0 || st.st_nlink == 0)
    return false;
  if (pathCheckedIn_ != Changes()) {
    pathCheckedIn_ = Changes();
    pathSame_ = stat(folder_.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
                st.st_dev == dev_ && st.st_ino == ino_;
  }
  lastReady_ = pathSame_;
  return lastReady_;
}

bool HostDrive::AsLastChecked() {
  return readyChecked_ ? lastReady_ : Ready();
}

std::string HostDrive::PathOf(uint32_t index) {
  std::vector<uint32_t> chain;
  for (uint32_t i = index; At(i).Parent != NoListing; i = At(i).Parent)
    chain.push_back(i);
  std::string path = folder_;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    Listing &l = At(*it);
    Listing &parent = At(l.Parent);
    path = Join(path, parent.NameOf(parent.Entries[l.Slot]));
  }
  return path;
}

std::string HostDrive::RelativePath(uint32_t index, uint32_t top) {
  std::vector<const char *> names;
  for (uint32_t i = index; i != top && At(i).Parent != NoListing;
       i = At(i).Parent) {
    Listing &parent = At(At(i).Parent);
    names.push_back(parent.NameOf(parent.Entries[At(i).Slot]));
  }
  std::string path;
  for (auto it = names.rbegin(); it != names.rend(); ++it) {
    if (!path.empty()) path.push_back('/');
    path.append(*it);
  }
  return path;
}

std::string HostDrive::HostPathOf(uint32_t parent, const Entry &e) {
  return Join(PathOf(parent), At(parent).NameOf(e));
}

bool HostDrive::SkipAsShown(uint32_t index) {
  // With Follow: a folder already read through another path (or above
  // the drive's folder, or on another file system) is not read again.
  Listing &l = At(index);
  if (!settings_.Follow || l.Parent == NoListing) return false;
  const Entry &e = At(l.Parent).Entries[l.Slot];
  dev_t dev = DeviceAt(e.Device);
  if (dev != dev_) return true;
  for (const auto &[d, i] : above_)
    if (d == dev && i == e.Ino) return true;
  return !shown_.emplace(dev, e.Ino).second;
}

// Devices are kept as numbers into a table, the drive's own first: all
// but links to other file systems are on it, and an entry stays small.
uint16_t HostDrive::DeviceNumber(dev_t dev) {
  if (dev == dev_) return 0;
  std::lock_guard<std::mutex> hold(devicesLock_);
  auto it = std::find(devices_.begin(), devices_.end(), dev);
  if (it != devices_.end())
    return static_cast<uint16_t>(it - devices_.begin() + 1);
  if (devices_.size() >= UnknownDevice - 1u) return UnknownDevice;
  devices_.push_back(dev);
  return static_cast<uint16_t>(devices_.size());
}

// The device of an entry; for one past the table's room, one that no
// folder is on (so it is not the same as any).
dev_t HostDrive::DeviceAt(uint16_t number) {
  if (number == 0) return dev_;
  std::lock_guard<std::mutex> hold(devicesLock_);
  return number <= devices_.size() ? devices_[number - 1u]
                                   : static_cast<dev_t>(-1);
}

void HostDrive::Ensure(uint32_t index) {
  Listing &l = At(index);
  // Unread again when a reader left it to the program (see ReadListing).
  for (uint8_t state = l.State.load(std::memory_order_acquire);
       state != Complete; state = l.State.load(std::memory_order_acquire)) {
    if (state == Reading) {
      l.State.wait(state);
    } else if (l.State.compare_exchange_strong(state, Reading)) {
      if (SkipAsShown(index)) {
        if (l.Counted) Release(At(l.Parent));
        l.Searchable = true;
        l.State.store(Complete, std::memory_order_release);
      } else {
        ReadListing(index, false);
      }
    }
  }
  if (!l.Delivered) {
    l.Delivered = true;
    if (readHook_) readHook_();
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
    if (listing == NoListing) return {};
    Ensure(listing);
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
  if (!found.Ok) return DosErrPathNotFound;
  uint32_t index = found.Item ? found.Item->Contents : 0;
  if (index == NoListing) return 0; // listed, not read
  Ensure(index);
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
  if (!found.Ok) return DosErrPathNotFound;
  if (!found.Item) return 0;
  // DOS makes a directory current only when it can be searched.
  Entry &e = *found.Item;
  if (e.Enterable < 0 && e.Contents != NoListing) {
    Ensure(e.Contents); // read anyway next; it knows
    e.Enterable = At(e.Contents).Searchable;
    e.AskedIn = Changes();
  } else if (e.Enterable < 0 || e.AskedIn != Changes()) {
    // Once the user has had time to change things: still the directory
    // that was listed, and one that can be searched.
    std::string host = HostPathOf(found.Parent, e);
    struct stat st {};
    bool same = e.Enterable < 0 ||
                (stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
                 st.st_dev == DeviceAt(e.Device) && st.st_ino == e.Ino);
    e.Enterable =
        same && faccessat(AT_FDCWD, host.c_str(), X_OK, AT_EACCESS) == 0;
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
    Ensure(listing);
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
  Ensure(listing);
  return true;
}

} // namespace host
