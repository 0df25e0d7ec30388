#include "machine/emulated/formats/input_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace emu {

namespace {

std::string Size(std::size_t bytes) {
  if (bytes % (1024 * 1024) == 0)
    return std::to_string(bytes / (1024 * 1024)) + " MiB";
  return std::to_string(bytes) + " bytes";
}

} // namespace

bool ReadInputFile(const std::string &path, std::size_t limit,
                   std::string &text, std::string &error) {
  // Non-blocking, so that opening a FIFO does not wait for a writer.
  int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) {
    error = std::strerror(errno);
    return false;
  }
  struct stat st {};
  bool ok = false;
  if (fstat(fd, &st) != 0) {
    error = std::strerror(errno);
  } else if (!S_ISREG(st.st_mode)) {
    error = "not a regular file";
  } else if (static_cast<unsigned long long>(st.st_size) > limit) {
    error = "larger than the " + Size(limit) + " it may be";
  } else {
    // Read at most one byte past the limit: a file that grows while it is
    // read is refused too.
    text.clear();
    char buffer[65536];
    ok = true;
    for (;;) {
      ssize_t n = read(fd, buffer, sizeof buffer);
      if (n < 0 && errno == EINTR) continue;
      if (n < 0) {
        error = std::strerror(errno);
        ok = false;
        break;
      }
      if (n == 0) break;
      text.append(buffer, static_cast<std::size_t>(n));
      if (text.size() > limit) {
        error = "larger than the " + Size(limit) + " it may be";
        ok = false;
        break;
      }
    }
  }
  close(fd);
  return ok;
}

} // namespace emu
