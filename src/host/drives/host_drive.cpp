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

// path as an absolute path, without asking the file system ("." and ".."
// taken as written).
std::string Absolute(const std::string &path) {
  std::string whole = path;
  if (whole.empty() || whole[0] != '/') {
    char *cwd = getcwd(nullptr, 0); // the kernel's own name: no look
    whole = std::string(cwd ? cwd : "/") + "/" + whole;
    std::free(cwd);
  }
  std::vector<std::string> parts;
  for (std::size_t at = 0; at < whole.size();) {
    std::size_t end = whole.find('/', at);
    if (end == std::string::npos) end = whole.size();
    std::string part = whole.substr(at, end - at);
    at = end + 1;
    if (part.empty() || part == ".") continue;
    if (part == "..") {
      if (!parts.empty()) parts.pop_back();
    } else {
      parts.push_back(part);
    }
  }
  std::string out;
  for (const std::string &part : parts)
    out.append("/").append(part);
  return out.empty() ? "/" : out;
}

} // namespace

HostDrive::HostDrive(const std::string &folder)
    : HostDrive(folder, Settings{}) {}

// What a drive learns of its folder as it starts, on a thread of its own:
// the folder may be on a file system that does not answer.
struct HostDrive::Start {
  bool Ok = false; // the folder is a directory that can be looked at
  int Error = 0;   // why not
  std::string Folder;
  dev_t Dev = 0;
  ino_t Ino = 0;
  int ReadyFd = -1;
  bool TrustTypes = false;
  std::vector<std::pair<dev_t, ino_t>> Above;
  std::unique_ptr<IgnoreRules> Rules;
  int Repo = -1;
  std::string Prefix; // the folder's path inside its repository
  Start() = default;
  Start(const Start &) = delete;
  Start &operator=(const Start &) = delete;
  ~Start() {
    if (ReadyFd >= 0) close(ReadyFd);
  }
};

