#include "host/drives/host_drive_read.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>

namespace host {
namespace {

constexpr std::size_t BufferSize = 32 * 1024;

bool IsDot(const char *name) {
  return name[0] == '.' &&
         (name[1] == '\0' || (name[1] == '.' && name[2] == '\0'));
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
  int file = openat(fd, name, O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
  if (file < 0) return text;
  char chunk[4096];
  while (text.size() < limit) {
    ssize_t got = read(file, chunk, sizeof chunk);
    if (got <= 0) break;
    text.append(chunk, static_cast<std::size_t>(got));
  }
  close(file);
  if (text.size() > limit) text.resize(limit);
  return text;
}

uint64_t CountFoldersIn(int at, const std::string &name, dev_t dev, bool hidden,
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
        fstat(fd, &st) == 0 && st.st_dev == dev ? fdopendir(fd) : nullptr;
    if (!dir) {
      close(fd);
      return false;
    }
    way.push_back({dir});
    return true;
  };
  uint64_t count = 0;
  const bool shown = name[0] != '.' || hidden;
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
    if (e->d_name[0] == '.' &&
        (!hidden || !e->d_name[1] || (e->d_name[1] == '.' && !e->d_name[2])))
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

std::string Join(const std::string &folder, std::string_view name) {
  std::string path;
  path.reserve(folder.size() + 1 + name.size());
  if (folder != "/") path.append(folder);
  path.append(1, '/').append(name);
  return path;
}

} // namespace host
