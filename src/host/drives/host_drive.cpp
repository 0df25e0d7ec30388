#include "host/drives/host_drive.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>
#include <new>
#include <thread>

#include "host/drives/host_drive_ignore.hpp"
#include "host/drives/host_drive_names.hpp"
#include "host/drives/host_drive_read.hpp"
#include "host/drives/host_drive_readers.hpp"
#include "machine/emulated/pc/node_pool.hpp"
#include "machine/machine.hpp"

namespace host {
namespace {

// The longest full path ("C:\A\B") the browser shows.
constexpr std::size_t DosPathLimit = 54;
constexpr uint32_t NoListing = UINT32_MAX;
// Folder descriptors kept open for opening the folders inside them; past
// this, those are opened by their full path. Under a low descriptor limit
// fewer (SpareDescriptors).
constexpr int KeptOpenLimit = 256;
// Descriptors left for the rest of the run: the terminal, terminfo, the
// ignore files, git's own.
constexpr long DescriptorReserve = 8;
// Each reader holds its folder's, at times an ignore file's or git's.
constexpr int DescriptorsPerReader = 3;
// How long the program's thread waits for a descriptor, in milliseconds.
constexpr int DescriptorWaits = 1000;
// The largest .ignore file read.
constexpr std::size_t IgnoreFileLimit = 1 << 20;

enum : uint8_t { Unread, Reading, Complete };

std::atomic<uint64_t> DrivesMade{0};

std::string RealPath(const std::string &path) {
  char buffer[PATH_MAX];
  return realpath(path.c_str(), buffer) ? std::string(buffer) : path;
}

std::string Join(const std::string &folder, std::string_view name) {
  std::string path;
  path.reserve(folder.size() + 1 + name.size());
  if (folder != "/") path.append(folder);
  path.append(1, '/').append(name);
  return path;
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

// The descriptors the process may still open, less the reserve; INT_MAX
// when there is no limit.
int SpareDescriptors() {
  struct rlimit limit {};
  if (getrlimit(RLIMIT_NOFILE, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
    return INT_MAX;
  long spare =
      static_cast<long>(limit.rlim_cur) - OpenDescriptors() - DescriptorReserve;
  return static_cast<int>(std::clamp<long>(spare, 0, INT_MAX));
}

} // namespace

// One folder as the listing of its parent holds it.
struct HostDrive::Entry {
  char Dos[13];
  uint8_t Attr;
  bool Link;
  int8_t Enterable = -1;         // -1 not asked yet, else 0 or 1
  uint32_t AskedIn = 0;          // Changes() when Enterable was found
  uint32_t Contents = NoListing; // none: listed, not read
  uint32_t NameAt = 0;           // the host name, in the listing's block
  uint16_t Device = 0; // DeviceAt: for a link, of the folder it leads to
  ino_t Ino = 0;
};

// One folder's contents, read or still to be read. There is one for every
// folder of the tree, so it is kept small.
struct HostDrive::Listing {
  std::atomic<uint8_t> State{Unread};
  bool Ahead = false;   // the readers read it; else it is read when asked
  bool Counted = false; // counted in the parent's Pending
  bool Searchable = false;
  bool Delivered = false;   // the program has had it (its thread only)
  bool MountsBelow = false; // mount points lie inside it, at some depth
  uint8_t DosLength = 3;    // of its DOS path: "C:\" for the root
  uint16_t Error = 0;       // a DOS error code when it could not be read
  uint32_t LeftOut = 0;     // folders inside, at any depth, too deep for DOS
  int Scope = -1;           // its git repository, if any
  uint32_t Parent = NoListing;
  uint32_t Slot = 0; // its entry in the parent
  // Open while folders inside are still to be read from it.
  std::atomic<int> Fd{-1};
  std::atomic<uint32_t> Pending{0};
  uint32_t Count = 0;
  // Sorted by DOS name, followed by their host names, in one block (none
  // for a folder with nothing in it).
  Entry *Entries = nullptr;

  Listing() = default;
  Listing(const Listing &) = delete;
  Listing &operator=(const Listing &) = delete;
  ~Listing() { delete[] reinterpret_cast<char *>(Entries); }
  const char *NameOf(const Entry &e) const {
    return reinterpret_cast<const char *>(Entries) + e.NameAt;
  }
};

// A git repository's reach: the listing at the top of its work tree on
// this drive, and that folder's path inside the work tree.
struct HostDrive::Scope {
  int Repo;
  uint32_t Top;
  std::string Prefix;
};

// Listings by number, in chunks that never move, so readers can add
// listings while others are looked at.
class HostDrive::Store {
public:
  static constexpr uint32_t ChunkBits = 12;
  static constexpr uint32_t ChunkSize = 1u << ChunkBits;
  static constexpr uint32_t MaxChunks = 1u << 14;

  Store() : chunks_(new std::atomic<Listing *>[MaxChunks]()) {}
  ~Store() {
    for (uint32_t i = 0; i < MaxChunks; ++i)
      delete[] chunks_[i].load();
  }
  Listing &operator[](uint32_t index) {
    return chunks_[index >> ChunkBits].load(
        std::memory_order_acquire)[index & (ChunkSize - 1)];
  }
  // count consecutive new listings; the first one's number, or NoListing
  // when the store is full.
  uint32_t Add(uint32_t count) {
    std::lock_guard<std::mutex> hold(lock_);
    if (count == 0 || size_ + count > MaxChunks * ChunkSize) return NoListing;
    uint32_t first = size_;
    for (uint32_t i = size_ >> ChunkBits; i <= (size_ + count - 1) >> ChunkBits;
         ++i)
      if (!chunks_[i].load()) chunks_[i].store(new Listing[ChunkSize]);
    size_ += count;
    return first;
  }
  uint32_t Size() {
    std::lock_guard<std::mutex> hold(lock_);
    return size_;
  }

private:
  std::mutex lock_;
  std::unique_ptr<std::atomic<Listing *>[]> chunks_;
  uint32_t size_ = 0;
};

HostDrive::HostDrive(const std::string &folder)
    : HostDrive(folder, Settings{}) {}

HostDrive::HostDrive(const std::string &folder, Settings settings)
    : folder_(RealPath(folder)), settings_(settings),
      store_(std::make_unique<Store>()), serial_(++DrivesMade) {
  struct stat st {};
  if (stat(folder_.c_str(), &st) == 0) {
    dev_ = st.st_dev;
    ino_ = st.st_ino;
  }
  readyFd_ = open(folder_.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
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
  int threads = settings_.Follow ? 0
                : settings_.Readers < 0
                    ? static_cast<int>(FolderReaders::DefaultThreads())
                    : settings_.Readers;
  // Under a low descriptor limit, fewer readers and fewer kept open, so
  // every folder can still be opened.
  int spare = SpareDescriptors();
  threads = std::min(threads, spare / (2 * DescriptorsPerReader));
  keptLimit_ = std::clamp((spare - threads * DescriptorsPerReader) / 2, 0,
                          KeptOpenLimit);
  if (threads > 0)
    readers_ = std::make_unique<FolderReaders>(
        static_cast<unsigned>(threads), [this](uint32_t index) {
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
  std::vector<KeptChild> Kept;       // sorted by DOS name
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

void HostDrive::ReadListing(uint32_t index, bool byReader) {
  Listing &l = At(index);
  int fd = OpenListing(l);
  bool starved = fd < 0 && OutOfDescriptors();
  if (starved && byReader) { // the program reads it when it gets there
    l.State.store(Unread, std::memory_order_release);
    l.State.notify_all();
    return;
  }
  if (starved) fd = OpenOnceFree(l, starved);
  if (fd >= 0 && !byReader) waitedInVain_ = false;
  reads_.fetch_add(1, std::memory_order_relaxed);
  Shown shown;
  std::vector<uint32_t> ahead;
  uint32_t counted = 0;
  try {
    if (l.MountsBelow) shown.Path = PathOf(index);
    if (fd < 0 || !ReadHostFolder(fd, dev_, shown.Read,
                                  l.MountsBelow ? MountNamesIn(shown.Path)
                                                : std::vector<std::string>())) {
      if (fd >= 0) close(fd);
      if (starved) notRead_.fetch_add(1, std::memory_order_relaxed);
      l.Error = DosErrPathNotFound;
      MarkDone(l);
      return;
    }
    l.Searchable = shown.Read.Searchable;
    RulesHere rules = FindRulesHere(index, l, shown.Read, fd);
    ChooseShown(l, rules, shown);
    std::string leftOut;
    for (std::size_t cut : shown.Cut)
      l.LeftOut +=
          1 + CountFoldersIn(fd, shown.Read.Children[cut].Name, leftOut);
    tooDeep_.fetch_add(l.LeftOut, std::memory_order_relaxed);
    if (!leftOut.empty()) {
      std::lock_guard<std::mutex> hold(leftOutLock_);
      leftOutNames_[index] = std::move(leftOut);
    }
    counted = LayOut(index, l, shown, ahead);
  } catch (const std::bad_alloc &) {
    close(fd);
    KeepWhatMemoryAllows(l);
    return;
  }
  Schedule(l, fd, counted, ahead);
}

// Every folder inside the folder name of at (not through links, not on
// other file systems, dot-folders only when they are shown), each level
// an open descriptor on the way down. Their names go to names, name's
// own first, each after its depth below at (two bytes) and ending in a
// NUL, unless dot-folders are hidden and name is one.
uint64_t HostDrive::CountFoldersIn(int at, const std::string &name,
                                   std::string &names) {
  constexpr std::size_t DeepestWalk = 512;
  struct Level {
    DIR *Dir;
  };
  std::vector<Level> way;
  auto enter = [&](int parent, const char *child) {
    if (way.size() >= DeepestWalk) return false;
    int fd =
        openat(parent, child, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st {};
    DIR *dir =
        fstat(fd, &st) == 0 && st.st_dev == dev_ ? fdopendir(fd) : nullptr;
    if (!dir) {
      close(fd);
      return false;
    }
    way.push_back({dir});
    return true;
  };
  uint64_t count = 0;
  const bool shown = name[0] != '.' || settings_.Hidden;
  auto record = [&](std::size_t depth, const char *folder) {
    if (!shown) return;
    names.push_back(static_cast<char>(depth & 0xFF));
    names.push_back(static_cast<char>(depth >> 8));
    names.append(folder).push_back('\0');
  };
  record(0, name.c_str());
  if (!enter(at, name.c_str())) return 0;
  while (!way.empty()) {
    DIR *dir = way.back().Dir;
    const dirent *e = readdir(dir);
    if (!e) {
      closedir(dir);
      way.pop_back();
      continue;
    }
    if (e->d_name[0] == '.' && (!settings_.Hidden || !e->d_name[1] ||
                                (e->d_name[1] == '.' && !e->d_name[2])))
      continue;
    if (e->d_type != DT_DIR && e->d_type != DT_UNKNOWN) continue;
    std::size_t depth = way.size();
    if (enter(dirfd(dir), e->d_name)) {
      ++count;
      record(depth, e->d_name);
    }
  }
  return count;
}

bool HostDrive::OutOfDescriptors() {
  return errno == EMFILE || errno == ENFILE;
}

// Descriptors ran out on the program's thread: the readers close theirs as
// they finish a folder, so one is soon free. starved stays set when none
// came; then the next folders do not wait again until one opens.
int HostDrive::OpenOnceFree(Listing &l, bool &starved) {
  for (int i = 0; i < DescriptorWaits && !waitedInVain_; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
    int fd = OpenListing(l);
    if (fd >= 0 || !OutOfDescriptors()) {
      starved = false;
      return fd;
    }
  }
  waitedInVain_ = true;
  return -1;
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
    if (length > DosPathLimit || dosNames[i].size() > 12) {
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
  std::sort(shown.Kept.begin(), shown.Kept.end(),
            [&](const Shown::KeptChild &a, const Shown::KeptChild &b) {
              return dosNames[a.Child] < dosNames[b.Child];
            });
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
  std::size_t entryBytes = shown.Kept.size() * sizeof(Entry);
  std::size_t blockBytes = entryBytes + shown.NameBytes;
  char *block = blockBytes ? new char[blockBytes] : nullptr;
  l.Entries = reinterpret_cast<Entry *>(block);
  l.Count = static_cast<uint32_t>(shown.Kept.size());
  uint32_t first = shown.ToRead ? store_->Add(shown.ToRead) : NoListing;
  uint32_t next = first;
  uint32_t nameAt = static_cast<uint32_t>(entryBytes);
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
  // In DOS order: the readers take them in the order the program walks.
  if (readers_ && !ahead.empty()) readers_->Push(ahead.data(), ahead.size());
}

void HostDrive::MarkDone(Listing &l) {
  l.State.store(Complete, std::memory_order_release);
  l.State.notify_all();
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
    Entry *begin = l.Entries, *end = l.Entries + l.Count;
    Entry *it = std::lower_bound(begin, end, component,
                                 [](const Entry &e, const std::string &n) {
                                   return std::strcmp(e.Dos, n.c_str()) < 0;
                                 });
    if (it == end || component != it->Dos) return {};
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

bool HostDrive::ListedNow(uint32_t index, ListedCursor &cursor,
                          const ListedVisit &visit) {
  Listing &l = At(index);
  uint8_t &seen = cursor.Seen[index];
  if (l.Parent != NoListing && cursor.Seen[l.Parent] != 1) {
    seen = cursor.Seen[l.Parent] == 2 ? 2 : 0; // hidden, or not given yet
    return seen == 2;
  }
  if (l.Parent != NoListing &&
      (At(l.Parent).Entries[l.Slot].Attr & 0x02)) { // a hidden folder's
    seen = 2;
    return true;
  }
  if (l.State.load(std::memory_order_acquire) != Complete) return false;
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

void HostDrive::Listed(ListedCursor &cursor, const ListedVisit &visit) {
  uint32_t size = store_->Size();
  cursor.Seen.resize(size, 0);
  std::vector<uint32_t> waiting;
  for (uint32_t index : cursor.Waiting)
    if (!ListedNow(index, cursor, visit)) waiting.push_back(index);
  for (; cursor.Next < size; ++cursor.Next)
    if (!ListedNow(cursor.Next, cursor, visit)) waiting.push_back(cursor.Next);
  cursor.Waiting.swap(waiting);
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
