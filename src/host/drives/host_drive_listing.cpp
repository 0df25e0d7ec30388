// Reading one folder into its listing, in steps: open it, read it, find
// the ignore rules that hold in it, choose what it shows under which DOS
// names, lay the entries out in one block and hand the folders inside to
// the readers.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>

#include "host/drives/descriptor_budget.hpp"
#include "host/drives/host_drive.hpp"
#include "host/drives/host_drive_ignore.hpp"
#include "host/drives/host_drive_names.hpp"
#include "host/drives/host_drive_read.hpp"
#include "host/drives/host_drive_readers.hpp"
#include "host/drives/host_drive_store.hpp"
#include "host/drives/name_order.hpp"
#include "machine/emulated/pc/node_pool.hpp"
#include "machine/machine.hpp"
#include "view/program_view.hpp"

namespace host {
using namespace drive_store;
namespace {

// The largest .ignore file read.
constexpr std::size_t IgnoreFileLimit = 1 << 20;

} // namespace

// The names of the mount points right inside path.
std::vector<std::string>
HostDrive::MountNamesIn(const std::string &path) const {
  std::vector<std::string> names;
  for (const std::string &point : mountPoints_) {
    std::size_t slash = point.rfind('/');
    if (point.compare(0, slash, path == "/" ? "" : path) == 0 &&
        slash == (path == "/" ? 0 : path.size()))
      names.push_back(point.substr(slash + 1));
  }
  return names;
}

// Whether a mount point lies inside path, at any depth.
bool HostDrive::MountsBelow(const std::string &path) const {
  std::string prefix = path == "/" ? path : path + "/";
  auto it = std::lower_bound(mountPoints_.begin(), mountPoints_.end(), prefix);
  return it != mountPoints_.end() && it->compare(0, prefix.size(), prefix) == 0;
}

void HostDrive::Release(Listing &parent) {
  if (parent.Pending.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
  int fd = parent.Fd.exchange(-1);
  if (fd >= 0) {
    close(fd);
    keptOpen_.fetch_sub(1);
  }
}

// What a listing keeps of a folder's children: which of them it shows,
// under which DOS names, and how much room their entries take.
struct HostDrive::Shown {
  struct KeptChild {
    std::size_t Child; // in Read.Children
    bool Read;         // read when shown, not only listed
  };
  HostFolderRead Read;
  std::vector<std::string> DosNames; // beside Read.Children
  std::vector<KeptChild> Kept;       // in the drive's order (SortShown)
  std::size_t NameBytes = 0;
  uint32_t ToRead = 0;
  std::vector<std::size_t> Cut; // folders too deep for a DOS path
  std::string Path; // the folder's own, when mount points lie inside it
};

// The ignore rules that hold in one folder: its repository's scope (if
// any) and the paths of the folder inside that repository and the drive.
struct HostDrive::RulesHere {
  Scope *InScope = nullptr;
  std::string InRepo;
  std::string InDrive;
};

// The folders inside those too deep for DOS, counted, and their names
// kept for the search; a count left short is a folder not read.
void HostDrive::CountLeftOut(uint32_t index, Listing &l, int fd,
                             const Shown &shown) {
  std::string leftOut;
  bool countShort = false; // a folder inside could not be opened
  for (std::size_t cut : shown.Cut)
    l.LeftOut += 1 + CountFoldersIn(fd, shown.Read.Children[cut].Name, dev_,
                                    settings_.Hidden, leftOut, countShort);
  tooDeep_.fetch_add(l.LeftOut, std::memory_order_relaxed);
  if (countShort) notRead_.fetch_add(1, std::memory_order_relaxed);
  if (!leftOut.empty()) {
    std::lock_guard<std::mutex> hold(leftOutLock_);
    leftOutNames_[index] = std::move(leftOut);
  }
}

void HostDrive::ReadListing(uint32_t index, bool byReader) {
  Listing &l = At(index);
  int fd = -1;
  bool starved = false;
  try { // opened by its path, when no descriptor of its parent is kept
    fd = OpenListing(l);
    starved = fd < 0 && OutOfDescriptors();
    if (starved && byReader) { // read when the program asks for it
      l.State.store(Unread, std::memory_order_release);
      return;
    }
    // Waiting for a descriptor is no file system that does not answer.
    if (starved)
      fd = OpenOnceFree(
          [&] {
            lastDone_.store(
                std::chrono::steady_clock::now().time_since_epoch().count(),
                std::memory_order_relaxed);
            return OpenListing(l);
          },
          waitedInVain_, starved);
  } catch (const std::bad_alloc &) {
    KeepWhatMemoryAllows(l);
    return;
  }
  if (fd >= 0 && !byReader) waitedInVain_ = false;
  reads_.fetch_add(1, std::memory_order_relaxed);
  Shown shown;
  std::vector<uint32_t> ahead;
  uint32_t counted = 0;
  try {
    if (l.MountsBelow) shown.Path = PathOf(index);
    if (fd < 0 || !ReadHostFolder(fd, dev_, shown.Read,
                                  l.MountsBelow ? MountNamesIn(shown.Path)
                                                : std::vector<std::string>(),
                                  trustTypes_)) {
      if (fd >= 0) close(fd);
      if (starved) notRead_.fetch_add(1, std::memory_order_relaxed);
      l.Error = DosErrPathNotFound;
      MarkDone(l);
      return;
    }
    l.Searchable = shown.Read.Searchable;
    RulesHere rules = FindRulesHere(index, l, shown.Read, fd);
    ChooseShown(l, rules, shown);
    CountLeftOut(index, l, fd, shown);
    counted = LayOut(index, l, shown, ahead);
  } catch (const std::bad_alloc &) {
    close(fd);
    KeepWhatMemoryAllows(l);
    return;
  }
  Schedule(l, fd, counted, ahead);
}

// Memory ran out while the folder was read: the program's next node fails
// too (NoteMemoryRanOut), so it shows its own notice that memory ran out
// rather than a tree without this folder's subfolders. One entry, when
// there is room for it, makes sure the program asks for that node.
void HostDrive::KeepWhatMemoryAllows(Listing &l) {
  emu::NoteMemoryRanOut();
  delete[] reinterpret_cast<char *>(l.Entries);
  l.Count = 0;
  l.Entries = nullptr;
  if (char *block = new (std::nothrow) char[sizeof(Entry) + 2]) {
    l.Entries = new (block) Entry{};
    std::memcpy(l.Entries->Dos, "~", 2);
    l.Entries->Attr = 0x10;
    l.Entries->NameAt = sizeof(Entry);
    std::memcpy(block + sizeof(Entry), "~", 2);
    l.Count = 1;
  }
  MarkDone(l);
}

int HostDrive::OpenListing(Listing &l) {
  if (l.Parent == NoListing) {
    l.Searchable = true; // the drive's root is always current-able
    return open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  }
  Listing &parent = At(l.Parent);
  const Entry &e = parent.Entries[l.Slot];
  const char *name = parent.NameOf(e);
  int flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC | (e.Link ? 0 : O_NOFOLLOW);
  int at = l.Counted ? parent.Fd.load() : -1;
  int fd, error;
  if (at >= 0) {
    fd = openat(at, name, flags);
    error = errno;
    if (fd < 0) l.Searchable = faccessat(at, name, X_OK, AT_EACCESS) == 0;
  } else {
    std::string path = HostPathOf(l.Parent, e);
    fd = open(path.c_str(), flags);
    error = errno;
    if (fd < 0)
      l.Searchable = faccessat(AT_FDCWD, path.c_str(), X_OK, AT_EACCESS) == 0;
  }
  errno = error; // the open's, for OutOfDescriptors
  if (l.Counted) {
    Release(parent);
    l.Counted = false; // opened again by its path, if at all
  }
  return fd;
}

HostDrive::RulesHere HostDrive::FindRulesHere(uint32_t index, Listing &l,
                                              const HostFolderRead &raw,
                                              int fd) {
  RulesHere here;
  if (!rules_) return here;
  if (raw.HasGit && l.Parent != NoListing) {
    std::string top;
    std::string path = PathOf(index);
    int repo = rules_->OpenRepository(path, false, top);
    if (repo >= 0 && top == path) {
      std::lock_guard<std::mutex> hold(scopesLock_);
      scopes_.push_back(std::make_unique<Scope>(Scope{repo, index, {}}));
      l.Scope = static_cast<int>(scopes_.size()) - 1;
    }
  }
  if (raw.HasIgnoreFile || rules_->AnyIgnoreFile())
    here.InDrive = RelativePath(index, NoListing);
  if (raw.HasIgnoreFile)
    rules_->AddIgnoreFile(here.InDrive,
                          ReadSmallFile(fd, ".ignore", IgnoreFileLimit));
  if (l.Scope >= 0) {
    std::lock_guard<std::mutex> hold(scopesLock_);
    here.InScope = scopes_[static_cast<std::size_t>(l.Scope)].get();
  }
  if (Scope *scope = here.InScope)
    here.InRepo = scope->Prefix.empty()
                      ? RelativePath(index, scope->Top)
                      : scope->Prefix + "/" + RelativePath(index, scope->Top);
  return here;
}

// DOS names for all, then what the drive shows of them.
void HostDrive::ChooseShown(const Listing &l, const RulesHere &rules,
                            Shown &shown) {
  std::vector<HostChild> &found = shown.Read.Children;
  std::sort(
      found.begin(), found.end(),
      [](const HostChild &a, const HostChild &b) { return a.Name < b.Name; });
  std::vector<std::string> hostNames;
  hostNames.reserve(found.size());
  for (const HostChild &c : found)
    hostNames.push_back(c.Name);
  shown.DosNames = AssignDosNames(hostNames);
  const std::vector<std::string> &dosNames = shown.DosNames;
  shown.Kept.reserve(found.size());
  bool isRoot = l.Parent == NoListing;
  for (std::size_t i = 0; i < found.size(); ++i) {
    std::size_t length = (isRoot ? 3 : l.DosLength + 1) + dosNames[i].size();
    if (length > PathLimit || dosNames[i].size() > 12) {
      // Counted as left out only where it would be shown: a dot-folder
      // only with --hidden, as inside the folders left out.
      if (found[i].Name[0] == '.' && !settings_.Hidden) continue;
      if (!found[i].Link)
        shown.Cut.push_back(i);
      else
        tooDeep_.fetch_add(1, std::memory_order_relaxed);
      continue;
    }
    const HostChild &c = found[i];
    bool read = !c.Link || settings_.Follow;
    bool dot = c.Name[0] == '.';
    if (read && !c.Link && rules_ && (!dot || settings_.Hidden))
      read = c.Name != ".git" && !IgnoredHere(rules, c.Name);
    shown.Kept.push_back({i, read});
    shown.NameBytes += c.Name.size() + 1;
    shown.ToRead += read;
  }
  SortShown(shown);
}

// The kept entries in the drive's order: by DOS name, or as a file manager
// shows their real names.
void HostDrive::SortShown(Shown &shown) const {
  if (settings_.DosOrder) {
    const std::vector<std::string> &dosNames = shown.DosNames;
    std::sort(shown.Kept.begin(), shown.Kept.end(),
              [&](const Shown::KeptChild &a, const Shown::KeptChild &b) {
                return dosNames[a.Child] < dosNames[b.Child];
              });
    return;
  }
  std::vector<std::string> names;
  names.reserve(shown.Kept.size());
  for (const Shown::KeptChild &k : shown.Kept)
    names.push_back(shown.Read.Children[k.Child].Name);
  std::vector<Shown::KeptChild> sorted;
  sorted.reserve(shown.Kept.size());
  for (std::size_t i : CollatedOrder(names, *settings_.Locale))
    sorted.push_back(shown.Kept[i]);
  shown.Kept = std::move(sorted);
}

bool HostDrive::IgnoredHere(const RulesHere &rules, const std::string &name) {
  auto below = [&](const std::string &dir) {
    return dir.empty() ? name : dir + "/" + name;
  };
  Scope *scope = rules.InScope;
  return rules_->Ignored(scope ? scope->Repo : -1,
                         scope ? below(rules.InRepo) : std::string(),
                         below(rules.InDrive));
}

// The entries in one block (entries first, then their host names), and a
// new listing for each folder to be read; those the readers read ahead go
// to ahead. Returns how many of them count on the folder's descriptor.
uint32_t HostDrive::LayOut(uint32_t index, Listing &l, const Shown &shown,
                           std::vector<uint32_t> &ahead) {
  const std::vector<HostChild> &found = shown.Read.Children;
  const uint32_t count = static_cast<uint32_t>(shown.Kept.size());
  std::size_t entryBytes = count * sizeof(Entry);
  std::size_t indexBytes = Indexed(count) ? count * sizeof(uint32_t) : 0;
  std::size_t blockBytes = entryBytes + indexBytes + shown.NameBytes;
  char *block = blockBytes ? new char[blockBytes] : nullptr;
  l.Entries = reinterpret_cast<Entry *>(block);
  l.Count = count;
  uint32_t first = shown.ToRead ? store_->Add(shown.ToRead) : NoListing;
  uint32_t next = first;
  uint32_t nameAt = static_cast<uint32_t>(entryBytes + indexBytes);
  uint32_t counted = 0;
  bool isRoot = l.Parent == NoListing;
  for (uint32_t k = 0; k < shown.Kept.size(); ++k) {
    const HostChild &c = found[shown.Kept[k].Child];
    const std::string &dos = shown.DosNames[shown.Kept[k].Child];
    Entry *e = new (l.Entries + k) Entry{};
    std::memcpy(e->Dos, dos.c_str(), dos.size() + 1);
    bool hidden = c.Name[0] == '.' && !settings_.Hidden;
    e->Attr = hidden ? 0x12 : 0x10;
    e->Link = c.Link;
    e->Device = DeviceNumber(c.Dev);
    e->Ino = c.Ino;
    e->NameAt = nameAt;
    std::memcpy(block + nameAt, c.Name.c_str(), c.Name.size() + 1);
    nameAt += static_cast<uint32_t>(c.Name.size() + 1);
    if (!shown.Kept[k].Read || first == NoListing) continue;
    e->Contents = next;
    Listing &child = At(next);
    child.Parent = index;
    child.Slot = k;
    child.DosLength = static_cast<uint8_t>((isRoot ? 3 : l.DosLength + 1) +
                                           std::strlen(e->Dos));
    child.Scope = l.Scope;
    child.MountsBelow = l.MountsBelow && MountsBelow(Join(shown.Path, c.Name));
    child.Ahead = !hidden && !c.Link;
    child.Counted = child.Ahead;
    counted += child.Counted;
    if (child.Ahead) ahead.push_back(next);
    ++next;
  }
  if (indexBytes) IndexByDos(l);
  return counted;
}

// Keeps the folder's descriptor for the folders inside it (while there is
// room), marks the listing done and hands the new ones to the readers.
void HostDrive::Schedule(Listing &l, int fd, uint32_t counted,
                         const std::vector<uint32_t> &ahead) {
  l.Pending.store(counted);
  if (counted > 0 && keptOpen_.fetch_add(1) < keptLimit_) {
    l.Fd.store(fd);
  } else {
    if (counted > 0) keptOpen_.fetch_sub(1);
    close(fd);
  }
  MarkDone(l);
  // In the drive's order: the readers take them in the order the program
  // walks.
  if (readAhead_ && !ahead.empty()) readers_->Push(ahead.data(), ahead.size());
}

void HostDrive::MarkDone(Listing &l) {
  l.State.store(Complete);
  lastDone_.store(std::chrono::steady_clock::now().time_since_epoch().count(),
                  std::memory_order_relaxed);
  if (programWaits_.load()) {
    std::lock_guard<std::mutex> hold(doneLock_);
    doneSignal_.notify_all();
  }
}

} // namespace host
