#include "host/drives/host_drive_read.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <linux/openat2.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>

namespace host {
namespace {

constexpr std::size_t BufferSize = 32 * 1024;

bool IsDot(const char *name) {
  return name[0] == '.' &&
         (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
}

std::string_view LastName(const std::string &path) {
  std::size_t slash = path.rfind('/');
  return std::string_view(path).substr(slash == std::string::npos ? 0
                                                                  : slash + 1);
}

// The folder at path below the folder open as at ("a/b/c"), opened as a
// directory through no link and into no other file system: by openat2
// where the kernel has it, else a name at a time (two descriptors at
// most). -1 (errno set) when it cannot be.
int OpenBelow(int at, const std::string &path, dev_t dev) {
  static std::atomic<bool> noOpenat2{false};
  if (!noOpenat2.load(std::memory_order_relaxed)) {
    open_how how{};
    how.flags = O_RDONLY | O_DIRECTORY | O_CLOEXEC;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_SYMLINKS | RESOLVE_NO_XDEV;
    long fd = syscall(SYS_openat2, at, path.c_str(), &how, sizeof how);
    if (fd >= 0 || errno != ENOSYS) return static_cast<int>(fd);
    noOpenat2.store(true, std::memory_order_relaxed);
  }
  int here = -1;
  for (std::size_t from = 0; from <= path.size();) {
    std::size_t to = std::min(path.find('/', from), path.size());
    std::string part = path.substr(from, to - from);
    int next = openat(here < 0 ? at : here, part.c_str(),
                      O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    int error = errno;
    if (here >= 0) close(here);
    struct stat st {};
    if (next >= 0 && (fstat(next, &st) != 0 || st.st_dev != dev)) {
      close(next);
      next = -1;
      error = EXDEV;
    }
    errno = error;
    if (next < 0) return -1;
    here = next;
    from = to + 1;
  }
  return here;
}

// The names of the folders in the folder open as fd (dot-folders only with
// hidden, and entries whose type the host does not give), which is closed.
void FoldersIn(int fd, bool hidden, std::vector<std::string> &out) {
  out.clear();
  DIR *dir = fdopendir(fd);
  if (!dir) {
    close(fd);
    return;
  }
  while (const dirent *e = readdir(dir)) {
    if (e->d_name[0] == '.' && (!hidden || IsDot(e->d_name))) continue;
    if (e->d_type != DT_DIR && e->d_type != DT_UNKNOWN) continue;
    out.emplace_back(e->d_name);
  }
  closedir(dir);
}

} // namespace

bool TrustsEntryTypes(int fd) {
  constexpr long Ext = 0xEF53, Xfs = 0x58465342, Tmpfs = 0x01021994;
  struct statfs fs {};
  if (fstatfs(fd, &fs) != 0) return false;
  return fs.f_type == Ext || fs.f_type == Xfs || fs.f_type == Tmpfs;
}

bool ReadHostFolder(int fd, dev_t dev, HostFolderRead &out,
                    const std::vector<std::string> &leaveOut, bool trustTypes) {
  alignas(8) static thread_local char buffer[BufferSize];
  bool lookedUp = false;
  for (;;) {
    ssize_t got = getdents64(fd, buffer, sizeof buffer);
    if (got < 0) return false;
    if (got == 0) break;
    for (ssize_t at = 0; at < got;) {
      auto *e = reinterpret_cast<dirent64 *>(buffer + at);
      at += e->d_reclen;
      const char *name = e->d_name;
      if (IsDot(name)) continue;
      if (std::strcmp(name, ".git") == 0) out.HasGit = true;
      unsigned char type = e->d_type;
      if (type == DT_REG && std::strcmp(name, ".ignore") == 0)
        out.HasIgnoreFile = true;
      if (type != DT_DIR && type != DT_LNK && type != DT_UNKNOWN) continue;
      if (!leaveOut.empty() &&
          std::find(leaveOut.begin(), leaveOut.end(), name) != leaveOut.end())
        continue;
      HostChild child;
      if (type == DT_DIR && trustTypes) {
        child.Name = name;
        child.Dev = dev;
        child.Ino = e->d_ino;
        out.Children.push_back(std::move(child));
        continue;
      }
      struct stat st {};
      if (fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
      lookedUp = true;
      if (S_ISLNK(st.st_mode)) {
        if (fstatat(fd, name, &st, 0) != 0 || !S_ISDIR(st.st_mode))
          continue; // a link to nothing or to a file
        child.Link = true;
      } else if (!S_ISDIR(st.st_mode)) {
        if (S_ISREG(st.st_mode) && std::strcmp(name, ".ignore") == 0)
          out.HasIgnoreFile = true;
        continue;
      } else if (st.st_dev != dev) {
        continue; // a mount point: another file system
      }
      child.Name = name;
      child.Dev = st.st_dev;
      child.Ino = st.st_ino;
      out.Children.push_back(std::move(child));
    }
  }
  // Looking up a name inside proves the folder can be searched; a folder
  // without subfolders is asked.
  out.Searchable = lookedUp || faccessat(fd, ".", X_OK, AT_EACCESS) == 0;
  return true;
}

int OpenDescriptors() {
  DIR *dir = opendir("/proc/self/fd");
  if (!dir) return 0;
  int count = 0;
  while (const dirent *e = readdir(dir))
    count += !IsDot(e->d_name);
  closedir(dir);
  return count - 1; // not the one reading them
}

std::string ReadSmallFile(int fd, const char *name, std::size_t limit) {
  std::string text;
  // O_NONBLOCK keeps the open from hanging on a FIFO of that name.
  int file = openat(fd, name, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (file < 0) return text;
  char chunk[4096];
  while (text.size() < limit) {
    ssize_t got = read(file, chunk, sizeof chunk);
    if (got <= 0) break;
    text.append(chunk, static_cast<std::size_t>(got));
  }
  close(file);
  // The last chunk can overshoot: with limit 5000, two full reads give 8192 bytes, cut to 5000.
  if (text.size() > limit) text.resize(limit);
  return text;
}

uint64_t CountFoldersIn(int at, const std::string &name, dev_t dev, bool hidden,
                        std::string &names, bool &starved) {
  constexpr std::size_t DeepestWalk = 512;
  const bool shown = name[0] != '.' || hidden;
  auto record = [&](std::size_t depth, std::string_view folder) {
    if (!shown) return;
    names.push_back(static_cast<char>(depth & 0xFF));
    names.push_back(static_cast<char>(depth >> 8));
    names.append(folder).push_back('\0');
  };
  record(0, name);
  // Depth first, in the host's order: each folder read whole and closed
  // before the folders inside it are opened, by their paths below at.
  struct Pending {
    std::string Path;
    std::size_t Depth;
  };
  std::vector<Pending> todo{{name, 0}};
  std::vector<std::string> inside;
  uint64_t count = 0;
  while (!todo.empty()) {
    Pending folder = std::move(todo.back());
    todo.pop_back();
    int fd = OpenBelow(at, folder.Path, dev);
    if (fd < 0) {
      starved = starved || errno == EMFILE || errno == ENFILE;
      continue;
    }
    if (folder.Depth > 0) { // the folder name itself is the caller's
      ++count;
      record(folder.Depth, LastName(folder.Path));
    }
    FoldersIn(fd, hidden, inside);
    if (folder.Depth + 1 >= DeepestWalk) continue;
    for (auto it = inside.rbegin(); it != inside.rend(); ++it)
      todo.push_back({folder.Path + "/" + *it, folder.Depth + 1});
  }
  return count;
}

std::string Join(const std::string &folder, std::string_view name) {
  std::string path;
  path.reserve(folder.size() + 1 + name.size());
  if (folder != "/") path.append(folder);
  path.append(1, '/').append(name);
  return path;
}

} // namespace host