std::shared_ptr<HostDrive::Start> HostDrive::StartOn(const std::string &folder,
                                                     bool ignore) {
  auto start = std::make_shared<Start>();
  start->Folder = RealPath(folder);
  struct stat st {};
  if (stat(start->Folder.c_str(), &st) != 0) {
    start->Error = errno;
    return start;
  }
  if (!S_ISDIR(st.st_mode)) {
    start->Error = ENOTDIR;
    return start;
  }
  start->Dev = st.st_dev;
  start->Ino = st.st_ino;
  start->ReadyFd =
      open(start->Folder.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
  // Whether the file system's entry types can be taken as they are.
  start->TrustTypes = start->ReadyFd >= 0 && TrustsEntryTypes(start->ReadyFd);
  // Walk up to the host's root.
  std::string up = start->Folder;
  struct stat cur = st;
  while (up != "/") {
    up = up.substr(0, up.rfind('/'));
    if (up.empty()) up.push_back('/');
    struct stat parent {};
    if (stat(up.c_str(), &parent) != 0) break;
    if (parent.st_dev == cur.st_dev && parent.st_ino == cur.st_ino) break;
    start->Above.emplace_back(parent.st_dev, parent.st_ino);
    cur = parent;
  }
  if (ignore) {
    start->Rules = std::make_unique<IgnoreRules>();
    const std::string &f = start->Folder;
    std::string top;
    int repo =
        InsideGitWorkTree(f) ? start->Rules->OpenRepository(f, true, top) : -1;
    if (repo >= 0 &&
        (top == f || f.compare(0, top.size() + 1, top + "/") == 0)) {
      start->Repo = repo;
      start->Prefix = top == f ? std::string() : f.substr(top.size() + 1);
    }
  }
  start->Ok = start->ReadyFd >= 0;
  return start;
}

HostDrive::HostDrive(const std::string &folder, Settings settings)
    : folder_(Absolute(folder)), settings_(WithLocale(settings)),
      store_(std::make_unique<Store>()), serial_(++DrivesMade) {
  StartListings();
}

// The root's listing, the mount points inside, and the readers (at least
// one, which reads what the program asks for).
void HostDrive::StartListings() {
  uint32_t root = store_->Add(1);
  mountPoints_ = host::OtherFileSystemsInside(
      folder_, settings_.Mounts ? *settings_.Mounts : host::ReadMountTable());
  At(root).MountsBelow = !mountPoints_.empty();
  // With Follow the program's own order decides which path to a folder
  // is read, so no reader runs ahead of it.
  int wanted = settings_.Follow ? 0
               : settings_.Readers < 0
                   ? static_cast<int>(FolderReaders::DefaultThreads())
                   : settings_.Readers;
  DescriptorShare share = ShareDescriptors(wanted);
  keptLimit_ = share.KeptOpen;
  readAhead_ = share.Readers > 0;
  // On a slow link each call waits: more readers side by side, as the
  // descriptors allow.
  constexpr int SlowLinkReaders = 32;
  int most = readAhead_ ? ShareDescriptors(SlowLinkReaders).Readers : 1;
  readers_ = std::make_unique<FolderReaders>(
      static_cast<unsigned>(std::max(share.Readers, 1)),
      [this](uint32_t index) {
        Listing &l = At(index);
        uint8_t unread = Unread;
        if (l.State.compare_exchange_strong(unread, Reading))
          ReadListing(index, !l.Asked.load());
      },
      static_cast<unsigned>(std::max(most, 1)));
}

// Takes what the start found, on the program's thread.
void HostDrive::TakeStart(Start &start) {
  if (start.Folder != folder_) {
    folder_ = start.Folder;
    mountPoints_ = host::OtherFileSystemsInside(
        folder_, settings_.Mounts ? *settings_.Mounts : host::ReadMountTable());
    At(0).MountsBelow = !mountPoints_.empty();
  }
  dev_ = start.Dev;
  ino_ = start.Ino;
  readyFd_ = std::exchange(start.ReadyFd, -1);
  trustTypes_ = start.TrustTypes;
  above_ = std::move(start.Above);
  rules_ = std::move(start.Rules);
  if (start.Repo >= 0) {
    scopes_.push_back(
        std::make_unique<Scope>(Scope{start.Repo, 0, start.Prefix}));
    At(0).Scope = 0;
  }
  if (settings_.Follow) shown_.emplace(dev_, ino_);
}

bool HostDrive::Started() {
  if (started_) return true;
  if (starting_ && !starting_->Came())
    return false; // an earlier start still waits for the file system
  if (!starting_)
    starting_ = std::make_unique<Answer<std::shared_ptr<Start>>>(
        [folder = folder_, ignore = settings_.Ignore] {
          return StartOn(folder, ignore);
        });
  if (!starting_->Within()) return false;
  std::shared_ptr<Start> start = std::move(starting_->Value());
  starting_.reset(); // a folder that could not be looked at is tried again
  startError_ = start ? start->Error : 0;
  if (!start || !start->Ok) return false;
  TakeStart(*start);
  started_ = true;
  return true;
}

HostDrive::~HostDrive() {
  // Joined before anything they read changes, readers_ itself included.
  readers_->Stop();
  uint32_t size = store_->Size();
  for (uint32_t i = 0; i < size; ++i)
    if (int fd = At(i).Fd.load(); fd >= 0) close(fd);
  if (readyFd_ >= 0) close(readyFd_);
}

Outcome<std::unique_ptr<HostDrive>> HostDrive::Open(const std::string &folder,
                                                    Settings settings) {
  // Started at once, for its real path; one that does not answer within
  // the bound is a drive that is not ready.
  auto drive = std::make_unique<HostDrive>(folder, settings);
  if (!drive->Started() && drive->startError_ != 0)
    return Fail(folder + ": " +
                (drive->startError_ == ENOTDIR
                     ? std::string("not a directory")
                     : std::strerror(drive->startError_)));
  return drive;
}

bool HostDrive::StopReading(std::chrono::milliseconds bound) {
  return readers_->StopWithin(bound) && (!probe_ || probe_->Came());
}

HostDrive::Listing &HostDrive::At(uint32_t index) {
  return (*store_)[index];
}

bool HostDrive::Ready() {
  // Removed: the folder held open has no links left. Replaced or moved
  // away: its path leads elsewhere, looked at once per wait for a key.
  // Asked on a thread of its own: a drive that does not answer within the
  // bound is not ready, and while that look has not come back it stays so.
  readyChecked_ = true;
  lastReady_ = false;
  if (!Started() || (probe_ && !probe_->Came())) return false;
  bool checkPath = pathCheckedIn_ != Changes();
  pathCheckedIn_ = Changes();
  probe_ = std::make_unique<Answer<int>>(
      [fd = readyFd_, folder = folder_, dev = dev_, ino = ino_, checkPath] {
        struct stat st {};
        if (fd < 0 || fstat(fd, &st) != 0 || st.st_nlink == 0) return 0;
        if (!checkPath) return 2; // as the path was last found
        return stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
                       st.st_dev == dev && st.st_ino == ino
                   ? 1
                   : 0;
      });
  if (!probe_->Within()) return false;
  int answer = probe_->Value();
  if (answer != 2) pathSame_ = answer == 1;
  lastReady_ = answer != 0 && pathSame_;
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

} // namespace host
