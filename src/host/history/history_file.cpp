#include "host/history/history_file.hpp"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstring>
#include <thread>

#include "host/history/history_text.hpp"

namespace host {
namespace {

Failure SystemFailure(const std::string &what) {
  return Fail(what + ": " + std::strerror(errno));
}

bool Absolute(const char *path) {
  return path != nullptr && path[0] == '/';
}

// The folder and its missing parents, each made with mode 0700.
Done MakeFolder(const std::string &folder) {
  for (std::size_t at = 1; at <= folder.size(); ++at) {
    if (at < folder.size() && folder[at] != '/') continue;
    const std::string part = folder.substr(0, at);
    if (mkdir(part.c_str(), 0700) != 0 && errno != EEXIST)
      return SystemFailure(part);
  }
  struct stat st {};
  if (stat(folder.c_str(), &st) != 0) return SystemFailure(folder);
  if (!S_ISDIR(st.st_mode)) return Fail(folder + ": not a folder");
  return {};
}

// An open descriptor, closed when it goes.
class Descriptor {
public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) close(fd_);
  }
  Descriptor(const Descriptor &) = delete;
  Descriptor &operator=(const Descriptor &) = delete;
  int Get() const { return fd_; }

private:
  int fd_;
};

// Takes the lock on fd, waiting 10 seconds at most for other dirpicks
// that hold it (a change takes milliseconds; one that hangs, on a dead
// mount, must not hang this one).
Done Lock(int fd, const std::string &path) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point end = Clock::now() + std::chrono::seconds(10);
  while (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    if (errno != EWOULDBLOCK && errno != EINTR) return SystemFailure(path);
    if (Clock::now() >= end)
      return Fail(path + ": another dirpick has held it for 10 seconds");
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  return {};
}

Done WriteAll(int fd, const std::string &text, const std::string &path) {
  for (std::size_t done = 0; done < text.size();) {
    ssize_t n = write(fd, text.data() + done, text.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return SystemFailure(path);
    done += static_cast<std::size_t>(n);
  }
  return {};
}

// The text written to a new file in folder, which then replaces file.
Done Replace(const std::string &folder, const std::string &file,
             const std::string &text) {
  std::string temporary = folder + "/history.XXXXXX";
  Descriptor fd(mkostemp(temporary.data(), O_CLOEXEC));
  if (fd.Get() < 0) return SystemFailure(temporary);
  Done written = WriteAll(fd.Get(), text, temporary);
  if (written && fsync(fd.Get()) != 0) written = SystemFailure(temporary);
  if (written && rename(temporary.c_str(), file.c_str()) != 0)
    written = SystemFailure(file);
  if (!written) unlink(temporary.c_str());
  return written;
}

} // namespace

std::string HistoryFolder(const char *xdgStateHome, const char *home) {
  if (Absolute(xdgStateHome)) return std::string(xdgStateHome) + "/dirpick";
  if (Absolute(home)) return std::string(home) + "/.local/state/dirpick";
  return {};
}

Outcome<std::vector<HistoryEntry>> ReadHistory(const std::string &folder) {
  const std::string file = folder + "/history";
  // Not blocking, so that a FIFO put there does not hold dirpick up.
  Descriptor fd(
      open(file.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK));
  if (fd.Get() < 0) {
    if (errno == ENOENT) return std::vector<HistoryEntry>{};
    return SystemFailure(file);
  }
  struct stat st {};
  if (fstat(fd.Get(), &st) != 0) return SystemFailure(file);
  if (!S_ISREG(st.st_mode)) return Fail(file + ": not a regular file");
  // As much as the file holds (it is replaced whole, never grows while
  // open), up to the limit: no 4 MB asked of memory for a few lines.
  std::string text(std::min<std::size_t>(HistoryReadLimit,
                                         static_cast<std::size_t>(st.st_size)),
                   '\0');
  std::size_t got = 0;
  while (got < text.size()) {
    ssize_t n = read(fd.Get(), text.data() + got, text.size() - got);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return SystemFailure(file);
    if (n == 0) break;
    got += static_cast<std::size_t>(n);
  }
  text.resize(got);
  return ParseHistory(text).Entries;
}

Done ChangeHistory(const std::string &folder, const HistoryChange &change,
                   int64_t now) {
  if (Done made = MakeFolder(folder); !made) return made;
  const std::string lockPath = folder + "/lock";
  Descriptor lock(open(lockPath.c_str(),
                       O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY,
                       0600));
  if (lock.Get() < 0) return SystemFailure(lockPath);
  if (Done locked = Lock(lock.Get(), lockPath); !locked) return locked;
  Outcome<std::vector<HistoryEntry>> entries = ReadHistory(folder);
  if (!entries) return entries.TakeFailure();
  change(*entries);
  Tidy(*entries, now);
  // The lock goes with its descriptor, after the rename.
  return Replace(folder, folder + "/history", FormatHistory(*entries));
}

} // namespace host
