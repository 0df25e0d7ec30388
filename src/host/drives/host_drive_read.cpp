#include "host/drives/host_drive_read.hpp"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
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

bool ReadHostFolder(int fd, dev_t dev, HostFolderRead &out,
                    const std::vector<std::string> &leaveOut) {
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
      struct stat st {};
      if (fstatat(fd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) continue;
      lookedUp = true;
      HostChild child;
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

} // namespace host
