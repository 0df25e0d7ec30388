/*
 * Presents a host directory tree as a DOS drive of directories, tying DOS names to host
 * directories by device and inode number. Listings are read from the host when first needed and
 * then reused, linked by parent pointers. Resolve walks a DOS path through them component by
 * component, and List, CanEnter and HostPath work from the place it finds; DosPathOf goes the
 * opposite way, matching host names. Other file systems and links back to an enclosing folder are
 * dropped while reading, so descending the tree cannot go round in circles.
 */
#include "machine/emulated/drives/host_drive.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "machine/emulated/drives/host_drive_names.hpp"
#include "machine/machine.hpp"

namespace emu {
namespace {

std::string Join(const std::string &folder, const std::string &name) {
  std::string path;
  path.reserve(folder.size() + 1 + name.size());
  // The root already ends in the separator, so it is left out: "/" and "usr" give "/usr", not
  // "//usr".
  if (folder != "/") path.append(folder);
  path.append(1, '/').append(name);
  return path;
}

std::string RealPath(const std::string &path) {
  char buffer[PATH_MAX];
  return realpath(path.c_str(), buffer) ? std::string(buffer) : path;
}

} // namespace

HostDrive::HostDrive(const std::string &folder) : folder_(RealPath(folder)) {
  struct stat st {};
  if (stat(folder_.c_str(), &st) == 0) {
    dev_ = st.st_dev;
    ino_ = st.st_ino;
  }
  // Walk up to the host's root.
  std::string up = folder_;
  struct stat cur = st;
  // Records the identity of the folders above the drive for LoopsBack. From "/home/a" the walk
  // visits "/home", then "/", where the empty remainder is turned back into a slash.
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

std::unique_ptr<HostDrive> HostDrive::Open(const std::string &folder,
                                           std::string &error) {
  struct stat st {};
  if (stat(folder.c_str(), &st) != 0) {
    error = folder;
    error.append(": ").append(std::strerror(errno));
    return nullptr;
  }
  if (!S_ISDIR(st.st_mode)) {
    error = folder;
    error.append(": not a directory");
    return nullptr;
  }
  return std::make_unique<HostDrive>(folder);
}

// Comparing device and inode as well as the path makes the drive not ready when another directory
// has taken the folder's place or been mounted over it.
bool HostDrive::Ready() {
  struct stat st {};
  return stat(folder_.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
         st.st_dev == dev_ && st.st_ino == ino_;
}

bool HostDrive::LoopsBack(const Listing &folder, dev_t dev, ino_t ino) const {
  for (const Listing *l = &folder; l; l = l->Parent)
    if (l->Dev == dev && l->Ino == ino) return true;
  for (const auto &[d, i] : above_)
    if (d == dev && i == ino) return true;
  return false;
}

HostDrive::Listing &HostDrive::Read(const std::string &host,
                                    const Listing *parent, dev_t dev,
                                    ino_t ino) {
  if (readHook_) readHook_();
  // Child listings and entries keep pointers to listings and their entries, so a listing must stay
  // at its address while others are added, and its Entries must not be resized or reordered once
  // read.
  Listing &listing = listings_.emplace_back();
  listing.Host = host;
  listing.Parent = parent;
  listing.Dev = dev;
  listing.Ino = ino;
  int fd = open(host.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  DIR *dir = fd < 0 ? nullptr : fdopendir(fd);
  if (!dir) {
    // After a successful fdopendir the descriptor belongs to dir and closedir closes it; here it
    // is still ours. The failed listing stays cached, empty and with its error set.
    if (fd >= 0) close(fd);
    listing.Error = DosErrPathNotFound;
    return listing;
  }
  std::vector<Entry> &found = listing.Entries;
  while (dirent *e = readdir(dir)) {
    const char *name = e->d_name;
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) continue;
    // Some file systems report DT_UNKNOWN, so such names go on to fstatat, which follows links and
    // settles what they are.
    if (e->d_type != DT_DIR && e->d_type != DT_LNK && e->d_type != DT_UNKNOWN)
      continue;
    struct stat st {};
    if (fstatat(dirfd(dir), name, &st, 0) != 0 || !S_ISDIR(st.st_mode))
      continue; // a file, or a link to nothing or to a file
    if (st.st_dev != dev_)
      continue; // another file system: a mount point, or a link onto one
    if (LoopsBack(listing, st.st_dev, st.st_ino))
      continue; // a link back to this folder or above it
    found.push_back(Entry{
        {}, name, uint8_t(name[0] == '.' ? 0x12 : 0x10), st.st_dev, st.st_ino});
  }
  closedir(dir);
  // readdir gives no fixed order; sorting by host name first makes the input to AssignDosNames the
  // same whatever order the names arrived in.
  std::sort(found.begin(), found.end(), [](const Entry &a, const Entry &b) {
    return a.HostName < b.HostName;
  });
  std::vector<std::string> hostNames;
  hostNames.reserve(found.size());
  for (const Entry &e : found)
    hostNames.push_back(e.HostName);
  std::vector<std::string> dosNames = AssignDosNames(hostNames);
  for (std::size_t i = 0; i < found.size(); ++i)
    found[i].DosName = std::move(dosNames[i]);
  // Resolve finds components by binary search, which needs the entries in DOS name order.
  std::sort(found.begin(), found.end(), [](const Entry &a, const Entry &b) {
    return a.DosName < b.DosName;
  });
  return listing;
}

HostDrive::Listing &HostDrive::ContentsOf(const Found &found) {
  if (!found.Item) {
    if (!root_) root_ = &Read(folder_, nullptr, dev_, ino_);
    return *root_;
  }
  Entry &e = *found.Item;
  if (!e.Contents)
    e.Contents =
        &Read(Join(found.Parent->Host, e.HostName), found.Parent, e.Dev, e.Ino);
  return *e.Contents;
}

// An empty path yields Ok with no Item, meaning the drive's root. Otherwise Item is the last
// component's entry and Parent the listing that holds it; the last directory itself is not read.
// An unreadable folder on the way has no entries, so the search fails there.
HostDrive::Found HostDrive::Resolve(const DosPath &dir) {
  Found found{true, nullptr, nullptr};
  for (const std::string &component : dir) {
    Listing &listing = ContentsOf(found);
    auto &entries = listing.Entries;
    auto it = std::lower_bound(
        entries.begin(), entries.end(), component,
        [](const Entry &e, const std::string &n) { return e.DosName < n; });
    if (it == entries.end() || it->DosName != component) return {};
    found = Found{true, &listing, &*it};
  }
  return found;
}

uint16_t HostDrive::List(const DosPath &dir, std::vector<DosEntry> &out) {
  out.clear();
  if (!Ready()) return DosErrNotReady;
  Found found = Resolve(dir);
  if (!found.Ok) return DosErrPathNotFound;
  const Listing &listing = ContentsOf(found);
  if (listing.Error) return listing.Error;
  out.reserve(listing.Entries.size());
  for (const Entry &e : listing.Entries)
    out.push_back(DosEntry{e.DosName, e.Attr, 0});
  return 0;
}

uint16_t HostDrive::CanEnter(const DosPath &dir) {
  if (!Ready()) return DosErrNotReady;
  Found found = Resolve(dir);
  if (!found.Ok) return DosErrPathNotFound;
  if (!found.Item) return 0;
  // DOS makes a directory current only when it can be searched.
  Entry &e = *found.Item;
  // A negative Enterable means not asked yet. The answer holds for one epoch; a later epoch asks
  // again and compares the directory with the identity recorded when it was listed.
  if (e.Enterable < 0 || e.AskedIn != epoch_) {
    // One that can be searched; and, once the user has had time to change
    // things, still the directory that was listed.
    std::string host = Join(found.Parent->Host, e.HostName);
    struct stat st {};
    bool same = e.Enterable < 0 ||
                (stat(host.c_str(), &st) == 0 && S_ISDIR(st.st_mode) &&
                 st.st_dev == e.Dev && st.st_ino == e.Ino);
    // AT_EACCESS tests with the effective user and group, which are the ones that opening a
    // directory goes by.
    e.Enterable =
        same && faccessat(AT_FDCWD, host.c_str(), X_OK, AT_EACCESS) == 0;
    e.AskedIn = epoch_;
  }
  return e.Enterable ? 0 : DosErrPathNotFound;
}

std::string HostDrive::HostPath(const DosPath &dir) {
  Found found = Resolve(dir);
  if (!found.Ok) return {};
  return found.Item ? Join(found.Parent->Host, found.Item->HostName) : folder_;
}

// The match is on the text of hostPath, against the folder's resolved path and the listed host
// names. On failure below the folder, out may hold the components matched so far.
bool HostDrive::DosPathOf(const std::string &hostPath, DosPath &out) {
  out.clear();
  if (hostPath.compare(0, folder_.size(), folder_) != 0) return false;
  std::string rest = hostPath.substr(folder_.size());
  if (!rest.empty() && rest[0] != '/' && folder_ != "/")
    return false; // "/home/ab" is not inside "/home/a"
  Found found{true, nullptr, nullptr};
  for (std::size_t pos = 0; pos < rest.size();) {
    std::size_t end = rest.find('/', pos);
    if (end == std::string::npos) end = rest.size();
    std::string part = rest.substr(pos, end - pos);
    pos = end + 1;
    // Skips the empty parts that leading, doubled or trailing slashes make: "/b/c" splits into "",
    // "b" and "c".
    if (part.empty()) continue;
    Listing &listing = ContentsOf(found);
    auto it = std::find_if(listing.Entries.begin(), listing.Entries.end(),
                           [&](const Entry &e) { return e.HostName == part; });
    if (it == listing.Entries.end()) return false;
    out.push_back(it->DosName);
    found = Found{true, &listing, &*it};
  }
  return true;
}

} // namespace emu
